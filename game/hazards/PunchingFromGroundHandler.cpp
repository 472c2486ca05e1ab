/*
 * Collects the punchers found under its traps, waits out activationDelay, then fires them in
 * rounds. A fired puncher moves from unUsedSpringTraps to springTraps, and when the first list
 * runs dry the second is reset and poured back into it. Between firings the loop sleeps for the
 * fired puncher's animLength.
 */
#include "game/hazards/PunchingFromGroundHandler.h"

#include "engine/core/Random.h"
#include "game/hazards/PunchingFromGround.h"

void PunchingFromGroundHandler::Start() {
    StartRoutine(StartUp());
}

engine::Routine PunchingFromGroundHandler::StartUp() {
    co_await engine::WaitForSeconds(0.2);
    for (auto& trap : traps)
        if (trap)
            if (auto* puncher = trap->GetComponentInChildren<PunchingFromGround>(true))
                unUsedSpringTraps.emplace_back(puncher);
    co_await engine::WaitForSeconds(activationDelay);
    // A handler without punchers, or one whose draw can never pass, would spin without a wait.
    if (unUsedSpringTraps.empty() || probablity <= 0) co_return;
    StartRoutine(Firing());
}

engine::Routine PunchingFromGroundHandler::Firing() {
    while (true) {
        // A probablity of 30 passes on draws 0 to 29, and 100 passes at once. A failed draw
        // repeats without a wait, so the value doesn't space out the firings.
        while (!(probablity > static_cast<float>(engine::Random::Range(0, 100)))) {
        }
        if (unUsedSpringTraps.empty()) {
            for (auto& t : springTraps)
                if (t) t->ResetTrap();
            std::vector<engine::Ref<PunchingFromGround>> left = std::move(springTraps);
            // A moved-from vector has no guaranteed content, so it is cleared before the next
            // round fills it.
            springTraps.clear();
            while (!left.empty()) {
                const int i = engine::Random::Range(0, static_cast<int>(left.size()));
                unUsedSpringTraps.push_back(left[static_cast<size_t>(i)]);
                left.erase(left.begin() + i);
            }
            continue;
        }
        // Each round is drawn afresh, so the puncher that closed one round may open the next.
        const int i = engine::Random::Range(0, static_cast<int>(unUsedSpringTraps.size()));
        engine::Ref<PunchingFromGround> puncher = unUsedSpringTraps[static_cast<size_t>(i)];
        unUsedSpringTraps.erase(unUsedSpringTraps.begin() + i);
        if (!puncher) continue;  // destroyed with its part of the arena
        puncher->ActivateTrap();
        springTraps.push_back(puncher);
        animLength = puncher->animLength;
        co_await engine::WaitForSeconds(animLength);
    }
}
