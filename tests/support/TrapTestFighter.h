#pragma once
// A plain capsule fighter for the hazard tests: it reacts to traps the way the bots do (the
// bots' trap reactions push the body; the fighter base alone only makes it non-kinematic),
// so a test can measure each trap's launch from the body's velocity.
#include <string>

#include "engine/core/Math.h"
#include "game/fighters/Controller.h"

namespace engine {
class World;
}

namespace testing_support {

class TrapTestFighter : public Controller {
public:
    // Thrown out of the match already: the shark may take it.
    bool eliminated = false;
    int rodHits = 0, punches = 0, bounces = 0;

    bool SharkHasToSpawn() override { return eliminated; }
    void SharkElimination(engine::Transform* mouth) override;
    void RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection) override;
    void PunchFromGroundHit(int angle, float springForce) override;
    void RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                         float bounceForce) override;
};

// A fighter standing (capsule centre 0.7 above its feet) at `feet`; tagged `tag`.
TrapTestFighter* MakeTrapTestFighter(engine::World& world, const engine::Vector3& feet,
                                     const std::string& tag = "AnimalBot");
// A static floor whose top is at height 0.
engine::GameObject* MakeFloor(engine::World& world, float size = 40);

}  // namespace testing_support
