/*
 * Steers one fighter by holding a virtual stick and pressing pad buttons. Each frame counts the
 * timers down and checks whether the fighter is stuck; once the reaction time has passed, Think
 * walks a fixed list of priorities and stops at the first that applies. The choice usually ends in
 * Steer, which turns a world direction into a stick position through StickFor and hands it to
 * controls_. That position stays held until a later decision changes it, so the fighter keeps
 * moving between decisions.
 */
#include "game/interface/autoplay/Autopilot.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/fighters/Controller.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/Weapon.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"

using engine::Vector2;
using engine::Vector3;
using engine::input::PadButton;
namespace math = engine::math;

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

bool KnockedDown(const Controller& c) {
    return c.healthSystem && c.healthSystem->isNeutral;
}

}  // namespace

// A fighter without a health system counts as alive.
bool Autopilot::InPlay(const Controller& c) {
    if (!c.gameObject().activeInHierarchy() || c.isAlreadyLeaderBoardListUpdated) return false;
    return !(c.healthSystem && c.healthSystem->isDead);
}

void Autopilot::Awake() {
    // The first autopilot to wake keeps the slot; later ones leave it alone.
    if (!instance) instance = this;
}

void Autopilot::OnEnable() {
    controls_.Attach(world());
    // Zero makes the first unpaused Update decide at once instead of waiting out a reaction time.
    thinkIn_ = 0;
    stuckFor_ = unstickFor_ = 0;
}

void Autopilot::OnDisable() {
    // Let go of the stick; the source stays to deliver it.
    controls_.Hold({0, 0});
    goal_ = Goal::Wait;
}

void Autopilot::OnDestroy() {
    controls_.Detach(world());
}

// Returns a stick of length 1, or zero when there is no horizontal direction to follow; Steer
// scales it afterwards.
Vector2 Autopilot::StickFor(const Vector3& worldDirection) {
    const Vector3 d = math::Normalized(Flat(worldDirection));
    if (math::Magnitude(d) == 0) return {0, 0};
    Vector3 right{1, 0, 0}, forward{0, 0, 1};
    if (engine::render::Camera* cam = engine::render::Camera::main()) {
        right = Flat(cam->transform().right());
        forward = Flat(cam->transform().forward());
    }
    // The fighter runs along right x h + forward x v with both flattened; forward is
    // shortened by the camera's tilt, so v is lengthened to keep the direction.
    const float rightLength = math::Magnitude(right), forwardLength = math::Magnitude(forward);
    // A camera looking straight down has no flattened forward, and the divisions below would blow
    // up.
    if (rightLength < 1e-4f || forwardLength < 1e-4f) return {0, 0};
    // Dividing by the squared length undoes the shortening. With right of length 1, forward
    // flattened to 0.5 and d = (0.6, 0, 0.8), h is 0.6 and v is 0.8 * 0.5 / 0.25 = 1.6, scaled to
    // about (0.35, 0.94). Running along 0.35 right and 0.94 * 0.5 = 0.47 forward keeps the 3:4
    // ratio of d.
    const float h = glm::dot(d, right) / (rightLength * rightLength);
    const float v = glm::dot(d, forward) / (forwardLength * forwardLength);
    const Vector2 s{h, v};
    const float m = glm::length(s);
    return m > 0 ? s / m : s;
}

bool Autopilot::ControlsShown() const {
    engine::ui::Joystick* stick = nullptr;
    if (GameManager* gm = GameManager::instance.get()) {
        if (gm->gameplayHud) stick = gm->gameplayHud->joystick.get();
        if (!stick && gm->tutorialHud) stick = gm->tutorialHud->joystick.get();
    } else {
        // Without a match manager, any joystick in the scene will do; with one, only its HUDs are
        // asked.
        stick = world().FindObjectOfType<engine::ui::Joystick>();
    }
    return stick && stick->isActiveAndEnabled();
}

Controller* Autopilot::Carried() const {
    return CarriedBy(*fighter);
}

