#pragma once
// One thing a device reported. Pointers are fingers or the mouse acting as a finger
// (pointer id MousePointer), in window pixels with y downwards.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine::input {

enum class InputEventType {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerMove,
    PointerUp,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    PadAdded,
    PadRemoved,
    Wheel,
    Quit,
};

constexpr int64_t MousePointer = -1;

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::Unknown;
    int64_t pointer = MousePointer;
    Vector2 position{0, 0};
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0;  // axis in [-1, 1] (stick y positive downwards, as devices report it); wheel steps
    int pad = 0;      // controller instance

    static InputEvent KeyPress(Key k) { return {InputEventType::KeyDown, k}; }
    static InputEvent KeyRelease(Key k) { return {InputEventType::KeyUp, k}; }
    static InputEvent Pointer(InputEventType t, int64_t id, Vector2 p) {
        InputEvent e{t};
        e.pointer = id;
        e.position = p;
        return e;
    }
    static InputEvent PadPress(PadButton b, bool down = true) {
        InputEvent e{down ? InputEventType::PadButtonDown : InputEventType::PadButtonUp};
        e.padButton = b;
        return e;
    }
    static InputEvent Stick(PadAxis a, float v) {
        InputEvent e{InputEventType::PadAxis};
        e.padAxis = a;
        e.value = v;
        return e;
    }
};

}  // namespace engine::input
