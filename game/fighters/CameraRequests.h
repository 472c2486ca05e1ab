#pragma once
// What fighters ask of the match cameras, raised as events of the world. The camera rig
// (game/interface) listens while it lives; while nothing listens a request does nothing, as in
// a scene without the rig.
#include "engine/core/Transform.h"
#include "engine/core/World.h"

// A short jolt of the player's camera when the player deals or takes a heavy blow:
// `duration` is the seconds it takes to settle, `amount` the peak offset in metres.
struct CameraKick {
    float duration;
    float amount;
};
// The player camera's follow target and whether the player may orbit it (a bot holding the
// player becomes the target; the player again once free).
struct CameraFollow {
    engine::Transform* target;
    bool canRotate;
};
// The prop-hit camera's shake component: switched on and given a duration and an amount.
struct PropHitShake {
    float duration;
    float amount;
};

struct CameraRequests {
    static void RequestKick(float duration, float amount) { engine::Raise(CameraKick{duration, amount}); }
    static void RequestFollow(engine::Transform* target, bool canRotate) {
        engine::Raise(CameraFollow{target, canRotate});
    }
    static void RequestPropHitShake(float duration, float amount) {
        engine::Raise(PropHitShake{duration, amount});
    }
};
