#include "game/interface/autoplay/PlayerLikeAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/Weapon.h"
#include "game/hazards/Bouncer.h"
#include "game/hazards/PunchingFromGround.h"
#include "game/hazards/PunchingRoller.h"
#include "game/hazards/Spinner.h"
#include "game/hazards/SpringTrap.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/autoplay/Autopilot.h"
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

float FlatDistance(const Vector3& a, const Vector3& b) {
    return math::Distance(Flat(a), Flat(b));
}

bool InPlay(const Controller& c) {
    return Autopilot::InPlay(c);
}

bool KnockedDown(const Controller& c) {
    if (auto* p = dynamic_cast<const PlayerController*>(&c); p && p->isKnockDown) return true;
    // A bot a trap has flattened lies there for good, even once its health has come back.
    if (c.IsKnockedDownBot()) return true;
    return c.healthSystem && c.healthSystem->isNeutral;
}

Controller* FighterOf(const engine::Collider& collider) {
    if (auto* c = collider.GetComponent<Controller>()) return c;
    if (auto* body = collider.attachedRigidbody()) return body->GetComponent<Controller>();
    return collider.GetComponentInParent<Controller>();
}

// How long a spot where it was knocked down stays in mind, and how near two such spots are
// to count as the same.
constexpr double kSpotMemory = 45;
constexpr float kSpotRadius = 3;

}  // namespace

PlayerLikeAutopilot::Profile PlayerLikeAutopilot::ProfileFor(AutoplaySkill skill) {
    Profile p;  // casual
    switch (skill) {
        case AutoplaySkill::Novice:
            // Late to see things, a wide hand, and busy with whoever is nearest: it punches now
            // and then rather than in a rhythm, walks over hatches it never noticed, stays in a
            // crowd, and seldom thinks of a weapon or of one lying down a few steps away.
            p.reactionMin = 0.4f;
            p.reactionMax = 0.5f;
            p.aimError = 28;
            p.attackReach = 1.4f;  // swings from too far as often as not
            p.attackMin = 0.8f;
            p.attackMax = 1.3f;
            p.sharpness = 0;
            p.crowdRadius = 0;
            p.trapNotice = 0.1f;
            p.trapLookahead = 2;
            p.memory = 0.7f;
            p.zoneMargin = 1;
            p.weaponReach = 2.5f;
            p.grabReach = 5;
            p.exploreSpread = 0.9f;
            break;
        case AutoplaySkill::Skilled:
            // Quick and exact, knows where every trap it has seen is and keeps off them, takes
            // on the weak and the busy, and backs out of a fight once hurt.
            p.reactionMin = 0.18f;
            p.reactionMax = 0.24f;
            p.aimError = 3;
            p.attackReach = 1.1f;
            p.attackMin = 0.2f;  // a steady rhythm on the button
            p.attackMax = 0.3f;
            p.sharpness = 1;
            p.crowdRadius = 6;
            p.trapNotice = 1;
            p.trapLookahead = 6;
            p.memory = 4;
            p.zoneMargin = 0.75f;
            p.weaponReach = 10;
            p.rememberTraps = true;
            p.trapBerth = 1;
            p.retreatHealth = 35;
            break;
        case AutoplaySkill::Bot:
        case AutoplaySkill::Casual:
            break;
    }
    return p;
}

void PlayerLikeAutopilot::Awake() {
    if (!instance) instance = this;
}

void PlayerLikeAutopilot::OnEnable() {
    controls_.Attach(world());
    lookIn_ = thinkIn_ = 0;
    stuckFor_ = unstickFor_ = 0;
}

void PlayerLikeAutopilot::OnDisable() {
    controls_.Hold({0, 0});
    goal_ = Goal::Wait;
}

void PlayerLikeAutopilot::OnDestroy() {
    controls_.Detach(world());
    if (instance.get() == this) instance = nullptr;
}

bool PlayerLikeAutopilot::ControlsShown() const {
    engine::ui::Joystick* stick = nullptr;
    if (GameManager* gm = GameManager::instance.get()) {
        // The tutorial's lessons are walked by the whole-game autoplay, not by this pilot.
        if (gm->tutorialHud) return false;
        if (gm->gameplayHud) stick = gm->gameplayHud->joystick.get();
    } else {
        stick = world().FindObjectOfType<engine::ui::Joystick>();
    }
    return stick && stick->isActiveAndEnabled();
}

