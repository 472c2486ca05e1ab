#pragma once
// Renders one frame of a scene to a PNG through an off-screen framebuffer: the scene is
// loaded, run for the given seconds of game time (without drawing), and the last frame is
// drawn and saved. Needs an X display; without one it starts a private Xvfb when it can.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderStats.h"

namespace engine {
class World;
}

namespace engine::render {

struct ScreenshotOptions {
    int width = 1280, height = 720;
    bool startVirtualDisplay = true;  // when there is no display
    float frameTime = 1.0f / 60.0f;
    // Frames drawn up to each shot (the last one is saved). Each one's whole frame, every
    // system included, is timed for the result.
    int drawnFrames = 1;
    // With the GL context current, before the scene loads and before it goes away: lets
    // other GL passes (the interface) take part.
    std::function<void(World&, int width, int height)> onGlReady;
    std::function<void(World&)> onGlRelease;
    // After each saved frame is drawn: lets other passes add what they drew to its counts.
    std::function<void(World&, RenderStats&)> onFrameDrawn;
    // Polled between frames (Ctrl+C): the capture stops, releasing the window and the display.
    std::function<bool()> stopRequested;
};

struct ScreenshotResult {
    bool ok = false;
    std::string error;  // for the player: what went wrong and what to do
    RenderStats stats;  // of the frame that was saved
    int width = 0, height = 0;
    // Over the drawn frames up to the shot: wall time of the whole frame (every system, the
    // renderer's GL calls included), the CPU time the frame took on this thread (the same
    // work, without the time other programs had the core, nor the driver's own threads), and
    // the most draw calls (the other passes' included).
    int framesTimed = 0;
    double frameMeanMs = 0, frameMaxMs = 0;
    double frameCpuMeanMs = 0, frameCpuMaxMs = 0;
    int drawCallsMax = 0;
    bool interrupted = false;  // stopRequested said so before this frame was saved
};

class Screenshot {
public:
    static ScreenshotResult Capture(World& world, const std::string& sceneName, double seconds,
                                    const std::filesystem::path& outPath,
                                    const ScreenshotOptions& options = {});
    // Several frames of one run of the scene: `times` increasing, one file each. Returns one
    // result per saved frame; the last one carries the error when the series stopped early.
    static std::vector<ScreenshotResult> CaptureSeries(World& world, const std::string& sceneName,
                                                       const std::vector<double>& times,
                                                       const std::vector<std::filesystem::path>& outPaths,
                                                       const ScreenshotOptions& options = {});
    // Writes RGBA8 pixels (top row first) as a PNG; false with `error` naming the file.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace engine::render
