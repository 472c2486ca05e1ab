/*
 * Switches its arms' animators off, waits two seconds, then alternates between two coroutines.
 * PlayPhase and RestPhase each clear the other's counter, start the other and end, so just one of
 * them runs at a time. This code only switches an arm's animator on; it doesn't switch it off
 * after the punch.
 */
#include "game/hazards/PlayingPuncherRoller.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

void PlayingPuncherRoller::Start() {
    StartRoutine(StartUp());
}

engine::Routine PlayingPuncherRoller::StartUp() {
    for (auto& arm : animateObjects)
        if (arm)
            if (auto* a = arm->GetComponent<engine::anim::Animator>()) a->SetEnabled(false);
    co_await engine::WaitForSeconds(2);
    StartRoutine(PlayPhase());
}

// The counters advance by one frame's time times speedUp per step, not by the time that
// passed: the phases are measured in punches and rest steps.
engine::Routine PlayingPuncherRoller::PlayPhase() {
    while (true) {
        if (activeTime > playTime) {
            freezeTime = 0;
            StartRoutine(RestPhase());
            co_return;
        }
        // With no arms the cycle ends here for good, since Range would have no index to give.
        if (animateObjects.empty()) co_return;
        const int i = engine::Random::Range(0, static_cast<int>(animateObjects.size()));
        engine::GameObject* arm = animateObjects[static_cast<size_t>(i)].get();
        currentAnimator = arm ? arm->GetComponent<engine::anim::Animator>() : nullptr;
        // An empty slot or an arm without an animator still takes a turn of one second and counts
        // towards playTime.
        float length = 1;
        if (currentAnimator) {
            length = currentAnimator->GetCurrentAnimatorStateInfo(0).length;
            currentAnimator->SetEnabled(true);
        }
        co_await engine::WaitForSeconds(length);
        activeTime += engine::Time::deltaTime() * speedUp;
    }
}

engine::Routine PlayingPuncherRoller::RestPhase() {
    while (true) {
        if (freezeTime > restTime) {
            activeTime = 0;
            StartRoutine(PlayPhase());
            co_return;
        }
        // With a frame time of 0.02 and speedUp 40 a step adds 0.8, so restTime 2 is passed at
        // 2.4, after three waits or 1.5 seconds.
        freezeTime += engine::Time::deltaTime() * speedUp;
        co_await engine::WaitForSeconds(0.5);
    }
}
