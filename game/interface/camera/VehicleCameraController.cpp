#include "game/interface/camera/VehicleCameraController.h"

#include <cmath>

#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardEvents.h"
#include "game/interface/camera/CameraShake.h"
#include "game/interface/camera/LookToTarget.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/interface/tutorial/TutorialWayPoints.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/shared/PreferenceManager.h"

using engine::Vector3;
namespace math = engine::math;

ENGINE_CALLABLE(VehicleCameraController, CameraButtonClicked);
ENGINE_CALLABLE(VehicleCameraController, ResetCamera);

namespace {

// Angles read back from a rotation come in [0, 360); pitch and yaw are wanted signed.
float Signed(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Interpolates between two angles along the shorter arc.
float LerpAngle(float from, float to, float t) {
    return from + Signed(to - from) * math::Clamp01(t);
}

}  // namespace

void VehicleCameraController::Awake() {
    if (Instance) return;
    Instance = this;
    // The fighters' and the traps' requests reach the match cameras through this rig while it lives.
    requests_.push_back(
        engine::Listen<CameraKick>([](const CameraKick& e) { CameraShake::Kick(e.duration, e.amount); }));
    requests_.push_back(engine::Listen<CameraFollow>([](const CameraFollow& e) {
        if (Instance) Instance->SetTargetAndRotation(e.target, e.canRotate);
    }));
    requests_.push_back(engine::Listen<PropHitShake>([](const PropHitShake& e) {
        if (!GameManager::instance || !GameManager::instance->propHitCamera) return;
        if (auto* shake = GameManager::instance->propHitCamera->GetComponent<CameraShake>()) {
            shake->SetEnabled(true);
            shake->CameraShakeValueSetter(e.duration, e.amount);
        }
    }));
    requests_.push_back(engine::Listen<TrapCloseUpShown>([](const TrapCloseUpShown& e) {
        if (!GameManager::instance || !GameManager::instance->propHitCamera) return;
        engine::GameObject& closeUp = *GameManager::instance->propHitCamera;
        if (e.player)
            if (auto* look = closeUp.GetComponent<LookToTarget>()) look->target = e.player;
        if (auto* shake = closeUp.GetComponent<CameraShake>()) {
            shake->SetEnabled(true);
            shake->ShakeAmount(0.25f);
            shake->ShakeDuaration(0.35f);
        }
    }));
}

void VehicleCameraController::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    requests_.clear();
}

void VehicleCameraController::OnEnable() {
    m_transform = &transform();
    InitializeMouseOrbit();
    ResetSmoothFollow();
}

void VehicleCameraController::Start() {
    TakeTheView();
    // Placed on the first frame that follows, once the level has put the fighter at its start.
    m_placePending = true;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    GameplayHud* hud = PreferenceManager::IsTutorialLevel() ? static_cast<GameplayHud*>(gm->tutorialHud.get())
                                                            : gm->gameplayHud.get();
    if (hud) touchpad = hud->touchPad;
    if (gm->playerController) target = &gm->playerController->transform();
    ResetSmoothFollow();
}

void VehicleCameraController::TakeTheView() {
    // An overview camera the scene showed before the match would otherwise stay the "main"
    // one, and the stick would steer relative to it instead of to the view on screen.
    for (engine::render::Camera* c : world().FindObjectsOfType<engine::render::Camera>())
        if (c->CompareTag("MainCamera") && !c->transform().IsChildOf(transform())) c->SetEnabled(false);
}

void VehicleCameraController::InitializeMouseOrbit() {
    m_orbitDistance = orbitSettings.distance;
    const Vector3 e = transform().eulerAngles();
    m_orbitX = Signed(e.y);
    m_orbitY = Signed(e.x);
}

void VehicleCameraController::ResetSmoothFollow() {
    if (!target) return;
    m_smoothLastPos = target->position();
    m_smoothVelocity = target->forward() * 2.0f;
    m_smoothTargetAngle = Signed(target->eulerAngles().y);
}

void VehicleCameraController::PlaceBehindTarget(float heading) {
    if (!target) return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const Vector3 targetPos = target->position();
    const Vector3 ahead = math::Euler(0, heading, 0) * math::Forward();
    Vector3 pos = targetPos - ahead * s.distance;
    pos.y = targetPos.y + s.height;
    transform().SetPosition(pos);
    transform().LookAt(targetPos + math::Up() * (s.height * s.viewHeightRatio));
    m_smoothLastPos = targetPos;
    m_smoothVelocity = ahead * 2.0f;
    m_smoothTargetAngle = Signed(heading);
    m_followed = target.get();
}

