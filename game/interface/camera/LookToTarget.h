#pragma once
// Keeps its object turned towards a target. With `isCamPivotOnParent` the heading goes to
// the parent and the object keeps only the pitch, so a camera on a pivot turns as a
// tripod head does.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class LookToTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    bool shouldAutoDetectTarget = false;
    bool isCamPivotOnParent = false;
    std::string targetName;

protected:
    void Start() override;
    void Update() override;
};
