/*
 * Moves the shark around its parent every frame while a separate coroutine rolls for dives.
 */
#include "game/hazards/SharkMovement.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SharkMovement::Start() {
    // Without a parent Update does nothing, but the dive rolls still run.
    target = transform().parent();
    StartRoutine(Diving());
}

void SharkMovement::Update() {
    if (!target) return;
    const engine::Vector3 axis = rotateDirection ? engine::Vector3(0, -1, 0) : engine::Vector3(0, 1, 0);
    transform().RotateAround(target->position(), axis, speed * engine::Time::deltaTime());
}

engine::Routine SharkMovement::Diving() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        // A 15 percent chance on each roll. Rolling pauses during a dive, so with a 3 second clip
        // two dives start at least 4 seconds apart.
        randomRange = engine::Random::value() < 0.15f;
        if (!randomRange) continue;
        if (!divingAnimtor) continue;
        divingAnimtor->SetEnabled(true);
        float length = 1;
        if (const auto& c = divingAnimtor->runtimeAnimatorController; c && !c->animationClips.empty())
            length = c->animationClips[0]->length;
        co_await engine::WaitForSeconds(length);
        divingAnimtor->SetEnabled(false);
    }
}
