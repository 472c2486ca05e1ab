#pragma once
// Runs the world's tweens in the Animate phase, on scaled time unless a tween asks for real
// time. Tweens of a destroyed transform end silently, without their completion call.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace engine::tween {

enum class TweenProperty { Rotation, LocalRotation, Scale, Position, LocalPosition };

class TweenSystem : public System {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    int Order() const override { return 50; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Animation; }
    void Animate(float dt) override;

    // Rotations go the shortest way unless `shortest` is false (then the Euler angles are
    // interpolated, so 0 to 360 is a whole turn).
    Tween Start(Transform& target, TweenProperty property, const Vector3& endValue, float duration,
                bool shortest = true);
    // Kills every tween of `target`; returns how many.
    int Kill(const Transform& target, bool complete = false);
    size_t activeCount() const;

private:
    friend class Tween;
    struct Data {
        uint64_t id = 0;
        Ref<Transform> target;
        TweenProperty property = TweenProperty::Scale;
        Vector3 endValue{0, 0, 0};
        Quaternion endRotation{1, 0, 0, 0};
        Vector3 startValue{0, 0, 0};
        Quaternion startRotation{1, 0, 0, 0};
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        Ease ease = kDefaultEase;
        bool shortest = true;
        bool started = false;
        bool independent = false;
        int loops = 1;
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool dead = false;
        std::function<void()> onComplete;
    };
    Data* Get(uint64_t id);
    const Data* Get(uint64_t id) const;
    void KillData(Data& d, bool complete);
    void CaptureStart(Data& d);
    void ApplyAt(Data& d, float progress);

    World& world_;
    std::vector<std::unique_ptr<Data>> tweens_;
    uint64_t nextId_ = 1;
};

// Fronts on the current world's tween system.
Tween DORotate(Transform& target, const Vector3& endEuler, float duration, bool shortest = true);
Tween DORotateQuaternion(Transform& target, const Quaternion& end, float duration);
Tween DOLocalRotate(Transform& target, const Vector3& endEuler, float duration, bool shortest = true);
Tween DOScale(Transform& target, const Vector3& endScale, float duration);
Tween DOScale(Transform& target, float endScale, float duration);
Tween DOMove(Transform& target, const Vector3& endPosition, float duration);
Tween DOLocalMove(Transform& target, const Vector3& endPosition, float duration);
int DOKill(Transform& target, bool complete = false);

}  // namespace engine::tween
