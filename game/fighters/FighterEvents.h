#pragma once
// What fighters tell the floors above them (the match driver first). Raised with
// engine::Raise on the fighter's world; nothing happens when nobody listens (the main menu,
// a test scene without a match).
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Joystick;
}
}  // namespace engine
class Controller;
class PlayerController;

// The fighter is out of the match: its own Dead, or a bot the player threw out. Raised once a
// fighter (isAlreadyLeaderBoardListUpdated guards it).
struct FighterOut {
    Controller& fighter;
};

// The shark has taken the fighter in its mouth.
struct FighterTakenByShark {
    Controller& fighter;
};

// A fighter with more than one kill asks who wears the crown now.
struct CrownContest {
    Controller& fighter;
};

// What a fighter (or a trap, or a bot) may ask of the match it plays in; the match driver
// answers. Outside a match every field is empty.
struct MatchView {
    PlayerController* player = nullptr;           // GameManager.playerController
    engine::GameObject* propHitCamera = nullptr;  // the trap close-up camera
    int fightersInPlay = 0;                       // GameManager.CurrentPlayersInGameCount()
};
struct MatchViewWanted {
    MatchView& view;
};
MatchView AskMatch();

// What the player's fighter, the traps and the bots ask of the match's HUD. The HUD the match
// driver holds for the match listens (the tutorial's for the tutorial ones).
struct HudEliminateButton {  // the tutorial's HUD in the tutorial, the gameplay HUD otherwise
    bool show;
};
struct HudGrabButton {  // the gameplay HUD
    bool show;
};
struct HudAllPanels {  // the gameplay HUD: every panel, hidden under a trap's close-up
    bool show;
};
struct HudOutOfZone {  // the gameplay HUD's warning overlay
    bool on;
};
struct TutorialInstruction {  // the tutorial HUD's instruction panel
    bool show;
};
struct TutorialCompleted {};  // the tutorial HUD's completed panel comes up
// The player's fighter takes the movement joystick of the match's HUD (the tutorial's in the
// tutorial).
struct HudJoystickWanted {
    engine::Ref<engine::ui::Joystick>& joystick;
};
