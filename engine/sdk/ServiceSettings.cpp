/*
 * Builds the local services' settings in layers: defaults, then the profile's JSON file, then
 * environment variables, with a later layer overwriting an earlier one. ApplyFile and
 * ApplyEnvironment read different sources but share the setting table and the range checks, so a
 * bad value gets the same wording from either. The first bad value throws a ServiceSettingsError,
 * and the half-filled settings are never returned.
 */
#include "engine/sdk/ServiceSettings.h"

#include <cmath>
#include <sstream>

#include "engine/asset/AssetReader.h"
#include "engine/platform/Product.h"

namespace engine::sdk {

namespace {

struct Setting {
    const char* key;  // in services.json
    const char* env;  // environment variable, after the product's prefix and "_"
};
constexpr Setting kFillRate{"adFillRate", "AD_FILL_RATE"};
constexpr Setting kLatency{"adLatency", "AD_LATENCY"};
constexpr Setting kFailures{"adFailures", "AD_FAILURES"};
constexpr Setting kReachability{"reachability", "REACHABILITY"};
constexpr Setting kRemoteFile{"remoteConfig", "REMOTE_CONFIG"};
constexpr Setting kRemoteDelay{"remoteConfigDelay", "REMOTE_CONFIG_DELAY"};

// With a product prefix of X, the latency is read from X_AD_LATENCY.
std::string Variable(const Setting& k) {
    return engine::platform::CurrentProduct().envPrefix + "_" + k.env;
}
// Decides which keys the file may hold and which names an error lists. A new setting needs an
// entry here and a branch in both ApplyFile and ApplyEnvironment; with the entry alone its key
// would be accepted and ignored.
constexpr Setting kAll[] = {kFillRate, kLatency, kFailures, kReachability, kRemoteFile, kRemoteDelay};

// Being noreturn lets the parsers end on a call to it without returning a value. A latency of -1
// reads "...: setting adLatency must be a number of seconds, 0 or more, got -1".
[[noreturn]] void Fail(const std::string& where, const char* setting, const std::string& expected,
                       const std::string& got) {
    throw ServiceSettingsError(where + ": setting " + setting + " must be " + expected + ", got " + got);
}

double ParseNumber(const std::string& text, const std::string& where, const char* setting,
                   const std::string& expected) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // stod stops at the first character it cannot use: "0.5s" gives 0.5 with 3 of 4 characters
        // used, and is refused here. It also accepts "inf" and "nan", which the finite test turns
        // away.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument("trailing");
        return v;
    } catch (const std::exception&) {
        // Text that is no number, a number out of range such as 1e400 and the throw above all end
        // here; the inner message is dropped.
        Fail(where, setting, expected, "\"" + text + "\"");
    }
}

void CheckFillRate(double v, const std::string& where, const std::string& got) {
    // Both ends are allowed. NaN would pass these comparisons, so the value must already be known
    // to be finite.
    if (v < 0 || v > 1) Fail(where, kFillRate.key, "a number in [0, 1]", got);
}
void CheckSeconds(double v, const std::string& where, const char* setting, const std::string& got) {
    if (v < 0) Fail(where, setting, "a number of seconds, 0 or more", got);
}

NetworkReachability ParseReachability(const std::string& text, const std::string& where) {
    // The match is exact, so "Local" or "local " is refused.
    if (text == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "none") return NetworkReachability::NotReachable;
    Fail(where, kReachability.key, "one of local, carrier, none", "\"" + text + "\"");
}

// An empty list is an error here, although the ad network would replace it with "NoFill" by
// itself.
std::vector<std::string> CheckFailures(std::vector<std::string> list, const std::string& where) {
    if (list.empty()) Fail(where, kFailures.key, "a non-empty list of failure messages", "an empty list");
    for (auto& m : list)
        if (m.empty()) Fail(where, kFailures.key, "a list of non-empty failure messages", "an empty message");
    return list;
}

// The reader's message for a value it could not take ("FILE: field "adLatency": expected a finite
// number, found 1e400") in the words of every other bad setting.
ServiceSettingsError SettingsError(const engine::asset::AssetError& e) {
    // Without a field the message is not about one setting, and is passed on as it stands.
    if (e.field().empty()) return ServiceSettingsError(e.what());
    const std::string field = e.field();
    // Cuts a nested position down to the setting's own name: "adFailures[2]" becomes "adFailures".
    const std::string setting = field.substr(0, field.find_first_of(".["));
    std::string said = e.what();
    const std::string head = e.file() + ": field \"" + field + "\": ";
    // Each rewrite applies only where its wording is present. The example becomes "expected a
    // finite number, found 1e400", then "must be a finite number, found 1e400", and at last ", got
    // 1e400" at the end.
    if (said.rfind(head, 0) == 0) said = said.substr(head.size());
    if (said.rfind("expected ", 0) == 0) said = "must be " + said.substr(9);
    if (const auto found = said.rfind(", found "); found != std::string::npos)
        said = said.substr(0, found) + ", got " + said.substr(found + 8);
    return ServiceSettingsError(e.file() + ": setting " + setting + " " + said);
}

std::string KnownNames() {
    std::string names;
    for (auto& k : kAll) names += std::string(names.empty() ? "" : ", ") + k.key;
    return names;
}

