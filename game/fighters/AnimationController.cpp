/*
 * Start stores the inverse of the bone's starting local rotation and LateUpdate multiplies later
 * rotations by it, so an unmoved bone gives the joint an identity target.
 */
#include "game/fighters/AnimationController.h"

#include "engine/core/GameObject.h"

void AnimationController::Start() {
    if (auto* joint = GetComponent<engine::ConfigurableJoint>()) thisJoint = joint;
    if (animationTarget) Rotation = glm::inverse(animationTarget->localRotation());
}

void AnimationController::LateUpdate() {
    if (!thisJoint || !animationTarget) return;
    const engine::Quaternion r = animationTarget->localRotation() * Rotation;
    thisJoint->targetRotation = invertRotation ? glm::inverse(r) : r;
}
