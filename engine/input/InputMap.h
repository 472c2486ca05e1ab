#pragma once
// The one table that maps keyboard keys and controller inputs onto the on-screen controls
// (documented in the README):
//
//   keyboard                     controller            on screen
//   W A S D / arrow keys         left stick            movement joystick
//   Q / E, mouse drag on pad     right stick           camera touch pad (orbit)
//   Space                        A                     jump button
//   J                            X                     attack button
//   K                            B                     flying-kick button
//   L                            Y                     throw button
//   Esc                          Start                 pause / resume
//   C                            Back                  camera mode
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputAction.h"
#include "engine/input/Key.h"

namespace engine::input {

class InputMap {
public:
    struct KeyAction {
        Key key;
        InputAction action;
    };
    struct PadAction {
        PadButton button;
        InputAction action;
    };
    struct KeyDirection {
        Key key;
        Vector2 direction;  // joystick axes, up positive
    };
    struct KeyOrbit {
        Key key;
        float amount;  // touch-pad units per second, right positive
    };

    std::vector<KeyAction> keyActions;
    std::vector<PadAction> padActions;
    std::vector<KeyDirection> moveKeys;
    std::vector<KeyOrbit> orbitKeys;
    float stickDeadZone = 0.15f;
    float rightStickSpeed = 900;  // touch-pad units per second at full tilt

    static const InputMap& Default();

    InputAction ActionFor(Key k) const;
    InputAction ActionFor(PadButton b) const;
    // Joystick axes from the held keys; diagonals are normalised.
    Vector2 MoveFromKeys(const std::vector<bool>& held) const;
    float OrbitFromKeys(const std::vector<bool>& held) const;
    // Joystick axes from a stick as the device reports it (y downwards), dead zone applied.
    Vector2 MoveFromStick(float x, float y) const;
};

}  // namespace engine::input