bool PlayerLikeAutopilot::Helpless() const {
    if (!InPlay(*fighter) || !fighter->isActive || KnockedDown(*fighter)) return true;
    if (auto* p = dynamic_cast<const PlayerController*>(fighter.get()))
        return p->GrabbedByOthers || p->isRolledBack || p->isDead || p->isEliminated;
    return false;
}

Controller* PlayerLikeAutopilot::Carried() const {
    return Autopilot::CarriedBy(*fighter);
}

Vector3 PlayerLikeAutopilot::ZoneCentre() const {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->zoneDamageController)
        return gm->zoneDamageController->transform().position();
    return fighter ? fighter->transform().position() : Vector3{0, 0, 0};
}

float PlayerLikeAutopilot::ZoneRadius() const {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->zoneDamageController)
        return gm->zoneDamageController->zoneScale;
    return 0;  // no circle to keep to
}

// In the camera's view, and a ray from the camera gets there without meeting anything but
// fighters (which do not hide one another on a screen this close).
bool PlayerLikeAutopilot::Visible(const Vector3& point, const engine::render::Bounds& box, int layer,
                                  const Controller* who) const {
    engine::render::Camera* cam = engine::render::Camera::main();
    if (!cam) return false;
    float aspect = 16.0f / 9.0f;
    if (auto* ui = world().FindSystem<engine::ui::UiSystem>()) {
        const Vector2 size = ui->screenSize();
        if (size.x > 0 && size.y > 0) aspect = size.x / size.y;
    }
    if (!cam->IsVisible(box, layer, aspect)) return false;
    auto& physics = engine::PhysicsWorld::Of(const_cast<engine::World&>(world()));
    Vector3 from = cam->transform().position();
    for (int hop = 0; hop < 6; ++hop) {
        const Vector3 gap = point - from;
        const float length = math::Magnitude(gap);
        if (length < 0.3f) return true;
        const Vector3 dir = gap / length;
        engine::RaycastHit hit;
        // Stops short of the point: what is at it is the thing looked at.
        if (!physics.Raycast(from, dir, hit, length - 0.25f, sightMask)) return true;
        if (!hit.collider) return true;
        Controller* met = FighterOf(*hit.collider);
        if (!met) return false;  // a wall, a prop, the ground
        if (met == who) return true;
        from = hit.point + dir * 0.05f;
    }
    return true;
}

bool PlayerLikeAutopilot::SeesNow(const Controller& c) const {
    if (looks_.empty()) return false;
    for (const SeenFighter& f : looks_.back().fighters)
        if (f.who.get() == &c && f.seenAt == looks_.back().time) return true;
    return false;
}

