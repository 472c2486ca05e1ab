#pragma once
// A bot's eyes: a box trigger volume on a child of the bot that keeps the fighters inside
// it, and, while the bot is searching, casts a ray from the eye point to each in turn to
// find one it can actually see. The volume's shape is the field of view; the ray only tests
// for walls and range.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/fighters/InteractableTags.h"

class Controller;
class AnimalAiController;

class LineOfSight : public engine::Behaviour {
public:
    bool active = true;
    uint32_t sightRayLayer = engine::Layers::DefaultRaycastLayers;
    float DelayBetweenRayCast = 0.5f;
    std::shared_ptr<const InteractableTags> TagToDetect;
    std::vector<engine::Ref<Controller>> inRangePlayers;
    engine::Ref<engine::BoxCollider> collider;
    engine::Ref<AnimalAiController> animalAiController;
    engine::Ref<engine::Transform> eyePosition;
    float distanceToRaycast = 30;
    engine::Vector3 direction{0, 0, 0};
    engine::RaycastHit hit;
    engine::RoutineHandle checkIsKidInSightRoutine;

    void ResetLineOfSight();
    void EnableLineOfSight();
    bool CanSeeSpecificKid(const engine::Transform& playerTransform);
    engine::Routine CheckIsKidInSight();

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Accepts(const engine::Collider& other) const;
};