Controller* Autopilot::CarriedBy(const Controller& carrier) {
    if (auto* player = dynamic_cast<const PlayerController*>(&carrier))
        return player->Grabbing && player->_GrabbedOpponent
                   ? player->_GrabbedOpponent->GetComponent<Controller>()
                   : nullptr;
    // Other carriers are looked up from the victim's side, by who names this carrier as its
    // holder.
    for (Controller* c : carrier.world().FindObjectsOfType<Controller>())
        if (c != &carrier && c->grabByOther.get() == &carrier && InPlay(*c)) return c;
    return nullptr;
}

// Needs a non-null fighter, which Think checks first.
bool Autopilot::Helpless() const {
    if (!InPlay(*fighter) || !fighter->isActive || KnockedDown(*fighter)) return true;
    if (auto* p = dynamic_cast<const PlayerController*>(fighter.get()))
        return p->isKnockDown || p->GrabbedByOthers || p->isRolledBack || p->isDead || p->isEliminated;
    return false;
}

engine::GameObject* Autopilot::NearestWeapon(float within) const {
    const Vector3 at = fighter->transform().position();
    engine::GameObject* best = nullptr;
    // Starting at the limit makes it exclusive: a weapon exactly `within` away is not returned,
    // and null means none was nearer.
    float bestDistance = within;
    for (Weapon* w : world().FindObjectsOfType<Weapon>()) {
        if (w->isPickedUp()) continue;
        const float d = math::Distance(Flat(at), Flat(w->transform().position()));
        if (d < bestDistance) {
            bestDistance = d;
            best = &w->gameObject();
        }
    }
    return best;
}

