#pragma once
// The windowed game: an SDL2 window with an OpenGL 3.3 context, the SDL2 input devices
// and audio device, and the frame loop on real time. The run's options work as headless
// (autoplay, matches, seconds, JSON lines, an input script); Ctrl+C and SIGTERM (`stop`) end
// it between two frames with exit code 130. Returns the process exit code (1 with a message
// when no window can be made).
#include <atomic>

#include "app/GameRun.h"

int RunWindowed(const RunOptions& options, const std::atomic<bool>& stop);
