#pragma once
// `wobbleton screenshot --scene NAME --at T1,T2,... --out FILE.png [--stats]`: runs a scene
// once and renders a frame at each time, interface included, to a PNG through an off-screen
// framebuffer. Works without a screen (a private Xvfb with software GL).
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
    std::string scene;
    std::vector<double> times;                 // increasing
    std::vector<std::filesystem::path> files;  // one per time
    bool printStats = false;
    int drawnFrames = 1;  // drawn up to each shot, timed for the stats
    int width = 1280, height = 720;
    const std::atomic<bool>* stop = nullptr;  // set by Ctrl+C / SIGTERM
    // The whole game plays by itself up to the shot (a leaderboard after an autoplayed match).
    bool autoplay = false;
    bool autoplayDouble = false;
    // The gameplay level (from 1) the first match plays, already checked against the levels.
    std::optional<int> level;
};

// Returns the exit code: 0 when every file was written, 130 when interrupted, 1 with one
// message on stderr otherwise.
int RunScreenshotCommand(const ScreenshotRequest& request);
