#pragma once
// The headless game: no window and no sound, what a player would see and hear printed as
// timed text lines. A bounded run (`seconds`, `matches`) runs as fast as it can; an unbounded
// one keeps to real time until `stop` is set (Ctrl+C).
#include <atomic>
#include <optional>

struct HeadlessOptions {
    std::optional<double> seconds;
    // Whole-game autoplay (menus, tutorial, matches, leaderboards), taking the doubled reward too.
    bool autoplay = false;
    bool autoplayDouble = false;
    std::optional<int> matches;
    // Finished matches as JSON lines on stdout; the transcript then goes to stderr.
    bool json = false;
    unsigned long long seed = 0;
    // Where the wall time went (per system, slowest frames), printed at exit.
    bool profile = false;
};

int RunHeadless(const HeadlessOptions& options, const std::atomic<bool>& stop);
