#pragma once
// Plays the player's fighter as a fair human would, and only through what a player can
// press: it holds a controller's left stick (the HUD's movement joystick) and presses the
// controller buttons of the HUD's buttons, through the input layer, from a scripted input
// source of its own. It never moves the fighter or calls its operations itself, so what it
// does goes through the same HUD, joystick and camera-relative movement as a person's play,
// with the same limits (nothing happens while the controls are hidden, the count-down runs,
// or the pause panel covers the buttons).
//
// What it sees is what a player sees on screen: where the fighters, the zone and the throw
// points are, who is knocked down, who it carries. It decides every `reactionTime` seconds:
//   - outside the safe circle: back towards its centre;
//   - carrying a fighter: to the nearest throw point (walking in throws it out by itself);
//   - a knocked-down opponent in play: walk into it (touching it grabs it);
//   - empty-handed with a weapon nearer than the fight: fetch it (touching picks it up);
//   - otherwise: the nearest opponent; in reach it turns to face it with a light push of the
//     stick and punches at a human pace; stuck against something, it jumps and sidesteps.
// Its choices of timing come from the engine's random generator, so a seeded run plays the
// same way every time.
//
// Switching it on and off (the hook for whole-game autoplay):
//   GameOptions::autoplay (game/Game.h)  // before the match scene loads: its autopilot starts on
//   Autopilot::instance->SetEnabled(on);   // at any time during a match
// The match scene carries one autopilot, on an object under the match driver (see
// content/scenes/CameraRig; the "AutopilotDuel" scene shows it on its own against a
// standing bot); `fighter` defaults to the match's player fighter and
// `throwPoints` to the arena's player throw points. Switched off, it lets go of the stick.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "game/fighters/Controller.h"
#include "game/interface/autoplay/PilotControls.h"

class Autopilot : public engine::Behaviour {
public:
    static inline engine::Ref<Autopilot> instance;

    enum class Goal { Wait, BackToZone, CarryToThrowPoint, Grab, FetchWeapon, Fight, Unstick };

    engine::Ref<Controller> fighter;
    std::vector<engine::Ref<engine::Transform>> throwPoints;
    float reactionTime = 0.15f;  // seconds between two looks at the situation
    // Metres between the two bodies' centres to punch from: the bare-handed volume reaches 0.85
    // ahead of the centre and a body is 0.35 thick, so a punch from farther than 1.2 misses a
    // fighter that stands still (one coming on walks into it).
    float attackReach = 1.1f;
    float minAttackInterval = 0.35f;
    float maxAttackInterval = 0.7f;
    float stuckTime = 1.2f;  // pushing this long without getting anywhere means stuck
    float weaponReach = 8;   // a weapon lying farther than this is not worth the walk

    Goal goal() const { return goal_; }
    Controller* opponent() const { return opponent_.get(); }
    // The stick held now (x right, y up, as the joystick reads it).
    engine::Vector2 stick() const { return controls_.stick(); }
    // The stick that makes the fighter run along a world direction under the main camera
    // (movement is relative to the camera's view).
    static engine::Vector2 StickFor(const engine::Vector3& worldDirection);
    // Still in the match: not reported out, not dead.
    static bool InPlay(const Controller& c);
    // The fighter that `carrier` holds in its hands, while it is still in play.
    static Controller* CarriedBy(const Controller& carrier);
    // The active throw point nearest to `fighter` on the ground plane: of `throwPoints`, or of
    // the scene's player throw points when that list is empty.
    static engine::Transform* NearestThrowPointTo(
        const Controller& fighter, const std::vector<engine::Ref<engine::Transform>>& throwPoints);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Think();
    bool ControlsShown() const;
    Controller* Carried() const;
    bool Helpless() const;  // knocked down, held, pushed back, out: nothing to press
    engine::GameObject* NearestWeapon(float within) const;
    Controller* NearestOpponent(bool knockedDownOnly) const;
    engine::Transform* NearestThrowPoint() const;
    void Steer(const engine::Vector3& towards, float push);
    void WatchForStuck(float dt);

    PilotControls controls_;
    Goal goal_ = Goal::Wait;
    engine::Ref<Controller> opponent_;
    float thinkIn_ = 0;
    float attackIn_ = 0;
    float stuckFor_ = 0;
    float unstickFor_ = 0;
    engine::Vector3 unstickDirection_{0, 0, 0};
    engine::Vector3 lastPosition_{0, 0, 0};
    engine::Vector3 heading_{0, 0, 1};  // where it last steered
};
