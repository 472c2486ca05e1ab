/*
 * Holds the registered animators and evaluates the enabled ones in order of registration. Removal
 * only blanks a slot, so indices stay valid during the walk, and Animate closes the gaps
 * afterwards.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine::anim {

void AnimationSystem::Add(Animator& animator) {
    // A second Add is ignored, or the animator would advance twice a frame.
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it != animators_.end()) *it = nullptr;
}

void AnimationSystem::Animate(float dt) {
    (void)world_;
    // Event handlers may add animators (appended) or remove them (nulled), so walk by index.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled()) a->Evaluate(dt);
    }
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace engine::anim
