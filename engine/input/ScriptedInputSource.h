#pragma once
// Input for tests and headless autoplay: events queued now, or at a given real time.
#include <vector>

#include "engine/input/InputSource.h"

namespace engine::input {

class ScriptedInputSource : public InputSource {
public:
    // Delivered at the next input phase.
    void Push(const InputEvent& e) { At(-1, e); }
    // Delivered at the first input phase at or after `time` (real seconds of the world).
    void At(double time, const InputEvent& e);
    void Poll(double time, std::vector<InputEvent>& out) override;
    size_t pending() const { return queue_.size(); }

    // Conveniences.
    void Tap(Vector2 position, int64_t pointer = 0);  // down and up in the next two frames
    void PressKey(Key k) { Push(InputEvent::KeyPress(k)); }
    void ReleaseKey(Key k) { Push(InputEvent::KeyRelease(k)); }

private:
    struct Timed {
        double time;
        unsigned long seq;
        InputEvent event;
    };
    std::vector<Timed> queue_;
    unsigned long seq_ = 0;
};

}  // namespace engine::input
