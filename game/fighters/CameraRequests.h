#pragma once
// What fighters ask of the match cameras. The camera rig (game/interface) connects these
// when it is created and clears them when it goes; while nothing is connected a request does
// nothing, as in a scene without the rig.
#include <functional>

#include "engine/core/Transform.h"

struct CameraRequests {
    // A short jolt of the player's camera when the player deals or takes a heavy blow:
    // `duration` is the seconds it takes to settle, `amount` the peak offset in metres.
    static inline std::function<void(float duration, float amount)> Kick;
    // The player camera's follow target and whether the player may orbit it (a bot holding
    // the player becomes the target; the player again once free).
    static inline std::function<void(engine::Transform* target, bool canRotate)> Follow;
    // The prop-hit camera's shake component: switched on and given a duration and an amount.
    static inline std::function<void(float duration, float amount)> PropHitShake;

    static void RequestKick(float duration, float amount) {
        if (Kick) Kick(duration, amount);
    }
    static void RequestFollow(engine::Transform* target, bool canRotate) {
        if (Follow) Follow(target, canRotate);
    }
    static void RequestPropHitShake(float duration, float amount) {
        if (PropHitShake) PropHitShake(duration, amount);
    }
};