void PlayerLikeAutopilot::LookAtScreen() {
    const double now = world().time();
    Look look;
    look.time = now;
    for (Controller* c : world().FindObjectsOfType<Controller>()) {
        if (c == fighter.get() || !InPlay(*c)) continue;
        const Vector3 at = c->transform().position();
        engine::render::Bounds box;
        box.Encapsulate(at + Vector3{-0.4f, -0.4f, -0.4f});
        box.Encapsulate(at + Vector3{0.4f, 1.0f, 0.4f});
        if (!Visible(at + Vector3{0, 0.3f, 0}, box, c->gameObject().layer(), c)) continue;
        SeenFighter f;
        f.who = c;
        f.at = at;
        f.down = KnockedDown(*c);
        f.held = static_cast<bool>(c->grabByOther);
        f.health = c->healthSystem ? c->healthSystem->currentHealth : 100;
        f.seenAt = now;
        look.fighters.push_back(f);
    }
    // Those out of sight a moment ago are still in mind where they were.
    std::vector<SeenFighter> kept;
    for (const SeenFighter& r : remembered_) {
        if (!r.who || !InPlay(*r.who) || now - r.seenAt > profile.memory) continue;
        const bool inSight = std::any_of(look.fighters.begin(), look.fighters.end(),
                                         [&](const SeenFighter& f) { return f.who.get() == r.who.get(); });
        if (!inSight) kept.push_back(r);
    }
    remembered_ = look.fighters;
    remembered_.insert(remembered_.end(), kept.begin(), kept.end());
    look.fighters.insert(look.fighters.end(), kept.begin(), kept.end());

    for (Weapon* w : world().FindObjectsOfType<Weapon>()) {
        if (w->isPickedUp()) continue;
        const Vector3 at = w->transform().position();
        if (FlatDistance(at, fighter->transform().position()) > profile.weaponReach) continue;
        engine::render::Bounds box;
        box.Encapsulate(at - Vector3{0.4f, 0.4f, 0.4f});
        box.Encapsulate(at + Vector3{0.4f, 0.4f, 0.4f});
        if (!Visible(at + Vector3{0, 0.2f, 0}, box, w->gameObject().layer(), nullptr)) continue;
        look.weapons.push_back({at, 0.4f, &w->gameObject()});
    }

    // Traps in view, as wide as they are drawn. Whether one is taken note of is drawn once.
    auto seeTrap = [&](engine::Behaviour& trap) {
        engine::render::Bounds box;
        // A glove hides under its hatch; one who minds the traps knows the whole hatch is
        // where it comes up.
        engine::GameObject* drawn = &trap.gameObject();
        if (profile.trapBerth > 0 && dynamic_cast<PunchingFromGround*>(&trap) && trap.transform().parent())
            drawn = &trap.transform().parent()->gameObject();
        for (auto* r : drawn->GetComponentsInChildren<engine::render::MeshRenderer>())
            box.Encapsulate(r->worldBounds());
        if (box.empty()) return;
        engine::render::Camera* cam = engine::render::Camera::main();
        if (!cam || !cam->IsVisible(box, trap.gameObject().layer(), 16.0f / 9.0f)) return;
        const engine::GameObject* key = &trap.gameObject();
        auto it = noticedTraps_.find(key);
        if (it == noticedTraps_.end())
            it = noticedTraps_.emplace(key, engine::Random::value() < profile.trapNotice).first;
        if (!it->second) return;
        const Vector3 e = box.extents();
        const SeenThing seen{box.center(), std::max(e.x, e.z) + 0.4f, &trap.gameObject()};
        if (profile.rememberTraps && !dynamic_cast<PunchingRoller*>(&trap)) {
            // Kept at its widest: a spinner's bar is seen at every angle in turn.
            auto known = std::find_if(knownTraps_.begin(), knownTraps_.end(),
                                      [&](const SeenThing& t) { return t.what == key; });
            if (known == knownTraps_.end())
                knownTraps_.push_back(seen);
            else
                known->radius = std::max(known->radius, seen.radius);
            return;
        }
        look.traps.push_back(seen);
    };
    for (auto* t : world().FindObjectsOfType<SpringTrap>()) seeTrap(*t);
    for (auto* t : world().FindObjectsOfType<PunchingFromGround>()) seeTrap(*t);
    for (auto* t : world().FindObjectsOfType<PunchingRoller>()) seeTrap(*t);
    for (auto* t : world().FindObjectsOfType<Bouncer>()) seeTrap(*t);
    for (auto* t : world().FindObjectsOfType<Spinner>()) seeTrap(*t);
    look.traps.insert(look.traps.end(), knownTraps_.begin(), knownTraps_.end());

    looks_.push_back(std::move(look));
    // A second of looks is more than any reaction needs.
    while (!looks_.empty() && now - looks_.front().time > 1.0) looks_.pop_front();
}

const PlayerLikeAutopilot::Look* PlayerLikeAutopilot::Recalled(double delay) const {
    const double when = world().time() - delay;
    const Look* best = nullptr;
    for (const Look& l : looks_)
        if (l.time <= when + 1e-6) best = &l;
    return best;
}

void PlayerLikeAutopilot::Update() {
    const float dt = world().deltaTime();
    if (dt <= 0) return;  // paused
    if (!fighter && GameManager::instance && GameManager::instance->playerController)
        fighter = GameManager::instance->playerController.get();
    if (!fighter) return;
    attackIn_ -= dt;
    thinkIn_ -= dt;
    lookIn_ -= dt;
    aimIn_ -= dt;
    holdGoalFor_ -= dt;
    exploreFor_ -= dt;
    WatchForStuck(dt);
    if (lookIn_ <= 0) {
        lookIn_ = lookInterval;
        LookAtScreen();
    }
    if (thinkIn_ > 0) return;
    thinkIn_ = thinkInterval;
    Think();
    SayWhatItDoes();
}

void PlayerLikeAutopilot::SayWhatItDoes() {
    static const char* const names[] = {"waits",
                                        "back to the zone",
                                        "leaves the spot",
                                        "carries to a throw point",
                                        "flees",
                                        "grabs",
                                        "fetches a weapon",
                                        "fights",
                                        "explores",
                                        "unsticks",
                                        "steps off a trap"};
    std::string what = names[static_cast<int>(goal_)];
    if (opponent_) what += " " + opponent_->name();
    if (what == said_) return;
    said_ = what;
    engine::Transcript::Say("pilot", what);
}

