/*
 * Checks what MobileNotificationManager leaves in the notification store, using a store file in a
 * temporary directory and a clock the test moves by hand. A launch is a fresh world with one
 * manager, run for one frame, and it schedules seven notifications a day apart. Other tests switch
 * the manager off and on, give it a date format that loses information, and open a store on an
 * unusable path.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/NotificationStore.h"
#include "engine/sdk/Notifications.h"
#include "game/services/MobileNotificationManager.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;
using engine::sdk::LocalTime;
using engine::sdk::Notifications;

namespace {

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<engine::sdk::NotificationStore>(dir.path() / "notifications.db");
        Notifications::SetService(store);
        // The clock reads the member at each call, so a test moves time forward by changing now.
        Notifications::SetClock([this] { return now; });
        MobileNotificationManager::cultureDateFormat = "%Y-%m-%d %H:%M:%S";
    }
    void TearDown() override {
        Notifications::SetService(nullptr);
        // The clock refers to this fixture, so it must be removed before the fixture is destroyed.
        Notifications::SetClock(nullptr);
        // The format is static and one test replaces it, so it is put back for whatever runs next.
        MobileNotificationManager::cultureDateFormat = "%Y-%m-%d %H:%M:%S";
    }
    // One launch of the game: a world whose manager schedules before its first frame.
    MobileNotificationManager* Launch(engine::World& world) {
        auto* m = world.CreateGameObject("Notifications")->AddComponent<MobileNotificationManager>();
        world.Frame(1.0f / 60);
        return m;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::sdk::NotificationStore> store;
    // A fixed moment with a fraction of a second, which scheduling drops.
    LocalTime now = LocalTime(std::chrono::seconds(1'800'000'000)) + 250ms;
};

TEST_F(NotificationTest, TwoLaunchesAnHourApartLeaveOneWeekFromTheSecond) {
    {
        engine::World first;
        Launch(first);
    }
    ASSERT_EQ(store->Scheduled().size(), 7u);
    now += 1h;
    const LocalTime second = now;
    std::array<std::string, 7> texts;
    {
        engine::World again;
        // The texts are copied out because the manager dies with its world at the end of this
        // block.
        texts = Launch(again)->showNotifications;
    }
    // The store is read back from disk, as the next launch would.
    store.reset();
    engine::sdk::NotificationStore reopened(dir.path() / "notifications.db");
    const auto scheduled = reopened.Scheduled();
    // Two launches schedule seven each, so 7 entries and not 14 show that the second replaced the
    // first.
    ASSERT_EQ(scheduled.size(), 7u);
    for (size_t i = 0; i < scheduled.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& n = scheduled[i];
        // Flooring drops the 250 ms. The second launch is at 1,800,003,600.25 s, so entry 0 is due
        // at 1,800,003,600 + 86,400 = 1,800,090,000 s and entry 6 seven days after the launch.
        EXPECT_EQ(n.notification.FireTime, std::chrono::floor<std::chrono::seconds>(second) + 24h * (i + 1));
        EXPECT_EQ(n.notification.Text, texts[i]);
        EXPECT_EQ(n.notification.Title, "Wobbleton");
        EXPECT_EQ(n.notification.SmallIcon, "custom_icon");
        EXPECT_EQ(n.channelId, "channel_id");
    }
    const auto channels = reopened.Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].Id, "channel_id");
    EXPECT_EQ(channels[0].Name, "Default Channel");
    EXPECT_EQ(channels[0].Description, "Generic notifications");
    EXPECT_EQ(static_cast<int>(channels[0].importance), 3);
}

TEST_F(NotificationTest, ReactivatingTheManagerCancelsAndSchedulesNothing) {
    engine::World world;
    auto* m = Launch(world);
    ASSERT_EQ(store->Scheduled().size(), 7u);
    m->gameObject().SetActive(false);
    m->gameObject().SetActive(true);
    world.Frame(1.0f / 60);
    // Switching the object back on cancels the pending week, but scheduling is not repeated, so
    // the store ends up empty.
    EXPECT_TRUE(store->Scheduled().empty());
    EXPECT_EQ(MobileNotificationManager::timeToADD, 24);
}

TEST_F(NotificationTest, ADateThatDoesNotReadBackSchedulesNothing) {
    // This format writes only the hour, so a full date cannot be recovered from the text.
    MobileNotificationManager::cultureDateFormat = "%H o'clock";
    engine::World world;
    Launch(world);
    EXPECT_TRUE(store->Scheduled().empty());
}

TEST_F(NotificationTest, TheStoreReportsAProfileItCannotUse) {
    // A file where the directory should be: the store cannot be created there.
    const auto blocker = dir.path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    try {
        engine::sdk::NotificationStore bad(blocker / "notifications.db");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The message must contain the full path, so that the log tells which store could not be
        // opened.
        EXPECT_NE(std::string(e.what()).find((blocker / "notifications.db").string()), std::string::npos);
    }
}

}  // namespace
