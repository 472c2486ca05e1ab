#pragma once
// What the player means, whatever device said it. Keys and controller buttons map onto
// these (see InputMap), and each on-screen button can answer to one of them.
namespace engine::input {

enum class InputAction { None, Jump, Attack, FlyingKick, Throw, Pause, CameraMode };

const char* ActionName(InputAction a);

}  // namespace engine::input
