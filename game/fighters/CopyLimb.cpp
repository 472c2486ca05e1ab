/*
 * Drives a joint from its bone: inverse current rotation times the one stored at start, so an
 * unmoved bone gives identity.
 */
#include "game/fighters/CopyLimb.h"

#include "engine/core/GameObject.h"

void CopyLimb::Start() {
    m_ConfigurableJoint = GetComponent<engine::ConfigurableJoint>();
    if (targetLimb) targetInitialRotation = targetLimb->localRotation();
}

void CopyLimb::FixedUpdate() {
    if (!m_ConfigurableJoint || !targetLimb) return;
    m_ConfigurableJoint->targetRotation = glm::inverse(targetLimb->localRotation()) * targetInitialRotation;
}
