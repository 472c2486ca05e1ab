#pragma once
// What the bots ask of the match and tell the floors above them.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class Controller;
class PlayerController;
class ZoneDamageController;
class MessageManager;

// What the bots need of the arena: where they come in and where they carry a catch to. The
// match's environment manager is one.
class BotArena {
public:
    virtual engine::Transform* GetBotAnimalRandomSpawnPoint() = 0;
    virtual engine::Vector3 GetThrowPoint() = 0;

protected:
    ~BotArena() = default;
};

// What the bots may ask of the match they play in; the match driver answers. Outside a match
// `inMatch` is false and every other field empty.
struct BotMatchView {
    bool inMatch = false;
    float totalCountDownDelay = 0;
    BotArena* arena = nullptr;                 // GameManager.environmentManager
    ZoneDamageController* zone = nullptr;      // GameManager.zoneDamageController
    MessageManager* messageManager = nullptr;  // GameManager.messageManager
    PlayerController* player = nullptr;        // GameManager.playerController
};
struct BotMatchViewWanted {
    BotMatchView& view;
};
BotMatchView AskBotMatch();

// The roster has brought a bot into the match.
struct BotEntered {
    Controller& bot;
};
// A bot threw the player out: the gameplay HUD hides the player's controls.
struct HudPlayerControlsHidden {};
// The player's fighter left a throw point: the gameplay HUD's eliminate button goes (the
// tutorial's is the tutorial's business).
struct HudGameplayEliminateButton {
    bool show;
};
