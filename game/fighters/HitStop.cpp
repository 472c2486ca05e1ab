/*
 * Stops an animator by setting its speed to 0, and puts the saved speed back once a count of
 * frames has run out or the object is disabled or destroyed.
 */
#include "game/fighters/HitStop.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void HitStop::Freeze(engine::anim::Animator* animator, int frames) {
    if (!animator || frames <= 0) return;
    engine::GameObject& owner = animator->gameObject();
    if (!owner.activeInHierarchy()) return;
    HitStop* stop = owner.GetComponent<HitStop>();
    if (!stop) stop = owner.AddComponent<HitStop>();
    // Only the count may grow here: 2 frames left and a request for 5 give 5. Saving the speed
    // again would store the frozen 0, and Release would leave the animator stopped.
    if (stop->framesLeft_ > 0) {
        stop->framesLeft_ = std::max(stop->framesLeft_, frames);
        return;
    }
    stop->animator_ = animator;
    stop->speedBefore_ = animator->speed;
    stop->framesLeft_ = frames;
    animator->speed = 0;
    stop->hold_ = stop->StartRoutine(stop->Hold());
}

engine::Routine HitStop::Hold() {
    while (framesLeft_ > 0) {
        co_await engine::NextFrame();
        --framesLeft_;
    }
    Release();
}

void HitStop::Release() {
    framesLeft_ = 0;
    if (animator_) animator_->speed = speedBefore_;
}

void HitStop::OnDisable() {
    // A deactivated object stops its routines: let go of the animator now.
    if (framesLeft_ > 0) Release();
}

void HitStop::OnDestroy() {
    if (framesLeft_ > 0) Release();
}
