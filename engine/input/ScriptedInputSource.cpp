/*
 * Keeps timed events sorted by due time and hands over the due ones on Poll, holding back a pushed
 * tap's release until a later call.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine::input {

// seq settles equal times, so pushed events, which share the time -1, come out in the order they
// were pushed.
void ScriptedInputSource::At(double time, const InputEvent& e) {
    queue_.push_back(Timed{time, seq_++, e});
    std::stable_sort(queue_.begin(), queue_.end(), [](const Timed& a, const Timed& b) {
        return a.time != b.time ? a.time < b.time : a.seq < b.seq;
    });
}

void ScriptedInputSource::Poll(double time, std::vector<InputEvent>& out) {
    size_t n = 0;
    while (n < queue_.size() && queue_[n].time <= time) {
        out.push_back(queue_[n].event);
        ++n;
        // A tap's release waits for the following frame so that the press is seen first.
        if (out.back().type == InputEventType::PointerDown && n < queue_.size() &&
            queue_[n].event.type == InputEventType::PointerUp &&
            queue_[n].event.pointer == out.back().pointer && queue_[n].time < 0) {
            // Just past the current time, so the next Poll with a later time delivers it.
            queue_[n].time = time + 1e-9;
            break;
        }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
}

void ScriptedInputSource::Tap(Vector2 position, int64_t pointer) {
    Push(InputEvent::Pointer(InputEventType::PointerDown, pointer, position));
    Push(InputEvent::Pointer(InputEventType::PointerUp, pointer, position));
}

}  // namespace engine::input