void PlayerLikeAutopilot::WatchForStuck(float dt) {
    const Vector3 at = fighter->transform().position();
    if (unstickFor_ > 0) {
        unstickFor_ -= dt;
        lastPosition_ = at;
        return;
    }
    const bool pushing = std::fabs(controls_.stick().x) >= 0.5f || std::fabs(controls_.stick().y) >= 0.5f;
    if (!pushing || FlatDistance(at, lastPosition_) > 1.0f * dt)
        stuckFor_ = 0;
    else
        stuckFor_ += dt;
    lastPosition_ = at;
}

void PlayerLikeAutopilot::WatchProgress(const Vector3& towards, float distance) {
    switch (goal_) {
        case Goal::BackToZone:
        case Goal::CarryToThrowPoint:
        case Goal::Grab:
        case Goal::FetchWeapon:
        case Goal::Fight:
        case Goal::Explore:
            break;
        default:
            return;  // walks away from something, or already round an obstacle
    }
    if (distance < 1.5f || FlatDistance(towards, progressTarget_) > 1.5f) {
        // Somewhere else now, or there: a fresh count.
        progressTarget_ = towards;
        nearestYet_ = distance;
        noProgressFor_ = 0;
        if (distance < 1.5f) detours_ = 0;
        return;
    }
    if (distance < nearestYet_ - 0.5f) {
        nearestYet_ = distance;
        noProgressFor_ = 0;
        detours_ = 0;
        return;
    }
    noProgressFor_ += thinkInterval;
}

bool PlayerLikeAutopilot::NearSpotOfKnockDowns(const Vector3& at, Vector3& spot) const {
    const double now = world().time();
    for (size_t i = 0; i < knockDowns_.size(); ++i) {
        if (now - knockDownTimes_[i] > kSpotMemory) continue;
        int near = 0;
        for (size_t j = 0; j < knockDowns_.size(); ++j)
            if (now - knockDownTimes_[j] <= kSpotMemory &&
                FlatDistance(knockDowns_[i], knockDowns_[j]) < kSpotRadius)
                ++near;
        if (near >= 2 && FlatDistance(at, knockDowns_[i]) < kSpotRadius) {
            spot = knockDowns_[i];
            return true;
        }
    }
    return false;
}

engine::Transform* PlayerLikeAutopilot::NearestThrowPoint() const {
    return Autopilot::NearestThrowPointTo(*fighter, throwPoints);
}

// Near, weaker and busy with someone else make a fight worth taking; a crowd round it does not.
// How much those weigh against plain nearness is the player's sharpness.
const PlayerLikeAutopilot::SeenFighter* PlayerLikeAutopilot::ChooseFight(const Look& look) {
    const Vector3 at = fighter->transform().position();
    const float myHealth = fighter->healthSystem ? fighter->healthSystem->currentHealth : 100;
    const SeenFighter* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const SeenFighter& f : look.fighters) {
        if (!f.who || f.down || f.held) continue;
        int around = 0;
        float nearestOther = std::numeric_limits<float>::max();
        for (const SeenFighter& g : look.fighters) {
            if (&g == &f || g.down || g.held) continue;
            const float d = FlatDistance(f.at, g.at);
            if (d < 3) ++around;
            nearestOther = std::min(nearestOther, d);
        }
        const bool busy = nearestOther < 1.6f;
        float score = FlatDistance(at, f.at);
        score += profile.sharpness *
                 ((f.health - myHealth) / 25.0f + 1.5f * std::max(0, around - 1) - (busy ? 2.0f : 0.0f));
        if (f.who.get() == opponent_.get()) score -= 1.5f;  // no dithering between two
        // One standing on a trap is left to the trap.
        if (mindTraps_ && TrapNear(f.at, look, profile.trapBerth)) score += 3 * profile.sharpness;
        if (score < bestScore) {
            bestScore = score;
            best = &f;
        }
    }
    return best;
}

const PlayerLikeAutopilot::SeenThing* PlayerLikeAutopilot::TrapNear(const Vector3& at, const Look& look,
                                                                    float margin) const {
    for (const SeenThing& t : look.traps)
        if (FlatDistance(at, t.at) < t.radius + margin) return &t;
    return nullptr;
}

