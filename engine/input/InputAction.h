#pragma once
// What the player means, whatever device said it. Keys and controller buttons map onto
// these (see InputMap), and each on-screen button can answer to one of them.
namespace engine::input {

enum class InputAction { None, Jump, Attack, FlyingKick, Throw, Pause, CameraMode };

const char* ActionName(InputAction a);

// Moving through menus: arrow keys, the controller's d-pad or a flick of its left stick
// move the focus; Enter or A presses the focused button; Esc or B goes back.
enum class NavCommand { Up, Down, Left, Right, Submit, Cancel };

const char* NavCommandName(NavCommand c);

}  // namespace engine::input
