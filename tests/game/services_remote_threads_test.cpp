/*
 * Checks how values from outside reach a game flag, in two stages. The later tests drive a source
 * that reads a JSON file and hands its values over as text to a static analytics store; the
 * earlier ones fill that store directly and watch the game component read it two seconds after it
 * is created. The stages meet in static state, so the fixture resets the store, the flag and the
 * singleton for each test. A source on its default clock delivers by itself and has to be waited
 * for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/RemoteConfigSource.h"
#include "game/services/remoteConfig.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

namespace {

class RemoteConfigTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::sdk::GameAnalytics::Reset();
        Constant::rotateAttack = false;
        // The pointer is static; left set by an earlier test, it could count as the first
        // instance, and a new component would not take its place.
        remoteConfig::_instance = nullptr;
    }
    void TearDown() override {
        engine::sdk::GameAnalytics::Reset();
        Constant::rotateAttack = false;
        GameFixture::TearDown();
    }
    remoteConfig* Create() { return world->CreateGameObject("RemoteConfig")->AddComponent<remoteConfig>(); }
};

TEST_F(RemoteConfigTest, AValueContainingOneSwitchesSpinAttackOn) {
    struct Case {
        std::optional<std::string> remote;
        bool expected;
    };
    // The rule is containment, not equality: "10" and "21" hold the digit 1 and count as on, while
    // "true" holds none and stays off. nullopt leaves the key out altogether.
    const std::vector<Case> cases = {{"1", true},  {" 1 ", true}, {"10", true},    {"21", true},
                                     {"0", false}, {"", false},   {"true", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote.value_or("<missing>"));
        Constant::rotateAttack = false;
        // The unrelated key also holds "1", so a lookup that ignored the key name would fail the
        // cases expecting false.
        std::map<std::string, std::string> values{{"other", "1"}};
        if (c.remote) values["rotateAttack"] = *c.remote;
        engine::sdk::GameAnalytics::SetRemoteConfigs(values);
        auto* rc = Create();
        // 1.9 s plus 0.2 s makes 2.1 s, so the two checks stand on either side of the two-second
        // read.
        world->Advance(1.9);
        EXPECT_FALSE(Constant::rotateAttack);  // not before 2 s
        world->Advance(0.2);
        EXPECT_EQ(Constant::rotateAttack, c.expected);
        world->Destroy(&rc->gameObject());
    }
}

TEST_F(RemoteConfigTest, ValuesThatBecomeReadyAfterTwoSecondsHaveNoEffect) {
    Create();
    world->Advance(2.5);
    engine::sdk::GameAnalytics::SetRemoteConfigs({{"rotateAttack", "1"}});
    world->Advance(5);
    EXPECT_FALSE(Constant::rotateAttack);
}

TEST_F(RemoteConfigTest, TheValueIsTrimmedAndDefaultsWhenAbsent) {
    // Only the ends are trimmed, so the inner space of "x y" survives; the second check shows the
    // fallback going through the same trimming.
    engine::sdk::GameAnalytics::SetRemoteConfigs({{"k", "\t x y \n"}});
    EXPECT_EQ(remoteConfig::GetRemoteValue("k", "d"), "x y");
    EXPECT_EQ(remoteConfig::GetRemoteValue("missing", " d "), "d");
}

TEST_F(RemoteConfigTest, TheFirstInstanceStays) {
    auto* a = Create();
    Create();
    EXPECT_EQ(remoteConfig::_instance.get(), a);
}

class RemoteConfigSourceTest : public RemoteConfigTest {
protected:
    // The temporary stream closes at the end of its statement, so the text is written out before a
    // source is started. Each call overwrites the same file.
    std::filesystem::path Write(const std::string& text) {
        auto p = dir.path() / "remote.json";
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(RemoteConfigSourceTest, AFileIsDeliveredAsynchronouslyAsText) {
    const auto file = Write(R"({"rotateAttack": "1", "speed": 2.5, "on": true, "n": 3})");
    engine::sdk::RemoteConfigSource source(file, 0);
    EXPECT_FALSE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
    source.Start();
    source.WaitDelivered();
    EXPECT_TRUE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
    EXPECT_EQ(engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString("rotateAttack", "0"), "1");
    EXPECT_EQ(engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString("speed", ""), "2.5");
    EXPECT_EQ(engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString("on", ""), "true");
    EXPECT_EQ(engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString("n", ""), "3");
    EXPECT_EQ(source.problem(), "");
}

TEST_F(RemoteConfigSourceTest, ABrokenFileIsNamedAndTheDefaultsStand) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"rotateAttack\": \"1\"", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {"{\"rotateAttack\": [1]}", "field \"rotateAttack\": expected a string, a number or a boolean"},
        {"{\"rotateAttack\": 1e400}", "field \"rotateAttack\": expected a finite number, found 1e400"},
        {"{\"a\": 1, \"a\": 2}", "field \"a\": appears twice"},
        // Refused unread: printed in a message it would overflow the stack.
        {"{\"rotateAttack\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "expected lists and objects nested at most 256 deep"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        engine::sdk::GameAnalytics::Reset();
        const auto file = Write(text);
        std::vector<std::string> errors;
        engine::Log::SetSink([&](engine::Log::Level, std::string_view m) { errors.emplace_back(m); });
        engine::sdk::RemoteConfigSource source(file, 0);
        source.Start();
        source.WaitDelivered();
        engine::Log::SetSink(nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos);
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
        EXPECT_FALSE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
        Create();
        world->Advance(2.5);
        EXPECT_FALSE(Constant::rotateAttack);
    }
}

TEST_F(RemoteConfigSourceTest, AMissingFileDeliversNoValues) {
    engine::sdk::RemoteConfigSource source(dir.path() / "absent.json", 0);
    source.Start();
    source.WaitDelivered();
    // A missing file still makes the store ready, only empty, so lookups fall back to the caller's
    // default; a broken file leaves it not ready.
    EXPECT_TRUE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
    EXPECT_EQ(engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString("rotateAttack", "0"), "0");
}

TEST_F(RemoteConfigSourceTest, OnTheGameClockTheValuesArriveWhenTheDelayHasPassed) {
    const auto file = Write(R"({"rotateAttack": "1"})");
    // The last argument puts the source on the game clock: nothing is delivered until AdvanceTo
    // reaches 1.0, and 0.99 is still too early.
    engine::sdk::RemoteConfigSource source(file, 1.0, true);
    source.Start();
    source.AdvanceTo(0.99);
    EXPECT_FALSE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
    source.AdvanceTo(1.0);  // returns once delivered
    EXPECT_TRUE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
    EXPECT_TRUE(source.delivered());
}

TEST_F(RemoteConfigSourceTest, ASourceStoppedBeforeItsDelayDeliversNothing) {
    const auto file = Write(R"({"rotateAttack": "1"})");
    {
        // With an hour's delay, leaving the block has to end the source early; waiting the delay
        // out would hang the test.
        engine::sdk::RemoteConfigSource source(file, 3600);
        source.Start();
    }
    EXPECT_FALSE(engine::sdk::GameAnalytics::IsRemoteConfigsReady());
}

}  // namespace