bool PlayerLikeAutopilot::StepOffTrap(const Vector3& at, const Look& look) {
    if (profile.trapBerth <= 0) return false;
    const SeenThing* trap = TrapNear(at, look, profile.trapBerth);
    if (!trap) return false;
    goal_ = Goal::OffTrap;
    Vector3 away = Flat(at - trap->at);
    if (math::Magnitude(away) < 0.1f) away = Flat(ZoneCentre() - at);
    if (math::Magnitude(away) < 0.1f) away = heading_;
    Steer(at + math::Normalized(away) * 2.0f, 1, nullptr);
    return true;
}

void PlayerLikeAutopilot::Think() {
    const Vector3 at = fighter->transform().position();
    const bool helpless = Helpless();
    const bool down = KnockedDown(*fighter);
    if (down && !wasDown_) {
        knockDowns_.push_back(at);
        knockDownTimes_.push_back(world().time());
    }
    wasDown_ = down;
    Controller* previous = opponent_.get();
    opponent_ = nullptr;
    if (auto* p = dynamic_cast<const PlayerController*>(fighter.get()); p && p->isGrounded && !helpless)
        lowestStand_ = std::min(lowestStand_, at.y);
    if (helpless || !ControlsShown()) {
        goal_ = Goal::Wait;
        holdGoalFor_ = 0;
        sawSomeoneAt_ = blowAt_ = world().time();  // these clocks run only while it can walk
        controls_.Hold({0, 0});
        return;
    }
    const float delay = engine::Random::Range(profile.reactionMin, profile.reactionMax);
    const Look* look = Recalled(delay);
    if (look && std::any_of(look->fighters.begin(), look->fighters.end(),
                            [&](const SeenFighter& f) { return f.seenAt == look->time; }))
        sawSomeoneAt_ = world().time();
    const bool searching = world().time() - sawSomeoneAt_ > searchAfter;
    if (aimIn_ <= 0) {
        aimIn_ = engine::Random::Range(0.4f, 0.9f);
        aimAngle_ = engine::Random::Range(-profile.aimError, profile.aimError);
    }

    if (unstickFor_ > 0) {
        goal_ = Goal::Unstick;
        Steer(at + unstickDirection_, 1, nullptr);
        return;
    }
    if (noProgressFor_ >= noProgressTime) {
        // Along the wall, the same way as last time and farther, the other way after three.
        noProgressFor_ = 0;
        nearestYet_ = std::numeric_limits<float>::max();
        const Vector3 side = math::Normalized(glm::cross(math::Up(), Flat(progressTarget_ - at)));
        unstickDirection_ = side * ((detours_ / 3) % 2 == 0 ? 2.0f : -2.0f);
        unstickFor_ = 1.0f + 0.8f * static_cast<float>(detours_ % 3);
        ++detours_;
        goal_ = Goal::Unstick;
        Steer(at + unstickDirection_, 1, nullptr);
        return;
    }
    if (stuckFor_ >= stuckTime) {
        stuckFor_ = 0;
        controls_.Press(PadButton::A);
        const Vector3 side = math::Normalized(glm::cross(math::Up(), heading_));
        unstickDirection_ = side * (engine::Random::Range(0, 2) == 0 ? 2.0f : -2.0f);
        unstickFor_ = 0.6f;
        goal_ = Goal::Unstick;
        Steer(at + unstickDirection_, 1, nullptr);
        return;
    }

    const Vector3 centre = ZoneCentre();
    const float radius = ZoneRadius();
    Controller* carried = Carried();
    engine::Transform* point = carried ? NearestThrowPoint() : nullptr;
    // Carrying someone, the circle's edge is where it is going: only being well out of the
    // circle, far from the throw point, turns it back.
    const bool carrying = point && (!fighter->isOutFromZone || FlatDistance(at, point->position()) < 5);
    if (!carrying) {
        // One lying just past the ring is worth a dash out for: a bot a trap flattened there
        // stays until someone throws it, and with nobody going for it the match would not end.
        const float myHealth = fighter->healthSystem ? fighter->healthSystem->currentHealth : 100;
        bool downNearEdge = false;
        if (look && radius > 0 && myHealth > 50)
            for (const SeenFighter& f : look->fighters)
                if (f.who && f.down && !f.held && FlatDistance(f.at, centre) < radius + 2.5f)
                    downNearEdge = true;
        bool back = fighter->isOutFromZone && !downNearEdge;
        if (!back && !searching && !fighter->isOutFromZone && radius > 0 && profile.zoneMargin < 1 &&
            FlatDistance(at, centre) > radius * profile.zoneMargin) {
            // Near the edge with nobody to go for: a step back in. An opponent in sight inside the
            // circle is gone for wherever it stands (turning back at the margin each time, it
            // never got to one standing by the edge).
            back = !downNearEdge;
            if (look)
                for (const SeenFighter& f : look->fighters)
                    if (f.who && !f.held && FlatDistance(f.at, centre) < radius) back = false;
        }
        if (back) {
            goal_ = Goal::BackToZone;
            Steer(centre, 1, look);
            return;
        }
    }
    if (holdGoalFor_ > 0 && !carried) {
        goal_ = heldGoal_;
        Steer(at + heldDirection_ * 3.0f, 1, look);
        return;
    }
    // Away from the centre's side of a spot, so the walk does not cross the circle's edge.
    auto awayFrom = [&](const Vector3& from) {
        Vector3 d = math::Normalized(Flat(at - from));
        if (radius > 0) d = math::Normalized(d + math::Normalized(Flat(centre - at)) * 0.6f);
        return d;
    };
    if (Vector3 spot; !carried && NearSpotOfKnockDowns(at, spot)) {
        heldGoal_ = goal_ = Goal::LeaveSpot;
        heldDirection_ = awayFrom(spot);
        if (math::Magnitude(heldDirection_) < 0.1f) heldDirection_ = math::Normalized(Flat(centre - at));
        holdGoalFor_ = 1.5f;
        Steer(at + heldDirection_ * 3.0f, 1, look);
        return;
    }
    if (point) {
        goal_ = Goal::CarryToThrowPoint;
        Steer(point->position(), 1, look);
        return;
    }
    if (!look) {
        goal_ = Goal::Wait;
        controls_.Hold({0, 0});
        return;
    }

    // Two or more closing in: get out from between them. Closing in is coming nearer, or
    // standing right there; two bots busy with each other a few steps off are not.
    const Look* before = Recalled(delay + 0.4);
    Vector3 push{0, 0, 0};
    int closing = 0;
    for (const SeenFighter& f : look->fighters) {
        if (!f.who || f.down || f.held) continue;
        const float d = FlatDistance(at, f.at);
        if (d > profile.crowdRadius) continue;
        bool coming = d < 2.0f;
        if (before && before != look)
            for (const SeenFighter& g : before->fighters)
                if (g.who.get() == f.who.get() && FlatDistance(at, g.at) - d > 0.3f) coming = true;
        if (!coming) continue;
        ++closing;
        push += math::Normalized(Flat(at - f.at)) / std::max(d, 0.5f);
    }
    // Hurt, it backs out of a fight with one too while others are about to take that one on
    // (its health comes back only after a knock-down: alone with the last one, it fights).
    const float health = fighter->healthSystem ? fighter->healthSystem->currentHealth : 100;
    const auto others = std::count_if(look->fighters.begin(), look->fighters.end(),
                                      [](const SeenFighter& f) { return f.who && !f.down && !f.held; });
    const int crowd = health < profile.retreatHealth && others >= 2 ? 1 : 2;
    if (closing >= crowd && math::Magnitude(push) > 1e-3f) {
        heldGoal_ = goal_ = Goal::Flee;
        heldDirection_ = math::Normalized(push);
        if (radius > 0) {
            // Not out of the circle: towards its edge only sideways.
            const Vector3 outward = math::Normalized(Flat(at - centre));
            if (FlatDistance(at, centre) > radius * 0.6f)
                heldDirection_ -= outward * std::max(0.0f, glm::dot(heldDirection_, outward));
            heldDirection_ = math::Normalized(heldDirection_ - outward * 0.5f);
        }
        holdGoalFor_ = engine::Random::Range(1.0f, 1.8f);
        Steer(at + heldDirection_ * 3.0f, 1, look);
        return;
    }

    // One lying down farther off goes unnoticed in a fight, not when nothing else is going on.
    const bool standing = std::any_of(look->fighters.begin(), look->fighters.end(),
                                      [](const SeenFighter& f) { return f.who && !f.down && !f.held; });
    const float grabReach = standing ? profile.grabReach : std::numeric_limits<float>::max();
    const SeenFighter* downed = nullptr;
    for (const SeenFighter& f : look->fighters)
        if (f.who && f.down && !f.held && FlatDistance(at, f.at) < grabReach &&
            (!downed || FlatDistance(at, f.at) < FlatDistance(at, downed->at)))
            downed = &f;
    if (downed) {
        goal_ = Goal::Grab;
        opponent_ = downed->who.get();
        Steer(downed->at, 1, look);
        return;
    }

    // Lying down on a hatch or not, one to throw out is worth the risk; a fight is not. Long
    // alone, it goes looking right up to the traps too: the last one may lie next to one.
    // So too when no blow has been struck for a while: the last one left may stand by a trap.
    const float myHealth = fighter->healthSystem ? fighter->healthSystem->currentHealth : 100;
    bool blow = myHealth < myHealth_;
    myHealth_ = myHealth;
    for (const SeenFighter& f : look->fighters) {
        if (!f.who || f.seenAt != look->time) continue;
        auto [was, added] = healthSeen_.try_emplace(f.who.get(), f.health);
        if (!added && f.health < was->second) blow = true;
        was->second = f.health;
    }
    if (blow) blowAt_ = world().time();
    const bool longAlone = world().time() - sawSomeoneAt_ > 2.5 * searchAfter;
    mindTraps_ = profile.trapBerth > 0 && !longAlone && world().time() - blowAt_ < searchAfter;
    if (mindTraps_ && StepOffTrap(at, *look)) return;
    const SeenFighter* target = ChooseFight(*look);
    const float fight = target ? FlatDistance(at, target->at) : profile.weaponReach;
    if (!fighter->isMeleeWeaponEquipped) {
        const SeenThing* weapon = nullptr;
        for (const SeenThing& w : look->weapons)
            if (FlatDistance(at, w.at) < std::min(profile.weaponReach, fight + 1.0f) &&
                (!weapon || FlatDistance(at, w.at) < FlatDistance(at, weapon->at)))
                weapon = &w;
        if (weapon) {
            goal_ = Goal::FetchWeapon;
            Steer(weapon->at, 1, look);
            return;
        }
    }
    // A sharp player does not walk into a fight it is bound to lose.
    const bool hopeless = target && profile.sharpness >= 0.5f && myHealth < 35 && target->health > 60 &&
                          !fighter->isMeleeWeaponEquipped && fight > profile.attackReach;
    if (target && !hopeless) {
        goal_ = Goal::Fight;
        opponent_ = target->who.get();
        if (opponent_.get() != previous) {
            attackIn_ = std::max(attackIn_, 0.0f);
            misses_ = 0;
        }
        // Punches that take nothing off it: too far after all, a step nearer.
        if (target->health < lastTargetHealth_) misses_ = 0;
        lastTargetHealth_ = target->health;
        if (fight > profile.attackReach) {
            Steer(target->at, 1, look);
            return;
        }
        Steer(target->at, misses_ >= 3 && fight > 0.8f ? 0.7f : 0.35f, nullptr);
        if (attackIn_ <= 0) {
            controls_.Press(PadButton::X);
            ++misses_;
            attackIn_ = engine::Random::Range(profile.attackMin, profile.attackMax);
        }
        return;
    }

    // Nothing worth taking on in sight: walk about inside the circle, looking round.
    goal_ = Goal::Explore;
    if (searching && radius > 0 &&
        (!explorePoint_ || exploreFor_ <= 0 || FlatDistance(at, *explorePoint_) < 1.5f)) {
        // Across the circle from one point of its rim to another a good way round, so the
        // view sweeps every part of it in turn.
        // The circle may reach past the island's shore: the rim is where the ground ends.
        searchAngle_ += 137.5f;
        const Vector3 out = math::AngleAxis(searchAngle_, math::Up()) * Vector3{0, 0, 1};
        float reach = radius * 0.85f;
        auto& physics = engine::PhysicsWorld::Of(world());
        for (engine::RaycastHit hit; reach > 2; reach *= 0.85f) {
            const Vector3 probe{centre.x + out.x * reach, at.y + 1.5f, centre.z + out.z * reach};
            if (physics.Raycast(probe, {0, -1, 0}, hit, 4.0f, sightMask)) break;
        }
        explorePoint_ = Vector3{centre.x + out.x * reach, at.y, centre.z + out.z * reach};
        exploreFor_ = 8;
    }
    if (!explorePoint_ || exploreFor_ <= 0 || FlatDistance(at, *explorePoint_) < 1.5f) {
        const float r = radius > 0 ? radius * profile.exploreSpread : 6.0f;
        const Vector3 c = radius > 0 ? centre : at;
        // Not back to where it keeps being knocked down.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const Vector2 p = engine::Random::insideUnitCircle();
            explorePoint_ = Vector3{c.x + p.x * r, at.y, c.z + p.y * r};
            if (Vector3 spot; !NearSpotOfKnockDowns(*explorePoint_, spot)) break;
        }
        exploreFor_ = engine::Random::Range(3.0f, 5.0f);
    }
    Steer(*explorePoint_, hopeless ? 1.0f : 0.8f, look);
}

