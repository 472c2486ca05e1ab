#include "app/GameSession.h"

#include <iostream>

#include "content/Content.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/EventStore.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/BotNames.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/StateHandler.h"

GameSession::GameSession(const SessionOptions& options) : dataDir_(options.dataDir) {
    engine::platform::EnsureWritableDir(dataDir_);
    std::string notice;
    engine::Prefs::SetInstance(engine::Prefs::Open(dataDir_ / "prefs.db", &notice));
    if (!notice.empty()) std::cerr << "wobbleton: " << notice << "\n";
    try {
        events_ = std::make_shared<engine::sdk::EventStore>(dataDir_ / "events.db");
        engine::sdk::GameAnalytics::SetBackend(events_);
    } catch (const std::exception& e) {
        std::cerr << "wobbleton: " << e.what() << "; analytics events are not kept this run\n";
    }
    if (options.haveSeed) engine::Random::InitState(options.seed);
    content::RegisterAll();
    // Shared data assets are checked now, so a bad file stops the game before it starts.
    StateHandler::Default();
    AnimalAiBotBrain::Default();
    BotNames::Default();
    InteractableTags::KnownTags();
}

GameSession::~GameSession() {
    engine::sdk::GameAnalytics::SetBackend(nullptr);
}
