/*
 * Drives the opening camera by picking a target pose each LateUpdate and blending towards it from
 * the pose saved at the last cut. The glide onto the follow camera comes first, then the fighter
 * under the last lit spotlight, then the wide view. Cut stores the starting pose and time, and its
 * caller then sets moveLength_, which together fix how far the blend has got. Once the clock
 * reaches handOverAt, HandOver disables this camera and later updates return at once.
 */
#include "game/interface/camera/CinematicCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bots/AiBotsManager.h"
#include "game/fighters/Controller.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/GameManager.h"

namespace math = engine::math;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;

// Eases in and out with zero slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// holds the result at 1 once a move is over.
float SmoothStep(float s) {
    s = math::Clamp01(s);
    return s * s * (3 - 2 * s);
}
}  // namespace

Controller* CinematicCamera::FighterShown(size_t k) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    // Without a bots manager the count is 0, so index 0 is the player.
    const size_t bots = gm->aiBotsManager ? gm->aiBotsManager->activatedAnimalBots.size() : 0;
    if (k < bots) return gm->aiBotsManager->activatedAnimalBots[k].get();
    if (k == bots) return gm->playerController.get();
    return nullptr;
}

void CinematicCamera::Awake() {
    camera_ = gameObject().GetComponent<engine::render::Camera>();
}

GameManager* CinematicCamera::gm() {
    return GameManager::instance.get();
}

float CinematicCamera::Clock() const {
    GameManager* gm = GameManager::instance.get();
    // A negative start time means the count-down has not begun.
    if (!gm || gm->countDownStartTime < 0) return 0;
    return static_cast<float>(engine::Time::time() - gm->countDownStartTime);
}

CinematicCamera::Pose CinematicCamera::Wide(float t) const {
    const float a = wideTurnSpeed * t * math::Deg2Rad;
    // At t = 0 the camera stands at (0, 15, -22) from the centre with the default settings.
    const Vector3 at = arenaCentre + Vector3(std::sin(a) * wideRadius, wideHeight, -std::cos(a) * wideRadius);
    return {at, math::LookRotation(arenaCentre - at), 50};
}

Vector3 CinematicCamera::CloseOffset(const Controller& fighter, float angle) const {
    Vector3 front = fighter.transform().forward();
    front.y = 0;
    // A fighter facing almost straight up or down has no usable heading once y is dropped; a fixed
    // one avoids normalizing a vector near zero.
    if (math::Magnitude(front) < 0.1f) front = {0, 0, 1};
    return math::AngleAxis(angle, {0, 1, 0}) * math::Normalized(front) * closeDistance +
           Vector3(0, closeHeight, 0);
}

float CinematicCamera::ClearAngle(const Controller& fighter) const {
    // In front of the fighter, a little to one side; if a wall or a prop stands between, the
    // other side, then further round.
    const Vector3 look = fighter.transform().position() + Vector3(0, 0.5f, 0);
    auto& physics = world().GetSystem<engine::PhysicsWorld>();
    for (float angle : {25.0f, -25.0f, 70.0f, -70.0f, 120.0f, -120.0f}) {
        const Vector3 at = look + CloseOffset(fighter, angle);
        const Vector3 toFighter = look - at;
        const float d = math::Magnitude(toFighter);
        engine::RaycastHit hit;
        // Whatever the ray meets near the fighter is the fighter itself.
        if (!physics.Raycast(at, toFighter / d, hit, d - 1.0f)) return angle;
    }
    // With all six angles blocked, the first choice is used anyway.
    return 25;
}

CinematicCamera::Pose CinematicCamera::Close(const Controller& fighter, float sinceShot) const {
    const Vector3 look = fighter.transform().position() + Vector3(0, 0.5f, 0);
    // The turn starts from the angle ClearAngle chose at the cut; only that starting angle was
    // tested for obstacles.
    const Vector3 at = look + CloseOffset(fighter, closeAngle_ + closeTurnSpeed * sinceShot);
    return {at, math::LookRotation(look - at), 42};
}

// Round the fighter rather than through it: the horizontal angle, distance and height about
// it are blended, so a move from its front to behind it swings round its side.
Vector3 CinematicCamera::AroundFighter(Vector3 from, Vector3 to, Vector3 pivot, float s) {
    const Vector3 a = from - pivot, b = to - pivot;
    const float angleA = std::atan2(a.x, a.z), angleB = std::atan2(b.x, b.z);
    // Wrapped below to the shorter way round: from 170 to -170 degrees the raw difference is -340,
    // which becomes +20.
    float turn = angleB - angleA;
    while (turn > kPi) turn -= 2 * kPi;
    while (turn < -kPi) turn += 2 * kPi;
    const float angle = angleA + turn * s;
    const float radius = math::Lerp(std::hypot(a.x, a.z), std::hypot(b.x, b.z), s);
    return pivot + Vector3(std::sin(angle) * radius, math::Lerp(a.y, b.y, s), std::cos(angle) * radius);
}

