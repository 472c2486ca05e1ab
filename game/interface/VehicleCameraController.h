#pragma once
// The in-match camera rig. It follows the player's fighter from behind with damped height
// and heading (`SmoothFollow`, the default), orbits it under the HUD's touch pad
// (`MouseOrbit`), or copies a fixed or a front viewpoint. The camera itself is a child of
// the rig's object (see content/scenes/CameraRig), so that a shake of the camera's local
// position (CameraShake) adds to wherever the rig is.
//
// Orbit input is the touch pad's drag of the frame: a finger or the mouse dragged on the
// pad, Q / E and the right stick (the interface adds those to the same pad). In
// `SmoothFollow` a horizontal drag also swings the heading the rig turns to, so a player
// can look round a fighter that stands still; once it runs, its motion leads again.
//
// The camera key (C) or the controller's Back button cycles the mode; `CameraButtonClicked`
// toggles follow and orbit.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/ui/TouchPad.h"
#include "game/interface/CameraOrbitSettings.h"
#include "game/interface/CameraSmoothFollowSettings.h"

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

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool CameraKeyPressed() const;
    void FixedStep(engine::Transform* viewpoint);
    void SmoothFollowStep(float dt);
    void MouseOrbitStep(float dt);
    bool PlayerIsActive() const;
};
