/*
 * Each tween is a heap record in tweens_, reached from outside through a Tween built from this
 * system and the record's id. Start appends the record; on each frame Animate uses up its delay,
 * captures the start value, advances its time and writes the eased value to the transform.
 * Finishing or killing only marks a record dead, and Animate erases dead records after its loop,
 * so indexes and record addresses stay valid while completion calls run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::tween {

Tween TweenSystem::Start(Transform& target, TweenProperty property, const Vector3& endValue, float duration,
                         bool shortest) {
    auto d = std::make_unique<Data>();
    d->id = nextId_++;
    d->target = &target;
    d->property = property;
    d->endValue = endValue;
    d->endRotation = math::Euler(endValue);
    // A negative duration becomes 0, which Animate treats as progress 1 instead of dividing by it.
    d->duration = duration < 0 ? 0 : duration;
    d->shortest = shortest;
    const uint64_t id = d->id;
    tweens_.push_back(std::move(d));
    return Tween(this, id);
}

// Ids only count up, so the id of an ended tween finds null and not a later tween's record.
TweenSystem::Data* TweenSystem::Get(uint64_t id) {
    for (auto& d : tweens_)
        if (d && d->id == id && !d->dead) return d.get();
    return nullptr;
}

const TweenSystem::Data* TweenSystem::Get(uint64_t id) const {
    return const_cast<TweenSystem*>(this)->Get(id);
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& d) { return d && !d->dead; }));
}

// Runs once the delay is over, or when a tween is completed early, so movement of the target up to
// then is taken into account. Rotations keep both forms because ApplyAt picks one by the shortest
// flag.
void TweenSystem::CaptureStart(Data& d) {
    Transform& t = *d.target;
    switch (d.property) {
        case TweenProperty::Rotation:
            d.startRotation = t.rotation();
            d.startValue = t.eulerAngles();
            break;
        case TweenProperty::LocalRotation:
            d.startRotation = t.localRotation();
            d.startValue = t.localEulerAngles();
            break;
        case TweenProperty::Scale:
            d.startValue = t.localScale();
            break;
        case TweenProperty::Position:
            d.startValue = t.position();
            break;
        case TweenProperty::LocalPosition:
            d.startValue = t.localPosition();
            break;
    }
    d.started = true;
}

void TweenSystem::ApplyAt(Data& d, float progress) {
    Transform* t = d.target.get();
    if (!t) return;
    // The last step skips the easing curve, so the tween lands exactly on its end value.
    const float e = progress >= 1 ? 1.0f : Easing::Evaluate(d.ease, progress);
    const bool rotation = d.property == TweenProperty::Rotation || d.property == TweenProperty::LocalRotation;
    if (rotation) {
        Quaternion q;
        // Slerp between 0 and 360 degrees would not turn at all, since both are the same
        // orientation; the Euler branch passes through 180 at half way.
        if (progress >= 1 && d.shortest)
            q = d.endRotation;
        else if (d.shortest)
            q = math::Slerp(d.startRotation, d.endRotation, e);
        else
            q = math::Euler(d.startValue + (d.endValue - d.startValue) * e);
        if (d.property == TweenProperty::Rotation)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
        return;
    }
    const Vector3 v = progress >= 1 ? d.endValue : d.startValue + (d.endValue - d.startValue) * e;
    switch (d.property) {
        case TweenProperty::Scale:
            t->SetLocalScale(v);
            break;
        case TweenProperty::Position:
            t->SetPosition(v);
            break;
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(v);
            break;
        default:
            break;
    }
}

void TweenSystem::KillData(Data& d, bool complete) {
    if (d.dead) return;
    // Set before the completion call, so a handler that kills the same target again returns at
    // once for this tween.
    d.dead = true;
    if (!complete || !d.target) return;
    if (!d.started) CaptureStart(d);
    // A yoyo with an even loop count rests where it began: 2 loops go out and back, giving 0. With
    // 3 loops, or endless ones, the end value is applied.
    ApplyAt(d, d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0 ? 0.0f : 1.0f);
    if (auto cb = std::move(d.onComplete)) cb();
}

void TweenSystem::Animate(float dt) {
    const float realDt = world_.unscaledDeltaTime();
    // Completion calls may start new tweens; they are appended and first advance next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Data* d = tweens_[i].get();
        if (!d || d->dead) continue;
        if (!d->target) {
            d->dead = true;
            continue;
        }
        float step = d->independent ? realDt : dt;
        // Time left over from the delay goes into the motion: a delay of 0.1 with a step of 0.25
        // moves the tween by 0.15 in the same frame.
        if (d->delay > 0) {
            const float used = std::min(d->delay, step);
            d->delay -= used;
            step -= used;
            if (d->delay > 0) continue;
        }
        if (!d->started) CaptureStart(*d);
        d->elapsed += step;
        bool finished = false;
        float progress;
        // One long step may cover several loops. With duration 1, endless loops and elapsed 2.5,
        // two passes leave loopsDone at 2, elapsed at 0.5 and progress at 0.5.
        for (;;) {
            progress = d->duration > 0 ? d->elapsed / d->duration : 1.0f;
            if (progress < 1) break;
            ++d->loopsDone;
            if (d->loops >= 0 && d->loopsDone >= d->loops) {
                finished = true;
                progress = 1;
                break;
            }
            d->elapsed -= d->duration;
            // With no duration the subtraction changes nothing, so the loop would not end for an
            // endless tween; it counts one loop per frame instead.
            if (d->duration <= 0) {
                progress = 1;
                break;
            }
        }
        // Odd loops of a yoyo run in reverse: after one loop, progress 0.25 is applied as 0.75.
        const bool backwards = d->loopType == LoopType::Yoyo && d->loopsDone % 2 == 1 && !finished;
        const bool endsAtStart = finished && d->loopType == LoopType::Yoyo && d->loopsDone % 2 == 0;
        if (endsAtStart)
            ApplyAt(*d, 0);
        else
            ApplyAt(*d, backwards ? 1 - progress : progress);
        if (finished) {
            d->dead = true;
            if (auto cb = std::move(d->onComplete)) cb();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& d) { return !d || d->dead; }),
                  tweens_.end());
}

int TweenSystem::Kill(const Transform& target, bool complete) {
    int count = 0;
    // Taken before the loop, so tweens started by completion calls are not killed here.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Data* d = tweens_[i].get();
        if (d && !d->dead && d->target.get() == &target) {
            KillData(*d, complete);
            ++count;
        }
    }
    return count;
}

namespace {
TweenSystem& System() {
    return World::Current().GetSystem<TweenSystem>();
}
}  // namespace

Tween DORotate(Transform& target, const Vector3& endEuler, float duration, bool shortest) {
    return System().Start(target, TweenProperty::Rotation, endEuler, duration, shortest);
}
Tween DORotateQuaternion(Transform& target, const Quaternion& end, float duration) {
    // Start takes Euler angles and rebuilds the quaternion from them, so the end rotation is
    // converted first.
    return System().Start(target, TweenProperty::Rotation, math::EulerAngles(end), duration, true);
}
Tween DOLocalRotate(Transform& target, const Vector3& endEuler, float duration, bool shortest) {
    return System().Start(target, TweenProperty::LocalRotation, endEuler, duration, shortest);
}
Tween DOScale(Transform& target, const Vector3& endScale, float duration) {
    return System().Start(target, TweenProperty::Scale, endScale, duration);
}
Tween DOScale(Transform& target, float endScale, float duration) {
    return DOScale(target, Vector3(endScale), duration);
}
Tween DOMove(Transform& target, const Vector3& endPosition, float duration) {
    return System().Start(target, TweenProperty::Position, endPosition, duration);
}
Tween DOLocalMove(Transform& target, const Vector3& endPosition, float duration) {
    return System().Start(target, TweenProperty::LocalPosition, endPosition, duration);
}
int DOKill(Transform& target, bool complete) {
    return System().Kill(target, complete);
}

}  // namespace engine::tween
