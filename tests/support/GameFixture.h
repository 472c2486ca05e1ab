#pragma once
// A world with a fresh profile: preferences in a temporary directory, analytics recorded,
// the game's templates and scenes registered; the game's own state lives in the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/GameAnalytics.h"
#include "support/TempDir.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Design event names recorded so far, in order.
    std::vector<std::string> DesignEvents() const { return analytics->DesignEvents(); }
    std::vector<engine::sdk::AnalyticsEvent> Progressions() const { return analytics->OfKind("progression"); }

    TempDir dir;
    std::shared_ptr<engine::sdk::RecordingAnalytics> analytics;
    std::vector<std::pair<std::string, int>> prefWrites;
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