Vector3 PlayerLikeAutopilot::AroundObstacles(const Vector3& from, Vector3 d, const Look* look) const {
    if (!look) return d;
    std::vector<std::pair<Vector3, float>> obstacles;
    for (const SeenThing& t : look->traps) obstacles.emplace_back(t.at, t.radius);
    const double now = world().time();
    for (size_t i = 0; i < knockDowns_.size(); ++i)
        if (now - knockDownTimes_[i] <= kSpotMemory) obstacles.emplace_back(knockDowns_[i], 1.2f);
    Vector3 steer = d;
    for (const auto& [centre, r] : obstacles) {
        const Vector3 rel = Flat(centre - from);
        const float reach = profile.trapLookahead + r;
        const float ahead = glm::dot(rel, d);
        const float distance = math::Magnitude(rel);
        if (distance < r) {  // standing in it: straight out
            steer += distance > 1e-3f ? -rel / distance * 2.0f : Vector3{0, 0, 0};
            continue;
        }
        if (ahead < 0 || ahead > reach) continue;
        const Vector3 across = rel - d * ahead;
        const float off = math::Magnitude(across);
        if (off > r + 0.5f) continue;
        Vector3 side = off > 1e-3f ? -across / off : math::Normalized(glm::cross(math::Up(), d));
        steer += side * ((r + 0.5f - off) / (r + 0.5f)) * (1.0f - ahead / reach) * 2.0f;
    }
    const float m = math::Magnitude(Flat(steer));
    return m > 1e-3f ? Flat(steer) / m : d;
}

