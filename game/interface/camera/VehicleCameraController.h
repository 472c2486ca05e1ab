#pragma once
// The in-match camera rig. It follows the player's fighter from behind with damped height
// and heading (`SmoothFollow`, the default), orbits it under the HUD's touch pad
// (`MouseOrbit`), or copies a fixed or a front viewpoint. The camera itself is a child of
// the rig's object (see content/scenes/CameraRig), so that a shake of the camera's local
// position (CameraShake) adds to wherever the rig is.
//
// Orbit input is the touch pad's drag of the frame: a finger or the mouse dragged on the
// pad, Q / E and the right stick (the interface adds those to the same pad). In
// `SmoothFollow` a horizontal drag turns the view round the fighter at once (no easing, so
// it stops where the player lets go), standing or running.
//
// The stick steers relative to the view, so the view must not turn under a held stick: while
// the player's stick is pushed (and a moment after it is let go, so that changing keys does
// not count as a release) the follow heading keeps still and only the player's own orbit turns
// it; a held direction then runs straight on screen and in the world. Once the stick has been
// let go the rig swings round behind the way the fighter last ran.
//
// On its first frame the rig is put straight behind the fighter, looking at the tutorial's
// first marker or into the arena; a fighter put back somewhere else (a respawn) is looked at
// from behind again at once instead of by a swing across the island.
//
// The camera key (C) or the controller's Back button cycles the mode; `CameraButtonClicked`
// toggles follow and orbit.
//
// Before its first frame the rig switches off any other camera tagged "MainCamera" (an
// overview the scene showed before the match), so that its own camera is the main one.
//
// While it lives, the first rig answers the fighters' camera requests (CameraRequests): the
// kick of a heavy blow, the follow target while a bot holds the player, and the trap
// camera's shake.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/ui/TouchPad.h"
#include "game/interface/camera/CameraOrbitSettings.h"
#include "game/interface/camera/CameraSmoothFollowSettings.h"

class VehicleCameraController : public engine::Behaviour {
public:
    enum class Mode : int { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2, Front = 3 };

    Mode mode = Mode::SmoothFollow;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> targetFixedPosition;
    engine::Ref<engine::Transform> targetfrontPOS;
    engine::input::Key changeCameraKey = engine::input::Key::C;
    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;
    engine::Ref<engine::Transform> m_transform;
    Mode m_prevMode = Mode::SmoothFollow;
    engine::Ref<engine::ui::TouchPad> touchpad;
    bool rotation = true;
    static inline engine::Ref<VehicleCameraController> Instance;

    engine::Vector3 m_smoothLastPos{0, 0, 0};
    engine::Vector3 m_smoothVelocity{0, 0, 0};
    float m_smoothTargetAngle = 0;
    float m_orbitX = 0, m_orbitY = 0;
    float m_orbitDistance = 0;

    // Touch-pad units per canvas unit of drag: a swipe across the pad turns about 200 degrees.
    float touchPadScale = 0.04f;
    // Lets a drag swing the follow heading (see the class comment); off keeps follow mode
    // deaf to the pad.
    bool orbitInSmoothFollow = true;
    // Keeps the follow heading still while the player steers (see the class comment); off,
    // the rig swings behind the running fighter at once.
    bool holdHeadingWhileSteering = true;
    // Seconds after the stick is let go before the rig swings behind the fighter.
    float swingDelay = 0.5f;
    // A target that moves further than this in one frame was put there: the view is placed
    // behind it again instead of swinging round.
    float jumpDistance = 6;
    // Where the first view looks (through the fighter); unset, the tutorial's first marker or
    // the middle of the arena.
    engine::Ref<engine::Transform> startLookAt;

    void InitializeMouseOrbit();
    void ResetSmoothFollow();
    void ResetCamera() { ResetSmoothFollow(); }
    void CameraButtonClicked();
    void RotationEnabler(bool enable) { rotation = enable; }
    void SetTarget(engine::Transform* t) { target = t; }
    void SetTargetAndRotation(engine::Transform* t, bool enable) {
        target = t;
        rotation = enable;
    }

    // The touch pad's drag of this frame in pad units (x right, y up).
    engine::Vector2 TouchPadValue() const;
    // Puts the rig behind the target at once, looking along `heading` (degrees of yaw).
    void PlaceBehindTarget(float heading);
    // The heading of the first view: from the target towards `startLookAt`, the tutorial's first
    // marker or the arena's middle, else the target's own facing.
    float StartHeading() const;
    // Whether the player's stick is held (or was let go less than `swingDelay` ago).
    bool steering() const { return m_steerHold > 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The fighters' and traps' requests of the cameras, while this is the rig.
    std::vector<engine::Connection> requests_;
    // Switches off the other cameras tagged "MainCamera": the rig's camera is the view now.
    void TakeTheView();
    bool CameraKeyPressed() const;
    void FixedStep(engine::Transform* viewpoint);
    void SmoothFollowStep(float dt);
    void MouseOrbitStep(float dt);
    bool PlayerIsActive() const;
    bool PlayerStickHeld() const;
    engine::Transform* StartLookPoint() const;

    bool m_placePending = false;
    float m_steerHold = 0;
    const engine::Transform* m_followed = nullptr;
};
