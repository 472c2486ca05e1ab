#pragma once
// Handle of a running tween, with DOTween-style chained settings:
//
//   engine::tween::DORotate(body, {0, 90, 0}, 0.1f).SetEase(Ease::InOutQuad).OnComplete([&] { ... });
//
// The handle is weak: once the tween has completed or been killed its calls do nothing.
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace engine::tween {

class TweenSystem;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetDelay(float seconds);
    // loops -1 repeats without end; a looping tween completes after its last loop.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time instead of scaled time.
    Tween& SetUpdate(bool independentUpdate);
    // Stops the tween; with `complete` it first jumps to the end and calls the completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine::tween
