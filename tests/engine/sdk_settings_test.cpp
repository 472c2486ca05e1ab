/*
 * Loads service settings from a temporary directory and a made-up environment, and checks the
 * values or the error text that come out. Defaults give way to services.json, and the file gives
 * way to environment variables. A bad value from either source stops the load with a
 * ServiceSettingsError whose message must lead the reader to the setting and to the variable or
 * file that held it. Tests fill the file or the map first and then call Load, which reads both
 * afresh.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/sdk/ServiceSettings.h"
#include "support/TempDir.h"

using engine::sdk::NetworkReachability;
using engine::sdk::ServiceSettings;
using engine::sdk::ServiceSettingsError;

namespace {

class ServiceSettingsTest : public ::testing::Test {
protected:
    ServiceSettings Load() {
        // A null pointer stands for a variable that is not set, as with getenv. Other results
        // point into the map's own strings, so they hold only until env is changed.
        return ServiceSettings::Load(dir.path(), [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // Load can follow. Writing again replaces the old text.
    void WriteFile(const std::string& text) { std::ofstream(dir.path() / "services.json") << text; }
    // Only ServiceSettingsError is caught. Any other exception leaves the helper and fails the
    // test, so the error type is checked along with its text.
    std::string ErrorOf() {
        try {
            Load();
        } catch (const ServiceSettingsError& e) {
            return e.what();
        }
        return "";
    }

    testing_support::TempDir dir;
    std::map<std::string, std::string> env;
};

TEST_F(ServiceSettingsTest, WithoutFileOrEnvironmentTheDefaultsHold) {
    const auto s = Load();
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.9);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 0.5);
    EXPECT_EQ(s.ads.failureMessages, std::vector<std::string>{"NoFill"});
    EXPECT_EQ(s.reachability, NetworkReachability::ReachableViaLocalAreaNetwork);
    // Even without a services file, the remote config path is built from the directory given to
    // Load.
    EXPECT_EQ(s.remoteConfigFile, dir.path() / "remote_config.json");
    EXPECT_DOUBLE_EQ(s.remoteConfigDelaySeconds, 1.0);
}

TEST_F(ServiceSettingsTest, TheFileSetsAndTheEnvironmentOverrides) {
    WriteFile(R"({"adFillRate": 0.25, "adLatency": 2, "adFailures": ["NoFill", "InternalError"],
                  "reachability": "carrier", "remoteConfig": "rc.json", "remoteConfigDelay": 0})");
    auto s = Load();
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 2);
    EXPECT_EQ(s.ads.failureMessages, (std::vector<std::string>{"NoFill", "InternalError"}));
    EXPECT_EQ(s.reachability, NetworkReachability::ReachableViaCarrierDataNetwork);
    // A relative path in the file is taken from the settings directory, not from the working
    // directory. The absolute path set further down is kept as it is.
    EXPECT_EQ(s.remoteConfigFile, dir.path() / "rc.json");
    EXPECT_DOUBLE_EQ(s.remoteConfigDelaySeconds, 0);
    // The file stays in place for the second load, and all six variables differ from it, so a file
    // value that was not overridden would show. The fill rate of 1 and the latency of 0 are also
    // the ends of their ranges and must be accepted.
    env = {{"WOBBLETON_AD_FILL_RATE", "1"},
           {"WOBBLETON_AD_LATENCY", "0"},
           {"WOBBLETON_AD_FAILURES", "Offline,Unknown"},
           {"WOBBLETON_REACHABILITY", "none"},
           {"WOBBLETON_REMOTE_CONFIG", "/tmp/other.json"},
           {"WOBBLETON_REMOTE_CONFIG_DELAY", "3.5"}};
    s = Load();
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 1);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 0);
    EXPECT_EQ(s.ads.failureMessages, (std::vector<std::string>{"Offline", "Unknown"}));
    EXPECT_EQ(s.reachability, NetworkReachability::NotReachable);
    EXPECT_EQ(s.remoteConfigFile, "/tmp/other.json");
    EXPECT_DOUBLE_EQ(s.remoteConfigDelaySeconds, 3.5);
}

TEST_F(ServiceSettingsTest, BadEnvironmentValuesAreRejectedWithTheSettingsName) {
    // Each row holds a variable, its value and the setting's name in the file. No file is written,
    // so the error can come only from the variable. A number must use up the whole text, which
    // rules out 0.5x, and nan needs a check of its own kind because it compares false with any
    // bound.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"WOBBLETON_AD_FILL_RATE", "1.5", "adFillRate"},
        {"WOBBLETON_AD_FILL_RATE", "-0.1", "adFillRate"},
        {"WOBBLETON_AD_FILL_RATE", "half", "adFillRate"},
        {"WOBBLETON_AD_FILL_RATE", "0.5x", "adFillRate"},
        {"WOBBLETON_AD_LATENCY", "-1", "adLatency"},
        {"WOBBLETON_AD_LATENCY", "nan", "adLatency"},
        {"WOBBLETON_REMOTE_CONFIG_DELAY", "-0.5", "remoteConfigDelay"},
        {"WOBBLETON_REACHABILITY", "wifi", "reachability"},
        {"WOBBLETON_AD_FAILURES", "", "adFailures"},
        {"WOBBLETON_AD_FAILURES", "NoFill,", "adFailures"},
        {"WOBBLETON_REMOTE_CONFIG", "", "remoteConfig"},
    };
    for (const auto& [var, value, setting] : cases) {
        SCOPED_TRACE(var + "=" + value);
        // Assigning the whole map drops the variable of the previous row, so one bad value is
        // tested at a time.
        env = {{var, value}};
        const std::string msg = ErrorOf();
        EXPECT_NE(msg.find("setting " + setting), std::string::npos) << msg;
        EXPECT_NE(msg.find(var), std::string::npos) << msg;
    }
}

TEST_F(ServiceSettingsTest, BadFileValuesNameTheFileAndTheSetting) {
    // Each row holds the file's text and a fragment the message must contain. Types are strict
    // here: a quoted 0.5 is refused, though an environment value is text by nature. Numbers such
    // as 1e309 are too big for a double, whose limit is about 1.8e308, and must be quoted back as
    // written instead of turning into infinity.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"adFillRate": 2})", "setting adFillRate must be a number in [0, 1]"},
        {R"({"adFillRate": "0.5"})", "setting adFillRate"},
        {R"({"adLatency": -3})", "setting adLatency must be a number of seconds"},
        {R"({"adFailures": []})", "setting adFailures"},
        {R"({"adFailures": [1]})", "setting adFailures"},
        {R"({"reachability": "wifi"})", "setting reachability must be one of local, carrier, none"},
        {R"({"fillrate": 0.5})", "unknown setting \"fillrate\""},
        {R"({"adFillRate": 0.5)", "not valid JSON"},
        {R"([0.5])", "expected an object"},
        {R"({"adLatency": 1e400})", "setting adLatency must be a finite number, got 1e400"},
        {R"({"remoteConfigDelay": 1e309})", "setting remoteConfigDelay must be a finite number, got 1e309"},
        {R"({"adFillRate": -1e400})", "setting adFillRate must be a finite number, got -1e400"},
        {R"({"adFailures": ["NoFill", 1e999]})", "setting adFailures must be a finite number, got 1e999"},
        {R"({"adLatency": 1, "adLatency": 2})", "setting adLatency appears twice"},
        // Refused unread: printed in a message it would overflow the stack.
        {R"({"adFailures": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "expected lists and objects nested at most 256 deep"},
    };
    for (const auto& [text, expected] : cases) {
        // The deeply nested row is over 200000 characters long, so the trace shows just the start
        // of the text.
        SCOPED_TRACE(text.substr(0, 60));
        WriteFile(text);
        const std::string msg = ErrorOf();
        EXPECT_NE(msg.find(expected), std::string::npos) << msg;
        EXPECT_NE(msg.find((dir.path() / "services.json").string()), std::string::npos) << msg;
    }
}

TEST_F(ServiceSettingsTest, AServicesFileThatCannotBeReadIsNamed) {
    // A directory of that name exists but cannot be read as a file. This must be an error, unlike
    // an absent file, which leaves the defaults in force.
    std::filesystem::create_directory(dir.path() / "services.json");
    const std::string msg = ErrorOf();
    EXPECT_NE(msg.find((dir.path() / "services.json").string() + ": cannot be read"), std::string::npos)
        << msg;
}

}  // namespace
