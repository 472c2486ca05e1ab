#pragma once
// The windowed game: an SDL2 window with an OpenGL 3.3 context, the SDL2 input devices
// and audio device, and the frame loop on real time. With `seconds`, stops after that much
// game time. Returns the process exit code (1 with a message when no window can be made).
#include <optional>

int RunWindowed(std::optional<double> seconds);
