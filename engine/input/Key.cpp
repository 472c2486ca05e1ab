/*
 * Gives the input enums readable names, by table for keys and controller buttons and by switch for
 * commands and actions; each function returns a static string whatever the value, so the result is
 * never null and needs no freeing.
 */
#include "engine/input/Key.h"

#include <cstddef>

#include "engine/input/InputAction.h"

namespace engine::input {

const char* KeyName(Key k) {
    // The enum value is the index, so a new key needs its name at the same place in this list.
    // Key::W is 1 and gives "W"; Key::Count is 20, one past the end, and gives "Unknown".
    static const char* names[] = {"Unknown", "W",     "A",      "S",      "D",   "Q",    "E",
                                  "C",       "J",     "K",      "L",      "Up",  "Down", "Left",
                                  "Right",   "Space", "Escape", "Return", "F11", "G"};
    const auto i = static_cast<size_t>(k);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "Unknown";
}

const char* PadButtonName(PadButton b) {
    static const char* names[] = {
        "A",      "B",        "X",        "Y",        "Start", "Back", "LeftShoulder", "RightShoulder",
        "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
    const auto i = static_cast<size_t>(b);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "Unknown";
}

const char* NavCommandName(NavCommand c) {
    switch (c) {
        case NavCommand::Up:
            return "Up";
        case NavCommand::Down:
            return "Down";
        case NavCommand::Left:
            return "Left";
        case NavCommand::Right:
            return "Right";
        case NavCommand::Submit:
            return "Submit";
        case NavCommand::Cancel:
            return "Cancel";
    }
    // Reached only by a value outside the enum; having no default case lets compilers warn when a
    // new command lacks a name.
    return "Up";
}

const char* ActionName(InputAction a) {
    switch (a) {
        case InputAction::None:
            return "None";
        case InputAction::Jump:
            return "Jump";
        case InputAction::Attack:
            return "Attack";
        case InputAction::FlyingKick:
            return "FlyingKick";
        case InputAction::Throw:
            return "Throw";
        case InputAction::Pause:
            return "Pause";
        case InputAction::CameraMode:
            return "CameraMode";
    }
    return "None";
}

}  // namespace engine::input
