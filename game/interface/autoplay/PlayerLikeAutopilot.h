#pragma once
// Plays the player's fighter the way a person at the screen does, for measuring how fair the
// levels are: it knows only what the camera shows, reacts late, steers a little off and picks
// its fights. Like the match's plain autopilot (Autopilot.h) it only holds the controller's
// left stick and presses the controller's buttons, through a scripted input source of its own,
// so everything it does takes the path a player's presses take.
//
// What it sees: fighters, weapons and traps inside the main camera's view; a fighter or weapon
// counts only when a ray from the camera reaches it without meeting a wall or prop (fighters do
// not hide each other). A fighter that leaves the view is remembered for a moment where it was
// last seen.
//
// How it plays: every look at the screen is kept, and each decision reads the look taken one
// reaction time ago (about a third of a second; shorter for a skilled player), so a fighter that
// steps into view is answered only after that delay. Its aim wanders by a few degrees. In order:
//   - outside the safe circle, or near its edge: back towards the centre;
//   - knocked down twice at the same spot lately: away from that spot;
//   - carrying a fighter: to the nearest throw point;
//   - two or more opponents closing in (one, for a player that backs out once hurt, while
//     others are about): away from them;
//   - a knocked-down opponent in sight: walk into it (grabs it);
//   - standing by a trap it minds (a skilled player): off it;
//   - empty hands and a weapon in sight nearer than the fight: fetch it;
//   - a fight worth taking (near, weak, busy with someone else, not on a trap; the better the
//     player, the more these weigh): go for it, punch in reach;
//   - nothing in sight: walk about inside the circle, which turns the camera round; nobody in
//     sight for a while: rim to rim across it, so the view sweeps all of it.
// On every walk it steers round the traps it has noticed ahead and round the spots it was
// knocked down at, and a walk that gets no nearer (a wall in between) turns along the obstacle.
// Its draws come from the engine's random generator: the same seed plays the same match.
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "game/fighters/Controller.h"
#include "game/interface/autoplay/PilotControls.h"
#include "game/shared/GameOptions.h"

class PlayerLikeAutopilot : public engine::Behaviour {
public:
    static inline engine::Ref<PlayerLikeAutopilot> instance;

    // How a player of one skill plays.
    struct Profile {
        float reactionMin = 0.28f, reactionMax = 0.36f;  // seconds from seeing to answering
        float aimError = 12;                             // degrees the stick may be off
        float attackReach = 1.2f;  // centre to centre it punches from (1.2 reaches one standing)
        float attackMin = 0.3f, attackMax = 0.6f;  // seconds between two punches
        float sharpness = 0.5f;                    // 0: the nearest fight; 1: the best one, always
        float crowdRadius = 4.5f;                  // two opponents standing this near: move away
        float trapNotice = 0.7f;                   // chance that a trap in sight is taken note of
        float trapLookahead = 4.5f;                // metres ahead it steers round traps
        float memory = 2;                          // seconds a fighter out of sight is remembered
        float zoneMargin = 0.85f;    // share of the circle's radius it keeps inside (1: the edge)
        float weaponReach = 7;       // a weapon in sight farther than this is left
        float grabReach = 1e9f;      // a knocked-down opponent farther than this goes unnoticed
        float exploreSpread = 0.5f;  // share of the circle's radius it wanders about in
        // Traps once noticed stay in mind where they were (all but the rollers, which move),
        // and it keeps this many metres off them also while fighting, and does not go after an
        // opponent standing on one (0: only steers round those ahead on a walk).
        bool rememberTraps = false;
        float trapBerth = 0;
        float retreatHealth = 0;  // health below which one opponent closing in is one too many
    };
    static Profile ProfileFor(AutoplaySkill skill);

    enum class Goal {
        Wait,
        BackToZone,
        LeaveSpot,
        CarryToThrowPoint,
        Flee,
        Grab,
        FetchWeapon,
        Fight,
        Explore,
        Unstick,
        OffTrap
    };

    engine::Ref<Controller> fighter;
    std::vector<engine::Ref<engine::Transform>> throwPoints;
    Profile profile = ProfileFor(AutoplaySkill::Casual);
    // What the camera's rays stop at besides fighters (the scene leaves out limbs and senses).
    uint32_t sightMask = engine::Layers::DefaultRaycastLayers;
    float lookInterval = 0.05f;  // seconds between two looks at the screen
    float thinkInterval = 0.1f;  // seconds between two decisions
    float stuckTime = 1.2f;      // pushing this long without getting anywhere means stuck
    // Walking this long without getting nearer to where it goes (sliding along a wall between
    // it and a fighter lying behind it) sends it along the wall for a while.
    float noProgressTime = 3;
    // Nobody in sight this long: it looks farther afield, out to the circle's edge (a bot
    // lying flat by the edge, behind the props, ends the match only once someone finds it).
    float searchAfter = 12;

