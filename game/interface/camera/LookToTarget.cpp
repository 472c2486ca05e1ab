/*
 * Turns an object to face its target every frame, optionally handing the heading to its parent.
 */
#include "game/interface/camera/LookToTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void LookToTarget::Start() {
    if (!shouldAutoDetectTarget) return;
    if (engine::GameObject* found = world().Find(targetName)) target = &found->transform();
}

void LookToTarget::Update() {
    if (!target) return;
    engine::Transform& t = transform();
    t.LookAt(target->position());
    if (!isCamPivotOnParent || !t.parent()) return;
    // Read before the parent turns, because turning the parent also moves this object's rotation.
    const engine::Vector3 look = t.eulerAngles();
    t.parent()->SetRotation(engine::math::Euler(0, look.y, 0));
    t.SetLocalRotation(engine::math::Euler(look.x, 0, look.z));
}
