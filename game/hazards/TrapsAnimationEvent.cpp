/*
 * Finds the puncher once at wake-up, then forwards each animation event to it; events are dropped
 * when none was found.
 */
#include "game/hazards/TrapsAnimationEvent.h"

#include "engine/core/Callables.h"
#include "game/hazards/PunchingFromGround.h"

ENGINE_CALLABLE(TrapsAnimationEvent, EnablerHitCollider);

void TrapsAnimationEvent::Awake() {
    PunchingFromGround = GetComponentInChildren<::PunchingFromGround>(true);
}

void TrapsAnimationEvent::EnablerHitCollider(int i) {
    if (PunchingFromGround) PunchingFromGround->EnablerHitCollider(i);
}
