#pragma once
// The short freeze of a heavy blow: the animations of the fighters involved stand still for
// a few frames while the game clock, physics and every match timer run on. The limbs chase
// frozen poses, so the blow reads as an impact without changing any timing of the match.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class HitStop : public engine::Behaviour {
public:
    // Freezes `animator` (on any object) for `frames` frames; a freeze under way is
    // lengthened, never shortened. Does nothing without an animator.
    static void Freeze(engine::anim::Animator* animator, int frames);

    bool isFrozen() const { return framesLeft_ > 0; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Hold();
    void Release();

    engine::Ref<engine::anim::Animator> animator_;
    float speedBefore_ = 1;
    int framesLeft_ = 0;
    engine::RoutineHandle hold_;
};
