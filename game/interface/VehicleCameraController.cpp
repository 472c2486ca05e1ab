/*
 * Moves the camera rig once per frame in LateUpdate, by mode: copying a viewpoint, following
 * behind the target, or orbiting it by touch drag. OnEnable seeds the orbit and follow state, and
 * Start finds the touch pad and target through GameManager and seeds the follow again. Follow and
 * orbit keep separate smoothing state; a mode change resets the follow state, while the orbit
 * angles carry over.
 */
#include "game/interface/VehicleCameraController.h"

#include <cmath>

#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/GameplayHud.h"
#include "game/interface/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/match/PreferenceManager.h"

using engine::Vector3;
namespace math = engine::math;

ENGINE_CALLABLE(VehicleCameraController, CameraButtonClicked);
ENGINE_CALLABLE(VehicleCameraController, ResetCamera);

namespace {

// Angles read back from a rotation come in [0, 360); pitch and yaw are wanted signed.
float Signed(float degrees) {
    // The remainder keeps its sign, so both ends need a correction: 270 becomes -90, -190 becomes
    // 170 and -180 becomes 180. The result lies above -180 and up to 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Interpolates between two angles along the shorter arc.
float LerpAngle(float from, float to, float t) {
    // From 170 to -170 the raw difference of -340 becomes 20, so halfway is 180 and not 0. The
    // result may pass 180, which is still a valid angle for a rotation.
    return from + Signed(to - from) * math::Clamp01(t);
}

}  // namespace

void VehicleCameraController::Awake() {
    // The first rig to awake keeps the slot.
    if (!Instance) Instance = this;
}

void VehicleCameraController::OnEnable() {
    m_transform = &transform();
    InitializeMouseOrbit();
    ResetSmoothFollow();
}

void VehicleCameraController::Start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Tutorial levels have their own HUD object, and the touch pad must come from the one in use.
    GameplayHud* hud = PreferenceManager::IsTutorialLevel() ? static_cast<GameplayHud*>(gm->tutorialHud.get())
                                                            : gm->gameplayHud.get();
    if (hud) touchpad = hud->touchPad;
    if (gm->playerController) target = &gm->playerController->transform();
    // Repeated because the reset in OnEnable does nothing while the target is still unset.
    ResetSmoothFollow();
}

void VehicleCameraController::InitializeMouseOrbit() {
    m_orbitDistance = orbitSettings.distance;
    const Vector3 e = transform().eulerAngles();
    // Signed values matter for the later pitch clamp: a pitch read as 350 would be cut to the
    // maximum, while -10 is compared correctly.
    m_orbitX = Signed(e.y);
    m_orbitY = Signed(e.x);
}

// Taking the present position as the last one keeps a jump from being read as speed. The starting
// velocity points along the target's forward, so the smoothed heading has a direction before the
// target moves.
void VehicleCameraController::ResetSmoothFollow() {
    if (!target) return;
    m_smoothLastPos = target->position();
    m_smoothVelocity = target->forward() * 2.0f;
    m_smoothTargetAngle = Signed(target->eulerAngles().y);
}

// The button swaps follow and orbit; from any other mode it steps to the next enumerator. Once in
// either of the two, the button alone does not lead back to a fixed view.
void VehicleCameraController::CameraButtonClicked() {
    if (mode == Mode::SmoothFollow)
        mode = Mode::MouseOrbit;
    else if (mode == Mode::MouseOrbit)
        mode = Mode::SmoothFollow;
    else
        mode = static_cast<Mode>(static_cast<int>(mode) + 1);
}

// A missing or disabled pad counts as no drag, so the callers need no check of their own.
engine::Vector2 VehicleCameraController::TouchPadValue() const {
    if (!touchpad || !touchpad->isActiveAndEnabled()) return {0, 0};
    const engine::Vector2 d = touchpad->delta();
    // The pad's delta is in canvas units with y downwards; a drag upwards is positive.
    return {d.x * touchPadScale, -d.y * touchPadScale};
}

bool VehicleCameraController::CameraKeyPressed() const {
    auto* in = world().FindSystem<engine::input::InputSystem>();
    if (!in) return false;
    // C on the keyboard and Back on a controller are the same action; count it once.
    return in->GetKeyDown(changeCameraKey) || in->ActionPressed(engine::input::InputAction::CameraMode);
}

void VehicleCameraController::LateUpdate() {
    if (CameraKeyPressed())
        mode = mode == Mode::MouseOrbit ? Mode::SmoothFollow : static_cast<Mode>(static_cast<int>(mode) + 1);
    // Comparing with the previous mode catches changes made by the button as well as by the key.
    // Without the reset, a follow resumed after another mode would measure speed from an old
    // position.
    if (mode != m_prevMode) {
        ResetSmoothFollow();
        m_prevMode = mode;
    }
    const float dt = world().deltaTime();
    switch (mode) {
        case Mode::Fixed:
            // Without a viewpoint the rig takes the target's own position and rotation.
            FixedStep(targetFixedPosition ? targetFixedPosition.get() : target.get());
            break;
        case Mode::Front:
            FixedStep(targetfrontPOS ? targetfrontPOS.get() : target.get());
            break;
        case Mode::SmoothFollow:
            SmoothFollowStep(dt);
            break;
        case Mode::MouseOrbit:
            MouseOrbitStep(dt);
            break;
        default:
            break;  // an unknown mode leaves the rig where it is
    }
}

