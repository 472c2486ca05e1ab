#include "support/GameFixture.h"

#include "content/Content.h"
#include "engine/core/Random.h"

namespace testing_support {

void GameFixture::SetUp() {
    engine::Prefs::SetInstance(engine::Prefs::Open(dir.path() / "prefs.db"));
    // Most suites load the main scene for a match: as on every arrival but the first of a
    // launch, it skips the main menu. Suites of the menu and the start-up set it back to 0.
    engine::Prefs::Instance().SetInt("mainMenuEnabler", 1);
    engine::Prefs::Instance().SetWriteListener(
        [this](const std::string& k, int v) { prefWrites.emplace_back(k, v); });
    analytics = std::make_shared<engine::sdk::RecordingAnalytics>();
    engine::sdk::GameAnalytics::SetBackend(analytics);
    engine::Random::InitState(1234);
    content::RegisterAll();
    world = std::make_unique<engine::World>();
}

void GameFixture::TearDown() {
    world.reset();
    engine::sdk::GameAnalytics::SetBackend(nullptr);
    engine::Prefs::SetInstance(nullptr);
}

}  // namespace testing_support
