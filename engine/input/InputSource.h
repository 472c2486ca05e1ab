#pragma once
// Where input events come from: the SDL2 devices in the windowed game, a script in tests
// and headless autoplay.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine::input {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call; `time` is the world's real time.
    virtual void Poll(double time, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine::input