    Goal goal() const { return goal_; }
    Controller* opponent() const { return opponent_.get(); }
    engine::Vector2 stick() const { return controls_.stick(); }
    // True when the fighter was in the camera's view and not behind a wall at the last look.
    bool SeesNow(const Controller& c) const;
    // The places it was knocked down at, oldest first.
    const std::vector<engine::Vector3>& knockDownSpots() const { return knockDowns_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct SeenFighter {
        engine::Ref<Controller> who;
        engine::Vector3 at{0, 0, 0};
        bool down = false;  // knocked down
        bool held = false;  // carried by someone
        float health = 100;
        double seenAt = 0;  // when it was last in sight
    };
    struct SeenThing {
        engine::Vector3 at{0, 0, 0};
        float radius = 0;
        engine::GameObject* what = nullptr;  // only compared, never followed
    };
    struct Look {
        double time = 0;
        std::vector<SeenFighter> fighters;  // in sight at this look, or remembered
        std::vector<SeenThing> weapons;
        std::vector<SeenThing> traps;
    };

    // A transcript line when what it does changes ("fights Robby", "flees").
    void SayWhatItDoes();
    void LookAtScreen();
    const Look* Recalled(double delay) const;
    void Think();
    bool ControlsShown() const;
    bool Helpless() const;
    Controller* Carried() const;
    bool Visible(const engine::Vector3& point, const engine::render::Bounds& box, int layer,
                 const Controller* who) const;
    engine::Transform* NearestThrowPoint() const;
    const SeenFighter* ChooseFight(const Look& look);
    // The trap of `look` that `at` stands within `margin` of its reach, if any.
    const SeenThing* TrapNear(const engine::Vector3& at, const Look& look, float margin) const;
    bool StepOffTrap(const engine::Vector3& at, const Look& look);
    bool NearSpotOfKnockDowns(const engine::Vector3& at, engine::Vector3& spot) const;
    void Steer(const engine::Vector3& towards, float push, const Look* look);
    engine::Vector3 AroundObstacles(const engine::Vector3& from, engine::Vector3 d, const Look* look) const;
    // Ground under the next steps along `d` (no edge of the island there).
    bool GroundAhead(const engine::Vector3& from, const engine::Vector3& d) const;
    void WatchForStuck(float dt);
    void WatchProgress(const engine::Vector3& towards, float distance);
    engine::Vector3 ZoneCentre() const;
    float ZoneRadius() const;

    PilotControls controls_;
    std::deque<Look> looks_;
    std::vector<SeenFighter> remembered_;
    std::vector<engine::Vector3> knockDowns_;
    std::vector<double> knockDownTimes_;
    std::map<const engine::GameObject*, bool> noticedTraps_;  // looked up only, never walked
    std::vector<SeenThing> knownTraps_;  // in the order first seen (walked: never by address)
    Goal goal_ = Goal::Wait;
    engine::Ref<Controller> opponent_;
    float lookIn_ = 0, thinkIn_ = 0, attackIn_ = 0;
    float aimIn_ = 0, aimAngle_ = 0;
    float holdGoalFor_ = 0;  // a flight or a walk away runs this long before the next choice
    Goal heldGoal_ = Goal::Wait;
    engine::Vector3 heldDirection_{0, 0, 0};
    float stuckFor_ = 0, unstickFor_ = 0;
    engine::Vector3 unstickDirection_{0, 0, 0};
    engine::Vector3 progressTarget_{0, 0, 0};
    float nearestYet_ = 0, noProgressFor_ = 0;
    int detours_ = 0;  // in a row without getting nearer: each one goes farther along
    engine::Vector3 lastPosition_{0, 0, 0};
    engine::Vector3 heading_{0, 0, 1};
    std::optional<engine::Vector3> explorePoint_;
    float exploreFor_ = 0;
    double sawSomeoneAt_ = 0;
    float searchAngle_ = 0;
    double blowAt_ = 0;  // when it or one in sight last lost health
    float myHealth_ = 0;
    std::map<const Controller*, float> healthSeen_;          // looked up only, never walked
    bool mindTraps_ = false;                                 // keeping off traps at this decision
    float lowestStand_ = std::numeric_limits<float>::max();  // the lowest it has stood: the floor
    bool wasDown_ = false;
    std::string said_;
    int misses_ = 0;  // punches at the present opponent since its health last dropped
    float lastTargetHealth_ = 0;
};