CinematicCamera::Pose CinematicCamera::Follow(const engine::render::Camera& follow) {
    const engine::Transform& t = follow.transform();
    return {t.position(), t.rotation(), follow.fieldOfView};
}

void CinematicCamera::Cut(const std::string& shot, float t) {
    shot_ = shot;
    shotStart_ = t;
    // Reads the transform as the last frame left it, so a cut in the middle of a move carries on
    // from the view on screen.
    from_ = {transform().position(), transform().rotation(), camera_ ? camera_->fieldOfView : 55};
    engine::Transcript::Say("cinematic", shot);
}

void CinematicCamera::LateUpdate() {
    if (handedOver_) return;
    const float t = Clock();
    // The view the player will play with: the follow camera, never this one.
    engine::render::Camera* follow = engine::render::Camera::main();
    // Camera::main() can return this very camera; following it would blend the view towards
    // itself, so it counts as no follow camera.
    if (follow == camera_.get()) follow = nullptr;
    if (t >= handOverAt) {
        HandOver();
        return;
    }

    if (!centred_) {
        // The arena's middle is where its safe circle starts.
        centred_ = true;
        // Looked up once, on the first update before the hand-over. Without a zone controller the
        // arenaCentre already set is kept.
        if (GameManager* gm = GameManager::instance.get(); gm && gm->zoneDamageController) {
            arenaCentre = gm->zoneDamageController->transform().position();
            arenaCentre.y = 0;
        }
    }

    Controller* fighter = nullptr;
    // Counts down so that the highest lit index wins. The test comes before the decrement, which
    // keeps the unsigned k from wrapping inside the loop; a spotlight without a fighter falls
    // through to the one before.
    for (size_t k = spotlights.size(); k-- > 0 && !fighter;)
        if (spotlights[k] && spotlights[k]->activeSelf()) fighter = FighterShown(k);

    Pose target;
    // From here the glide outranks any lit spotlight. If the follow camera turns up late, at 9
    // say, the move is shortened to 1 second instead of 2.
    if (t >= glideFrom && follow) {
        if (shot_ != "behind the player") {
            Cut("behind the player", t);
            // Lands on the follow camera exactly on "Fight!".
            moveLength_ = handOverAt - t;
        }
        target = Follow(*follow);
    } else if (fighter) {
        // Cuts only when the fighter changes; otherwise the move would restart every frame and
        // never finish.
        if (shown_.get() != fighter) {
            shown_ = fighter;
            closeAngle_ = ClearAngle(*fighter);
            Cut(fighter->myPlayerType == PlayerType::Player ? "player " + fighter->name()
                                                            : "fighter " + fighter->name(),
                t);
            moveLength_ = moveTime;
        }
        target = Close(*fighter, t - shotStart_);
    } else {
        if (shot_.empty()) {
            Cut("over the arena", t);
            // The opening shot has no earlier view to come from, so it starts in place with a
            // zero-length move.
            from_ = Wide(t);
            moveLength_ = 0;
        }
        target = Wide(t);
    }

    // A zero length gives 1 directly and avoids dividing by zero. After the move s stays 1, so the
    // camera sits on its target even as that target moves.
    const float s = moveLength_ > 0 ? SmoothStep((t - shotStart_) / moveLength_) : 1;
    Vector3 at = math::Lerp(from_.position, target.position, s);
    // Only the glide needs the curved path; other moves keep the straight blend computed above.
    if (shot_ == "behind the player" && gm()->playerController)
        at =
            AroundFighter(from_.position, target.position, gm()->playerController->transform().position(), s);
    transform().SetPositionAndRotation(at, math::Slerp(from_.rotation, target.rotation, s));
    if (camera_) camera_->fieldOfView = math::Lerp(from_.fieldOfView, target.fieldOfView, s);
}

void CinematicCamera::HandOver() {
    handedOver_ = true;
    // LateUpdate returns before blending on this frame, so copying the pose here closes whatever
    // gap the last blended frame left.
    if (engine::render::Camera* follow = engine::render::Camera::main(); follow && follow != camera_.get()) {
        const Pose p = Follow(*follow);
        transform().SetPositionAndRotation(p.position, p.rotation);
    }
    if (camera_) camera_->SetEnabled(false);
    // The show is over: the fight needs no spotlights.
    for (auto& spot : spotlights)
        if (spot) spot->SetActive(false);
    engine::Transcript::Say("cinematic", "the follow camera takes over");
}
