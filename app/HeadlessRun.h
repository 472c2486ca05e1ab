#pragma once
// The headless game: no window and no sound, what a player would see and hear printed as
// timed text lines. A bounded run (`seconds`, `matches`) runs as fast as it can; an unbounded
// one keeps to real time until `stop` is set (Ctrl+C). An input script's events reach the game
// through SDL's event queue, as in a window.
#include <atomic>

#include "app/GameRun.h"

int RunHeadless(const RunOptions& options, const std::atomic<bool>& stop);