engine::Transform* VehicleCameraController::StartLookPoint() const {
    if (startLookAt) return startLookAt.get();
    if (PreferenceManager::IsTutorialLevel()) {
        // The walking lesson's marker is the first place the tutorial sends the player.
        if (auto* way = world().FindObjectOfType<TutorialWayPoints>()) return &way->transform();
        return nullptr;
    }
    const GameManager* gm = GameManager::instance.get();
    const EnvironmentManager* env = gm ? gm->environmentManager.get() : nullptr;
    if (!env || env->activeEnvironment < 0 ||
        env->activeEnvironment >= static_cast<int>(env->environments.size()))
        return nullptr;
    const auto& arena = env->environments[static_cast<size_t>(env->activeEnvironment)];
    return arena ? &arena->transform() : nullptr;
}

float VehicleCameraController::StartHeading() const {
    if (!target) return 0;
    if (const engine::Transform* look = StartLookPoint()) {
        Vector3 d = look->position() - target->position();
        d.y = 0;
        // Standing on the point itself gives no direction: the fighter's facing does.
        if (math::Magnitude(d) > 1) return std::atan2(d.x, d.z) * math::Rad2Deg;
    }
    return Signed(target->eulerAngles().y);
}

bool VehicleCameraController::PlayerStickHeld() const {
    const PlayerController* player = nullptr;
    if (GameManager::instance && GameManager::instance->playerController)
        player = GameManager::instance->playerController.get();
    else if (target)
        player = target->GetComponent<PlayerController>();
    // A fighter switched off (a spinner's or a ground punch's blow) reads no stick any more.
    return player && player->isActiveAndEnabled() && (player->horizontal != 0 || player->vertical != 0);
}

void VehicleCameraController::CameraButtonClicked() {
    if (mode == Mode::SmoothFollow)
        mode = Mode::MouseOrbit;
    else if (mode == Mode::MouseOrbit)
        mode = Mode::SmoothFollow;
    else
        mode = static_cast<Mode>(static_cast<int>(mode) + 1);
}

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
    if (mode != m_prevMode) {
        ResetSmoothFollow();
        m_prevMode = mode;
    }
    const float dt = world().deltaTime();
    switch (mode) {
        case Mode::Fixed:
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
    // Another target (the fighter holding the player) starts from where it is: its step from
    // the old one is no speed.
    if (target.get() != m_followed) {
        m_followed = target.get();
        m_smoothLastPos = targetPos;
    }
    Vector3 v = targetPos - m_smoothLastPos;
    v.y = 0;
    // Faster than anything runs or flies (a long frame of a launched fighter included).
    if (m_placePending || math::Magnitude(v) > std::max(jumpDistance, 60.0f * dt)) {
        m_placePending = false;
        PlaceBehindTarget(StartHeading());
        return;
    }
    v /= dt;
    m_smoothLastPos = targetPos;

    m_steerHold = !holdHeadingWhileSteering ? 0
                  : PlayerStickHeld()       ? swingDelay
                                            : std::max(0.0f, m_steerHold - dt);
    const float orbit = orbitInSmoothFollow ? TouchPadValue().x * orbitSettings.horizontalSpeed : 0;
    // Slower than a walk keeps the last heading, so a fighter fidgeting on the spot does
    // not swing the view about.
    if (math::Magnitude(v) > 1) {
        m_smoothVelocity += (v - m_smoothVelocity) * math::Clamp01(s.velocityDamping * dt);
        m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * math::Rad2Deg;
    } else {
        m_smoothTargetAngle = Signed(m_smoothTargetAngle + orbit);
    }
    if (!s.followVelocity) m_smoothTargetAngle = Signed(target->eulerAngles().y);

    const float wantedHeight = targetPos.y + s.height;
    const Vector3 rigPos = transform().position();
    // The player's orbit turns the view at once; the swing behind the fighter waits while the
    // stick is held, which is what keeps a held direction straight.
    const float from = Signed(transform().eulerAngles().y) + orbit;
    const float yaw = steering() ? from : LerpAngle(from, m_smoothTargetAngle, s.rotationDamping * dt);
    const float height = rigPos.y + (wantedHeight - rigPos.y) * math::Clamp01(s.heightDamping * dt);

    Vector3 pos = targetPos - (math::Euler(0, yaw, 0) * math::Forward()) * s.distance;
    pos.y = height;
    transform().SetPosition(pos);
    transform().LookAt(targetPos + math::Up() * (s.height * s.viewHeightRatio));
}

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
    m_orbitY -= pad.y * o.verticalSpeed;
    m_orbitY = math::Clamp(m_orbitY, o.minVerticalAngle, o.maxVerticalAngle);

    o.distance = math::Clamp(o.distance, o.minDistance, o.maxDistance);
    m_orbitDistance += (o.distance - m_orbitDistance) * math::Clamp01(o.distanceDamping * dt);

    if (rotation)
        transform().SetRotation(math::Slerp(transform().rotation(), math::Euler(m_orbitY, m_orbitX, 0),
                                            math::Clamp01(dt * o.orbitDamping)));

    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    transform().SetPosition(target->position() + math::Up() * (s.height * s.viewHeightRatio) +
                            transform().rotation() * Vector3(0, 0, -m_orbitDistance));
}
