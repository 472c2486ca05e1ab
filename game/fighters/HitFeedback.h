#pragma once
// What makes a landed blow readable: the victim's limbs recoil away from the blow, a burst
// of sparks at the point of impact, a thud, and on heavy blows a hit-stop of both fighters
// and a kick of the camera when the player deals or takes it. None of it changes the
// damage, the health or any timing of the match.
#include "engine/core/Math.h"

class Controller;

struct HitFeedback {
    // Template of the spark burst spawned where a blow lands (skipped when not registered).
    static constexpr const char* kHitSparkPath = "Fighters/Vfx/HitSpark";
    // Frames of the freeze and the camera kick of a heavy blow.
    static constexpr int kHeavyFreezeFrames = 5;
    static constexpr float kKickAmount = 0.12f;
    static constexpr float kKickDuration = 0.18f;
    // Speed change given to each limb of the victim, away from the blow.
    static constexpr float kLimbRecoil = 2.5f;
    static constexpr float kHeavyLimbRecoil = 4.5f;

    struct Before {
        bool neutral = false;
        float health = 0;
    };
    // The victim's condition just before the blow, to tell a knock-out blow afterwards.
    static Before Observe(const Controller& victim);
    // Call after the victim took the blow. A weapon blow, a flying kick and the blow that
    // knocks the victim down are heavy. A blow the victim ignored (no damage) shows nothing.
    static void BlowLanded(Controller& attacker, Controller& victim, Before before, engine::Vector3 at,
                           int damage, bool weapon);
    static bool IsHeavy(const Controller& attacker, const Controller& victim, Before before, bool weapon);
};
