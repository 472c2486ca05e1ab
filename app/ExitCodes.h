#pragma once
// The exit codes of wobbleton that scripts may rely on (README, "Command line").

// Ctrl+C (SIGINT) or SIGTERM stopped the run or the screenshot; the profile was closed first.
// 128 + SIGINT, as shells report a program that Ctrl+C ended.
inline constexpr int kExitInterrupted = 130;
