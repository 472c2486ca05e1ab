/*
 * Connects the app to a game session running on one world. The constructor stores the options in
 * that world and may add the autoplay player, Frame steps the world and then checks how long the
 * match has lasted, and the queries read MatchReport and GameManager.
 */
#include "game/Game.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/BotNames.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/StateHandler.h"
#include "game/interface/autoplay/FrontEndAutoplay.h"
#include "game/match/GameManager.h"
#include "game/shared/PreferenceManager.h"

void Game::LoadSharedAssets() {
    StateHandler::Default();
    AnimalAiBotBrain::Default();
    BotNames::Default();
    InteractableTags::KnownTags();
}

// Built on the first call and shared afterwards. A new preference has to be added to this list by
// hand.
const std::vector<std::string>& Game::PreferenceKeys() {
    static const std::vector<std::string> keys = {
        PreferenceManager::Tutoriallevel,
        PreferenceManager::LevelUnlock,
        PreferenceManager::character,
        PreferenceManager::mainMenuEnabler,
        PreferenceManager::totalCoins,
        PreferenceManager::ADS,
        PreferenceManager::totalSessionPlayed,
        "GDPR",
        "Character",
    };
    return keys;
}

Game::Game(engine::World& world, GameOptions options) : world_(world) {
    GameOptions& kept = world.Local<GameOptions>();
    // options is emptied by the move, so everything below reads kept.
    kept = std::move(options);
    if (!kept.playFrontEnd) return;
    // Made before the first scene loads; it survives the loads of the run.
    auto* player = world.CreateGameObject("FrontEndAutoplay")->AddComponent<FrontEndAutoplay>();
    player->takeDoubledReward = kept.takeDoubledReward;
    player->beforeLeavingMatch = kept.onMatchFinished;
}

bool Game::Frame(float realSeconds) {
    world_.Frame(realSeconds);
    // Checked after the step, so the frame's own time counts. No running match, or one exactly at
    // the limit, lets the run go on.
    const auto lasted = MatchReport::RunningFor(world_.time());
    if (!lasted || *lasted <= MatchReport::matchTimeLimit) return true;
    // The running match is not counted yet: after 2 finished ones, the message says match 3.
    engine::Log::Error("match " + std::to_string(MatchReport::finishedCount() + 1) + " has gone on for " +
                       std::to_string(static_cast<int>(MatchReport::matchTimeLimit)) +
                       " s of game time without ending: stopping the run");
    return false;
}

int Game::finishedMatches() const {
    return MatchReport::finishedCount();
}

int Game::FightersInMatch() const {
    const GameManager* gm = GameManager::instance.get();
    return gm ? gm->CurrentPlayersInGameCount() : 0;
}

std::optional<engine::Vector3> Game::PlayerPosition() const {
    const GameManager* gm = GameManager::instance.get();
    // Either the manager or the player can be absent; both cases end in an empty result.
    const PlayerController* player = gm ? gm->playerController.get() : nullptr;
    if (!player) return std::nullopt;
    return player->transform().position();
}