bool PlayerLikeAutopilot::GroundAhead(const Vector3& from, const Vector3& d) const {
    auto& physics = engine::PhysicsWorld::Of(const_cast<engine::World&>(world()));
    // Up on a rock or a ledge, the floor it came up from is ground too: a jump down, not water.
    const float drop = from.y - lowestStand_;
    for (float ahead : {1.2f, 2.4f}) {
        engine::RaycastHit hit;
        const Vector3 probe = from + d * ahead + Vector3{0, 1.5f, 0};
        if (physics.Raycast(probe, {0, -1, 0}, hit, 4.0f, sightMask)) continue;
        if (drop > 1 && physics.Raycast(probe, {0, -1, 0}, hit, drop + 3.0f, sightMask) &&
            hit.point.y > lowestStand_ - 1.5f)
            continue;
        return false;
    }
    return true;
}

void PlayerLikeAutopilot::Steer(const Vector3& towards, float push, const Look* look) {
    const Vector3 from = fighter->transform().position();
    Vector3 d = Flat(towards - from);
    const float distance = math::Magnitude(d);
    if (distance < 0.05f) {
        controls_.Hold({0, 0});
        return;
    }
    d /= distance;
    WatchProgress(towards, distance);
    // Right next to the thing it walks to, it walks straight at it.
    if (distance > 1.5f) d = AroundObstacles(from, d, look);
    // The hand is not exact, less so on a long walk than when lining up a punch.
    const float error = distance > 2.0f ? aimAngle_ : aimAngle_ * 0.3f;
    d = math::AngleAxis(error, math::Up()) * d;
    // Nobody walks into the water on purpose, except to the throw point with someone to throw.
    if (push > 0.5f && goal_ != Goal::CarryToThrowPoint && !GroundAhead(from, d)) {
        bool found = false;
        for (float turn : {35.0f, -35.0f, 70.0f, -70.0f, 105.0f, -105.0f, 140.0f, -140.0f, 180.0f}) {
            const Vector3 t = math::AngleAxis(turn, math::Up()) * d;
            if (GroundAhead(from, t)) {
                d = t;
                found = true;
                break;
            }
        }
        if (!found) {
            controls_.Hold({0, 0});
            return;
        }
    }
    heading_ = d;
    controls_.Hold(Autopilot::StickFor(d) * push);
}
