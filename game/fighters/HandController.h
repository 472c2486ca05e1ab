#pragma once
// A fighter's hand that may hold a jointed object and let go of it (the right hand only).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class HandController : public engine::Behaviour {
public:
    engine::Ref<Controller> controller;         // found among the parents when not set
    engine::Ref<Controller> inRangeController;  // carried, not read
    bool isLeft = false;
    bool hasJoint = false;  // a fixed joint on the hand holds `GrabbedObject`
    engine::Ref<engine::Rigidbody> GrabbedObject;
    std::shared_ptr<const InteractableTags> interactableTags;
    engine::Ref<engine::Transform> baseBallPos;

    void ThrowObject();
    void ActiveTag();

protected:
    void Start() override;
};
