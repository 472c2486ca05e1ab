#pragma once
// The keys and controller inputs the game listens to (a device-independent subset).
namespace engine::input {

enum class Key {
    Unknown,
    W,
    A,
    S,
    D,
    Q,
    E,
    C,
    J,
    K,
    L,
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Return,
    F11,
    G,
    Count
};

enum class PadButton {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };

const char* KeyName(Key k);
const char* PadButtonName(PadButton b);

}  // namespace engine::input
