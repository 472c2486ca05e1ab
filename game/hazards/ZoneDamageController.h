#pragma once
// The shrinking safe circle of the arena: a trigger volume whose scale drops step by step.
// A fighter that leaves it takes zone damage and is watched for death; coming back in
// stops both. The final circle holds a while, then closes on until nobody is safe, so that a
// match nothing else ends (a fighter floored for good beside a trap, two that never meet) ends.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class ZoneDamageController : public engine::Behaviour {
public:
    std::shared_ptr<const InteractableTags> tagToInteractWith;
    float damagePerSecond = 10;
    float damageDelay = 1;
    float lastDamageTime = 0;
    float timeAfterCircleStartShrinking = 0;
    float timeBetweenEachShrink = 0;
    float zoneShrinkAmount = 0;
    float zoneScale = 0;
    engine::Ref<engine::Transform> throwPointParent;

    // The size below which the circle stops shrinking (either horizontal axis)...
    static constexpr float minimumScale = 8;
    // ...for this long; then it shrinks on at the same pace until it is closed.
    float finalCircleHold = 60;
    // The size at which the circle counts as closed: from then on everyone in play is outside.
    static constexpr float closedScale = 1;
    bool closed = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Shrinking();
    engine::Routine WatchForMissedExits();
    // Zone damage and the dead watch start, once.
    void LeftZone(Controller& fighter);

    engine::RoutineHandle shrinking_, watching_;
};
