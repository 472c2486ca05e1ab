#pragma once
// Evaluates every enabled animator once a frame in the Animate phase, on scaled time.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {
class World;
}

namespace engine::anim {

class Animator;

class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    int Order() const override { return 100; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Animation; }
    void Animate(float dt) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const { return animators_.size(); }

private:
    World& world_;
    std::vector<Animator*> animators_;
};

}  // namespace engine::anim
