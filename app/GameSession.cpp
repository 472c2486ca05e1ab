#include "app/GameSession.h"

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/EventStore.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/BotNames.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/StateHandler.h"

GameSession::GameSession(const SessionOptions& options) : options_(options) {
    const auto& dir = options_.dataDir;
    if (options_.readOnlyProfile) {
        engine::Prefs::SetInstance(engine::Prefs::Snapshot(dir / "prefs.db"));
    } else {
        engine::platform::EnsureWritableDir(dir);
        std::string notice;
        engine::Prefs::SetInstance(engine::Prefs::Open(dir / "prefs.db", &notice));
        if (!notice.empty()) engine::Log::Warn(notice);
        try {
            notice.clear();
            events_ = std::make_shared<engine::sdk::EventStore>(dir / "events.db", &notice);
            if (!notice.empty()) engine::Log::Warn(notice);
            engine::sdk::GameAnalytics::SetBackend(events_);
        } catch (const std::exception& e) {
            engine::Log::Warn(std::string(e.what()) + "; analytics events are not kept this run");
        }
    }
    if (options_.seed) engine::Random::InitState(*options_.seed);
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