void ApplyFile(ServiceSettings& s, const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::error_code ec;
    // No file: the defaults. A file that is there must be readable.
    if (!std::filesystem::exists(file, ec) && !ec) return;
    const std::string where = file.string();
    if (!std::filesystem::is_regular_file(file, ec))
        throw ServiceSettingsError(where + ": cannot be read: not a file");
    // The lambda lets root be initialised straight from the load while the reader's errors are
    // turned into settings errors.
    engine::asset::Node root = [&] {
        try {
            return engine::asset::Node::Load(file);
        } catch (const engine::asset::AssetError& e) {
            throw SettingsError(e);
        }
    }();
    if (!root.IsObject())
        throw ServiceSettingsError(where + ": expected an object of settings at the top level");
    for (const auto& [key, v] : root.Members()) {
        bool known = false;
        // An unknown key is an error, so a misspelt "adFillrate" is reported and does not quietly
        // leave the default in force.
        for (auto& k : kAll) known = known || key == k.key;
        if (!known)
            throw ServiceSettingsError(where + ": unknown setting \"" + key + "\" (known: " + KnownNames() +
                                       ")");
        const std::string got = v.Shown();
        if (key == kFillRate.key) {
            if (!v.IsNumber()) Fail(where, kFillRate.key, "a number in [0, 1]", got);
            CheckFillRate(v.Number(), where, got);
            s.ads.fillRate = v.Number();
        } else if (key == kLatency.key || key == kRemoteDelay.key) {
            // The two delays share their checks; the key then picks which one is stored.
            if (!v.IsNumber()) Fail(where, key.c_str(), "a number of seconds, 0 or more", got);
            CheckSeconds(v.Number(), where, key.c_str(), got);
            (key == kLatency.key ? s.ads.latencySeconds : s.remoteConfigDelaySeconds) = v.Number();
        } else if (key == kFailures.key) {
            if (!v.IsArray()) Fail(where, kFailures.key, "a list of failure messages", got);
            std::vector<std::string> list;
            for (const auto& m : v.Items()) {
                if (!m.IsString()) Fail(where, kFailures.key, "a list of failure messages (strings)", got);
                list.push_back(m.String());
            }
            // The list is replaced as a whole: the file's messages are not added to the default
            // one.
            s.ads.failureMessages = CheckFailures(std::move(list), where);
        } else if (key == kReachability.key) {
            if (!v.IsString()) Fail(where, kReachability.key, "one of local, carrier, none", got);
            s.reachability = ParseReachability(v.String(), where);
        } else if (key == kRemoteFile.key) {
            if (!v.IsString() || v.String().empty()) Fail(where, kRemoteFile.key, "a file path", got);
            std::filesystem::path p = v.String();
            // A relative path counts from the profile directory, wherever the program was started.
            // Whether the file exists is not checked here.
            s.remoteConfigFile = p.is_relative() ? dataDir / p : p;
        }
    }
}

void ApplyEnvironment(ServiceSettings& s, const std::function<const char*(const char*)>& getenv) {
    // An empty lookup function means no variables. A variable that is set but empty is not the
    // same as unset: it yields "", which is refused for every setting below.
    auto value = [&](const Setting& k) -> std::optional<std::string> {
        const char* v = getenv ? getenv(Variable(k).c_str()) : nullptr;
        if (!v) return std::nullopt;
        return std::string(v);
    };
    if (auto v = value(kFillRate)) {
        const std::string where = "environment variable " + Variable(kFillRate);
        const double r = ParseNumber(*v, where, kFillRate.key, "a number in [0, 1]");
        CheckFillRate(r, where, *v);
        s.ads.fillRate = r;
    }
    // The target is chosen by comparing addresses, so the loop must use these constants
    // themselves; the entries of kAll are copies at other addresses.
    for (const Setting* k : {&kLatency, &kRemoteDelay}) {
        if (auto v = value(*k)) {
            const std::string where = "environment variable " + Variable(*k);
            const double d = ParseNumber(*v, where, k->key, "a number of seconds, 0 or more");
            CheckSeconds(d, where, k->key, *v);
            (k == &kLatency ? s.ads.latencySeconds : s.remoteConfigDelaySeconds) = d;
        }
    }
    if (auto v = value(kFailures)) {
        std::vector<std::string> list;
        std::stringstream in(*v);
        // Spaces are kept, so "NoFill, Timeout" gives "NoFill" and " Timeout". A message that
        // contains a comma can be given in the file but not here.
        for (std::string item; std::getline(in, item, ',');) list.push_back(item);
        // getline yields nothing after a final comma; the empty item added here makes "NoFill,"
        // fail the check, as "NoFill,,Timeout" does.
        if (!v->empty() && v->back() == ',') list.emplace_back();
        s.ads.failureMessages = CheckFailures(std::move(list), "environment variable " + Variable(kFailures));
    }
    if (auto v = value(kReachability))
        s.reachability = ParseReachability(*v, "environment variable " + Variable(kReachability));
    if (auto v = value(kRemoteFile)) {
        if (v->empty())
            Fail("environment variable " + Variable(kRemoteFile), kRemoteFile.key, "a file path", "\"\"");
        // Unlike the file's value, a relative path is not joined to the profile directory, so it
        // counts from the working directory.
        s.remoteConfigFile = *v;
    }
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDir,
                                      const std::function<const char*(const char*)>& getenv) {
    ServiceSettings s;
    s.remoteConfigFile = dataDir / "remote_config.json";
    // The order sets the precedence: 0.5 in the file and 0.2 in the environment give a fill rate
    // of 0.2. A bad file throws before the environment is read, so a variable cannot cover for it.
    ApplyFile(s, dataDir / kFileName, dataDir);
    ApplyEnvironment(s, getenv);
    return s;
}

ServiceSettings ServiceSettings::FromEnvironment(const std::function<const char*(const char*)>& getenv) {
    ServiceSettings s;
    // Settings without a variable keep their defaults, such as a fill rate of 0.9 and a remote
    // configuration delay of 1 second.
    ApplyEnvironment(s, getenv);
    return s;
}

}  // namespace engine::sdk
