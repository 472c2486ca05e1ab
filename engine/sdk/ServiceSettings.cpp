#include "engine/sdk/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::sdk {

namespace {

struct Setting {
    const char* key;  // in services.json
    const char* env;  // environment variable
};
constexpr Setting kFillRate{"adFillRate", "WOBBLETON_AD_FILL_RATE"};
constexpr Setting kLatency{"adLatency", "WOBBLETON_AD_LATENCY"};
constexpr Setting kFailures{"adFailures", "WOBBLETON_AD_FAILURES"};
constexpr Setting kReachability{"reachability", "WOBBLETON_REACHABILITY"};
constexpr Setting kRemoteFile{"remoteConfig", "WOBBLETON_REMOTE_CONFIG"};
constexpr Setting kRemoteDelay{"remoteConfigDelay", "WOBBLETON_REMOTE_CONFIG_DELAY"};
constexpr Setting kAll[] = {kFillRate, kLatency, kFailures, kReachability, kRemoteFile, kRemoteDelay};

[[noreturn]] void Fail(const std::string& where, const char* setting, const std::string& expected,
                       const std::string& got) {
    throw ServiceSettingsError(where + ": setting " + setting + " must be " + expected + ", got " + got);
}

double ParseNumber(const std::string& text, const std::string& where, const char* setting,
                   const std::string& expected) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument("trailing");
        return v;
    } catch (const std::exception&) {
        Fail(where, setting, expected, "\"" + text + "\"");
    }
}

void CheckFillRate(double v, const std::string& where, const std::string& got) {
    if (v < 0 || v > 1) Fail(where, kFillRate.key, "a number in [0, 1]", got);
}
void CheckSeconds(double v, const std::string& where, const char* setting, const std::string& got) {
    if (v < 0) Fail(where, setting, "a number of seconds, 0 or more", got);
}

NetworkReachability ParseReachability(const std::string& text, const std::string& where) {
    if (text == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "none") return NetworkReachability::NotReachable;
    Fail(where, kReachability.key, "one of local, carrier, none", "\"" + text + "\"");
}

std::vector<std::string> CheckFailures(std::vector<std::string> list, const std::string& where) {
    if (list.empty()) Fail(where, kFailures.key, "a non-empty list of failure messages", "an empty list");
    for (auto& m : list)
        if (m.empty()) Fail(where, kFailures.key, "a list of non-empty failure messages", "an empty message");
    return list;
}

void ApplyFile(ServiceSettings& s, const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::ifstream in(file);
    if (!in) return;
    const std::string where = file.string();
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ServiceSettingsError(where + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object())
        throw ServiceSettingsError(where + ": expected an object of settings at the top level");
    for (auto& [key, v] : j.items()) {
        bool known = false;
        for (auto& k : kAll) known = known || key == k.key;
        if (!known) {
            std::string names;
            for (auto& k : kAll) names += std::string(names.empty() ? "" : ", ") + k.key;
            throw ServiceSettingsError(where + ": unknown setting \"" + key + "\" (known: " + names + ")");
        }
        const std::string got = v.dump();
        if (key == kFillRate.key) {
            if (!v.is_number()) Fail(where, kFillRate.key, "a number in [0, 1]", got);
            CheckFillRate(v.get<double>(), where, got);
            s.ads.fillRate = v.get<double>();
        } else if (key == kLatency.key || key == kRemoteDelay.key) {
            if (!v.is_number()) Fail(where, key.c_str(), "a number of seconds, 0 or more", got);
            CheckSeconds(v.get<double>(), where, key.c_str(), got);
            (key == kLatency.key ? s.ads.latencySeconds : s.remoteConfigDelaySeconds) = v.get<double>();
        } else if (key == kFailures.key) {
            if (!v.is_array()) Fail(where, kFailures.key, "a list of failure messages", got);
            std::vector<std::string> list;
            for (auto& m : v) {
                if (!m.is_string()) Fail(where, kFailures.key, "a list of failure messages (strings)", got);
                list.push_back(m.get<std::string>());
            }
            s.ads.failureMessages = CheckFailures(std::move(list), where);
        } else if (key == kReachability.key) {
            if (!v.is_string()) Fail(where, kReachability.key, "one of local, carrier, none", got);
            s.reachability = ParseReachability(v.get<std::string>(), where);
        } else if (key == kRemoteFile.key) {
            if (!v.is_string() || v.get<std::string>().empty())
                Fail(where, kRemoteFile.key, "a file path", got);
            std::filesystem::path p = v.get<std::string>();
            s.remoteConfigFile = p.is_relative() ? dataDir / p : p;
        }
    }
}

void ApplyEnvironment(ServiceSettings& s, const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const Setting& k) -> std::optional<std::string> {
        const char* v = getenv ? getenv(k.env) : nullptr;
        if (!v) return std::nullopt;
        return std::string(v);
    };
    if (auto v = value(kFillRate)) {
        const std::string where = std::string("environment variable ") + kFillRate.env;
        const double r = ParseNumber(*v, where, kFillRate.key, "a number in [0, 1]");
        CheckFillRate(r, where, *v);
        s.ads.fillRate = r;
    }
    for (const Setting* k : {&kLatency, &kRemoteDelay}) {
        if (auto v = value(*k)) {
            const std::string where = std::string("environment variable ") + k->env;
            const double d = ParseNumber(*v, where, k->key, "a number of seconds, 0 or more");
            CheckSeconds(d, where, k->key, *v);
            (k == &kLatency ? s.ads.latencySeconds : s.remoteConfigDelaySeconds) = d;
        }
    }
    if (auto v = value(kFailures)) {
        std::vector<std::string> list;
        std::stringstream in(*v);
        for (std::string item; std::getline(in, item, ',');) list.push_back(item);
        if (!v->empty() && v->back() == ',') list.emplace_back();
        s.ads.failureMessages =
            CheckFailures(std::move(list), std::string("environment variable ") + kFailures.env);
    }
    if (auto v = value(kReachability))
        s.reachability = ParseReachability(*v, std::string("environment variable ") + kReachability.env);
    if (auto v = value(kRemoteFile)) {
        if (v->empty())
            Fail(std::string("environment variable ") + kRemoteFile.env, kRemoteFile.key, "a file path",
                 "\"\"");
        s.remoteConfigFile = *v;
    }
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDir,
                                      const std::function<const char*(const char*)>& getenv) {
    ServiceSettings s;
    s.remoteConfigFile = dataDir / "remote_config.json";
    ApplyFile(s, dataDir / kFileName, dataDir);
    ApplyEnvironment(s, getenv);
    return s;
}

}  // namespace engine::sdk