Controller* Autopilot::NearestOpponent(bool knockedDownOnly) const {
    const Vector3 at = fighter->transform().position();
    Controller* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Controller* c : world().FindObjectsOfType<Controller>()) {
        // Held fighters are skipped, so the one this fighter carries is never picked as a target.
        if (c == fighter.get() || !InPlay(*c) || c->grabByOther) continue;
        if (knockedDownOnly && !KnockedDown(*c)) continue;
        const float d = math::Distance(Flat(at), Flat(c->transform().position()));
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

engine::Transform* Autopilot::NearestThrowPoint() const {
    return NearestThrowPointTo(*fighter, throwPoints);
}

engine::Transform* Autopilot::NearestThrowPointTo(
    const Controller& fighter, const std::vector<engine::Ref<engine::Transform>>& throwPoints) {
    const Vector3 at = fighter.transform().position();
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    std::vector<engine::Transform*> points;
    for (const auto& t : throwPoints)
        if (t) points.push_back(t.get());
    // The scene is searched only when no list was given, so the two sources never mix.
    if (throwPoints.empty())
        for (ThrowPointForPlayer* p : fighter.world().FindObjectsOfType<ThrowPointForPlayer>())
            points.push_back(&p->transform());
    for (engine::Transform* t : points) {
        if (!t->gameObject().activeInHierarchy()) continue;
        const float d = math::Distance(Flat(at), Flat(t->position()));
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

void Autopilot::Update() {
    const float dt = world().deltaTime();
    if (dt <= 0) return;  // paused: a person's hands rest too
    if (!fighter && GameManager::instance && GameManager::instance->playerController)
        fighter = GameManager::instance->playerController.get();
    // Runs on while walking, so a punch is usually ready on arrival.
    attackIn_ -= dt;
    thinkIn_ -= dt;
    WatchForStuck(dt);
    if (thinkIn_ > 0) return;
    // Set afresh rather than added to, so the gap rounds up to whole frames: at 0.02 s a frame,
    // 0.15 becomes 0.16.
    thinkIn_ = reactionTime;
    Think();
}

void Autopilot::WatchForStuck(float dt) {
    if (!fighter) return;
    const Vector3 at = fighter->transform().position();
    if (unstickFor_ > 0) {
        unstickFor_ -= dt;
        // Kept current during the sidestep, so the first check afterwards compares one frame's
        // movement, not the whole detour.
        lastPosition_ = at;
        return;
    }
    // A full push always has one component of at least 0.7 and counts; the 0.35 push used when
    // punching never does, so standing in a fight is not taken for being stuck.
    const bool pushing = std::fabs(controls_.stick().x) >= 0.5f || std::fabs(controls_.stick().y) >= 0.5f;
    // Slower than one unit per second counts as not moving; a single faster frame clears the
    // count.
    if (!pushing || math::Distance(Flat(at), Flat(lastPosition_)) > 1.0f * dt) {
        stuckFor_ = 0;
    } else {
        stuckFor_ += dt;
    }
    lastPosition_ = at;
}

void Autopilot::Think() {
    opponent_ = nullptr;
    if (!fighter || Helpless() || !ControlsShown()) {
        goal_ = Goal::Wait;
        controls_.Hold({0, 0});
        return;
    }
    const Vector3 at = fighter->transform().position();

    // Comes before the goals below, or the next decision would steer straight back into the
    // obstacle.
    if (unstickFor_ > 0) {
        goal_ = Goal::Unstick;
        Steer(at + unstickDirection_, 1);
        return;
    }
    if (stuckFor_ >= stuckTime) {
        // Jump and step aside, as a person would against a wall or a ledge.
        stuckFor_ = 0;
        controls_.Press(PadButton::A);
        // Must be read before Steer, which overwrites heading_ with the sidestep's own direction.
        const Vector3 side = math::Normalized(glm::cross(math::Up(), heading_));
        unstickDirection_ = side * (engine::Random::Range(0, 2) == 0 ? 2.0f : -2.0f);
        unstickFor_ = 0.6f;
        goal_ = Goal::Unstick;
        Steer(at + unstickDirection_, 1);
        return;
    }

    if (fighter->isOutFromZone && GameManager::instance && GameManager::instance->zoneDamageController) {
        goal_ = Goal::BackToZone;
        Steer(GameManager::instance->zoneDamageController->transform().position(), 1);
        return;
    }

    // With no active throw point this falls through, and the Carried() test below keeps it from
    // going for a second fighter.
    if (Carried()) {
        if (engine::Transform* point = NearestThrowPoint()) {
            goal_ = Goal::CarryToThrowPoint;
            Steer(point->position(), 1);
            return;
        }
    }

    if (Controller* down = NearestOpponent(true); down && !Carried()) {
        goal_ = Goal::Grab;
        opponent_ = down;
        Steer(down->transform().position(), 1);
        return;
    }

    Controller* target = NearestOpponent(false);
    // Empty hands and a weapon closer than the fight: fetch it first (touching picks it up).
    if (!fighter->isMeleeWeaponEquipped) {
        // An opponent 3 away allows a weapon up to 4 away; with no opponent the limit is
        // weaponReach itself.
        const float fight =
            target ? math::Distance(Flat(at), Flat(target->transform().position())) : weaponReach;
        if (engine::GameObject* weapon = NearestWeapon(std::min(weaponReach, fight + 1.0f))) {
            goal_ = Goal::FetchWeapon;
            Steer(weapon->transform().position(), 1);
            return;
        }
    }
    if (!target) {
        goal_ = Goal::Wait;
        controls_.Hold({0, 0});
        return;
    }
    goal_ = Goal::Fight;
    opponent_ = target;
    const Vector3 there = target->transform().position();
    if (math::Distance(Flat(at), Flat(there)) > attackReach) {
        Steer(there, 1);
        return;
    }
    // In reach: a light push turns the fighter to face it without walking into it.
    Steer(there, 0.35f);
    if (attackIn_ <= 0) {
        controls_.Press(PadButton::X);
        // Assigned, not added, so time spent walking does not save up a burst of punches.
        attackIn_ = engine::Random::Range(minAttackInterval, maxAttackInterval);
    }
}

void Autopilot::Steer(const Vector3& towards, float push) {
    const Vector3 d = Flat(towards - fighter->transform().position());
    // Practically there: the stick is centred and heading_ keeps its last real direction.
    if (math::Magnitude(d) < 0.05f) {
        controls_.Hold({0, 0});
        return;
    }
    heading_ = math::Normalized(d);
    controls_.Hold(StickFor(d) * push);
}
