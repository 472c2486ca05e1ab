/*
 * Each call looks the tween up by id in its TweenSystem and edits the data found there. The
 * pointer is not kept between calls, so a handle with no system or a finished tween falls through
 * harmlessly and chaining still works.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine::tween {

Tween& Tween::SetEase(Ease ease) {
    if (system_)
        if (auto* d = system_->Get(id_)) d->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (system_)
        if (auto* d = system_->Get(id_)) d->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started; a negative delay becomes 0.
    if (system_)
        if (auto* d = system_->Get(id_); d && !d->started) d->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (system_)
        if (auto* d = system_->Get(id_)) {
            // Zero loops counts as one run.
            d->loops = loops == 0 ? 1 : loops;
            d->loopType = type;
        }
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    if (system_)
        if (auto* d = system_->Get(id_)) d->independent = independentUpdate;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!system_) return;
    if (auto* d = system_->Get(id_)) system_->KillData(*d, complete);
}

bool Tween::IsActive() const {
    return system_ && system_->Get(id_) != nullptr;
}

}  // namespace engine::tween