void VehicleCameraController::FixedStep(engine::Transform* viewpoint) {
    if (!viewpoint) return;
    transform().SetPositionAndRotation(viewpoint->position(), viewpoint->rotation());
}

void VehicleCameraController::SmoothFollowStep(float dt) {
    if (!target) return;
    // A paused frame has no time: nothing moves, and no speed can be measured.
    if (dt <= 0) return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const Vector3 targetPos = target->position();
    Vector3 v = (targetPos - m_smoothLastPos) / dt;
    // Updated for slow movement too, so that small steps do not add up to a false burst of speed.
    m_smoothLastPos = targetPos;
    // Only ground movement sets the heading; a jump or fall must not count as walking.
    v.y = 0;
    // Slower than a walk keeps the last heading, so a fighter fidgeting on the spot does
    // not swing the view about.
    if (math::Magnitude(v) > 1) {
        // Closes part of the gap per frame: a damping of 5 at 0.02 seconds takes 10 percent. The
        // clamp keeps a long frame from overshooting.
        m_smoothVelocity += (v - m_smoothVelocity) * math::Clamp01(s.velocityDamping * dt);
        // The x, z order makes yaw 0 point along +z and a velocity along +x give 90 degrees.
        m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * math::Rad2Deg;
    } else if (orbitInSmoothFollow) {
        m_smoothTargetAngle += TouchPadValue().x * orbitSettings.horizontalSpeed;
    }
    // Overrides both branches above, so a drag in follow mode counts only while followVelocity is
    // on.
    if (!s.followVelocity) m_smoothTargetAngle = Signed(target->eulerAngles().y);

    const float wantedHeight = targetPos.y + s.height;
    const Vector3 rigPos = transform().position();
    const float yaw =
        LerpAngle(Signed(transform().eulerAngles().y), m_smoothTargetAngle, s.rotationDamping * dt);
    const float height = rigPos.y + (wantedHeight - rigPos.y) * math::Clamp01(s.heightDamping * dt);

    // The horizontal distance is exact in every frame; only yaw and height lag. With yaw 0 and
    // distance 10 the rig stands 10 behind the target on z.
    Vector3 pos = targetPos - (math::Euler(0, yaw, 0) * math::Forward()) * s.distance;
    pos.y = height;
    transform().SetPosition(pos);
    // Must follow SetPosition, since the view direction depends on the new place. With height 4
    // and ratio 0.5 it aims 2 above the target.
    transform().LookAt(targetPos + math::Up() * (s.height * s.viewHeightRatio));
}

// Asks GameManager's player first, then a controller on the target; if neither exists the answer
// is true, so a rig without a fighter can still orbit.
bool VehicleCameraController::PlayerIsActive() const {
    const Controller* player = nullptr;
    if (GameManager::instance && GameManager::instance->playerController)
        player = GameManager::instance->playerController.get();
    else if (target)
        player = target->GetComponent<Controller>();
    return !player || player->isActive;
}

void VehicleCameraController::MouseOrbitStep(float dt) {
    if (!target || !PlayerIsActive()) return;
    CameraOrbitSettings& o = orbitSettings;
    const engine::Vector2 pad = TouchPadValue();
    m_orbitX += pad.x * o.horizontalSpeed;
    // An upward drag is positive and lowers the pitch angle.
    m_orbitY -= pad.y * o.verticalSpeed;
    // Clamping the stored angle means a drag past the limit need not be undone before the view
    // turns back.
    m_orbitY = math::Clamp(m_orbitY, o.minVerticalAngle, o.maxVerticalAngle);

    // The limited distance is written back to the settings, while m_orbitDistance eases towards
    // it.
    o.distance = math::Clamp(o.distance, o.minDistance, o.maxDistance);
    m_orbitDistance += (o.distance - m_orbitDistance) * math::Clamp01(o.distanceDamping * dt);

    // With rotation off, the rig keeps its orientation and only its position follows the target.
    if (rotation)
        transform().SetRotation(math::Slerp(transform().rotation(), math::Euler(m_orbitY, m_orbitX, 0),
                                            math::Clamp01(dt * o.orbitDamping)));

    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    // Uses the rotation just set, so it must come after it: stepping back along the rig's own z
    // keeps the aim point in the centre of the view even while the turn is still easing.
    transform().SetPosition(target->position() + math::Up() * (s.height * s.viewHeightRatio) +
                            transform().rotation() * Vector3(0, 0, -m_orbitDistance));
}
