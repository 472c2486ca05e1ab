#pragma once
// The headless game: no window and no sound, what a player would see and hear printed as
// timed text lines. A bounded run (`seconds`) runs as fast as it can; an unbounded one keeps
// to real time until `stop` is set (Ctrl+C).
#include <atomic>
#include <optional>

int RunHeadless(std::optional<double> seconds, const std::atomic<bool>& stop);
