/*
 * Steps a world to one or more times, draws the frames leading up to each into an off-screen GL
 * target and saves the last of them as a PNG. Every check that can fail cheaply runs first, then
 * the display, the hidden window and the GL renderer are set up, and only then is the scene
 * loaded. The world's own RenderSystem does the drawing, switched on just for the frames that
 * count. A raw pointer to its renderer reads the pixels back, so that renderer must stay installed
 * until the last shot. Teardown runs in reverse, with the window and its GL context going last.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualDisplay.h"

namespace engine::render {

namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
void WriteToFile(void* ctx, void* data, int size) {
    auto* f = static_cast<FILE*>(ctx);
    // A short write leaves the stream's error flag set; WritePng checks it.
    std::fwrite(data, 1, static_cast<size_t>(size), f);
}
// CPU time of the calling thread alone, in milliseconds: 2 s and 500000 ns give 2000.5. Only
// differences between two calls on the same thread mean anything.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
std::unique_ptr<VirtualDisplay>& SharedDisplay() {
    // One private server per process, kept until exit: SDL keeps talking to the display
    // it opened first.
    static std::unique_ptr<VirtualDisplay> display;
    return display;
}
}  // namespace

bool Screenshot::WritePng(const std::filesystem::path& path, int width, int height,
                          const std::vector<uint8_t>& rgba, std::string& error) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write the screenshot to " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // Rows are tightly packed, so the stride is four bytes per pixel: 5120 for a width of 1280.
    const int ok = stbi_write_png_to_func(WriteToFile, f.get(), width, height, 4, rgba.data(), width * 4);
    // Flushing here brings out errors that buffered writes hide, such as a full disk; the closer
    // ignores what fclose returns.
    const bool flushed = std::fflush(f.get()) == 0 && !std::ferror(f.get());
    if (!ok || !flushed) {
        // The encoder can fail without setting errno, and a zero would be reported as success, so
        // EIO stands in for it.
        error = "cannot write the screenshot to " + path.string() + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

ScreenshotResult Screenshot::Capture(World& world, const std::string& sceneName, double seconds,
                                     const std::filesystem::path& outPath, const ScreenshotOptions& options) {
    // The series returns at least one result on every path, failures included, so back() has
    // something to return.
    return CaptureSeries(world, sceneName, {seconds}, {outPath}, options).back();
}

std::vector<ScreenshotResult> Screenshot::CaptureSeries(World& world, const std::string& sceneName,
                                                        const std::vector<double>& times,
                                                        const std::vector<std::filesystem::path>& outPaths,
                                                        const ScreenshotOptions& options) {
    std::vector<ScreenshotResult> results;
    // Used only before the first shot, so a setup failure yields exactly one result, holding the
    // error.
    auto fail = [&](std::string error) {
        ScreenshotResult r;
        r.error = std::move(error);
        results.push_back(std::move(r));
        return results;
    };
    if (!SceneManager::Find(sceneName)) return fail("there is no scene named \"" + sceneName + "\"");
    if (times.empty() || times.size() != outPaths.size())
        return fail("a screenshot needs one file name per time");
    // Finiteness is tested first because comparisons with NaN are false and would let it through.
    // Equal times are refused too: 0, 0.5, 0.5 fails at the third.
    for (size_t i = 0; i < times.size(); ++i)
        if (!std::isfinite(times[i]) || times[i] < 0 || (i > 0 && times[i] <= times[i - 1]))
            return fail("the times of the screenshots must be increasing, zero or more seconds");
    // Check the destinations before spending time on the scene.
    for (const auto& outPath : outPaths) {
        std::error_code ec;
        const bool existed = std::filesystem::exists(outPath, ec);
        // Append mode proves the path is writable without truncating a picture already there. A
        // file that the probe itself created is closed and removed again below.
        std::unique_ptr<FILE, FileCloser> probe(std::fopen(outPath.c_str(), "ab"));
        if (!probe)
            return fail("cannot write the screenshot to " + outPath.string() + ": " + std::strerror(errno));
        probe.reset();
        if (!existed) std::filesystem::remove(outPath, ec);
    }
    if (!VirtualDisplay::HaveDisplay()) {
        std::string why = "no display is set (DISPLAY)";
        // A server started by an earlier capture is reused, never started twice.
        if (options.startVirtualDisplay && !SharedDisplay()) {
            std::string err;
            SharedDisplay() = VirtualDisplay::Start(err, options.width, options.height);
            if (!SharedDisplay()) why += " and a private Xvfb could not be started: " + err;
        }
        if (!VirtualDisplay::HaveDisplay())
            return fail("no display to render the screenshot on: " + why + ". " +
                        platform::Window::HeadlessHint());
    }

    platform::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    // Waiting for the display's refresh would be counted in the measured frame times.
    wo.vsync = false;
    std::string err;
    auto window = platform::Window::Open(wo, err);
    if (!window) return fail(err);
    auto& render = world.GetSystem<RenderSystem>();
    // Borrowed: the render system owns the renderer, and this pointer dies when another one is
    // installed at the end.
    GlRenderer* gl = nullptr;
    try {
        auto renderer = std::make_unique<GlRenderer>();
        renderer->SetOffscreenTarget(options.width, options.height);
        gl = renderer.get();
        render.SetRenderer(std::move(renderer));
    } catch (const std::exception& e) {
        return fail(std::string("cannot render with this OpenGL driver (") + window->glRenderer() +
                    "): " + e.what());
    }
    render.SetViewport(options.width, options.height);
    // Before the scene: the first drawn frame is one of the timed ones.
    gl->Prepare();
    if (options.onGlReady) options.onGlReady(world, options.width, options.height);

    // The frames between the shots run without drawing; the last one before each time draws.
    render.renderingEnabled = false;
    world.LoadSceneNow(sceneName);
    auto stopped = [&] { return options.stopRequested && options.stopRequested(); };
    for (size_t i = 0; i < times.size(); ++i) {
        ScreenshotResult result;
        // At least one frame must be drawn, or there would be nothing to save and the means would
        // divide by zero.
        const int drawn = std::max(1, options.drawnFrames);
        // Silent frames stop short of the shot by the frames to be drawn. For a shot at 1 s with
        // one drawn frame of 1/60 s, that is about 0.9833 s. The tiny subtraction keeps rounding
        // in the summed clock from adding a frame. At time 0 the limit is negative, so no silent
        // frame runs.
        const double before = std::max(0.0, times[i] - options.frameTime * drawn) - 1e-9;
        while (world.unscaledTime() < before && !stopped()) world.Frame(options.frameTime);
        render.renderingEnabled = true;
        double totalMs = 0, totalCpuMs = 0;
        for (int k = 0; k < drawn && !stopped(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            world.Frame(options.frameTime);
            const double cpu = ThreadCpuMs() - cpuStart;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            totalCpuMs += cpu;
            result.frameMaxMs = std::max(result.frameMaxMs, ms);
            result.frameCpuMaxMs = std::max(result.frameCpuMaxMs, cpu);
            // A copy, so what the callback adds does not build up in the render system's own
            // counts.
            RenderStats counts = render.stats();
            if (options.onFrameDrawn) options.onFrameDrawn(world, counts);
            result.drawCallsMax = std::max(result.drawCallsMax, counts.drawCalls);
            ++result.framesTimed;
        }
        render.renderingEnabled = false;
        // Checked before the means, since a stop may come with no frame timed. This relies on
        // stopRequested staying true once it has been.
        if (stopped()) {
            result.interrupted = true;
            result.error = "the screenshot was interrupted";
            results.push_back(std::move(result));
            break;
        }
        result.frameMeanMs = totalMs / result.framesTimed;
        result.frameCpuMeanMs = totalCpuMs / result.framesTimed;
        int w = 0, h = 0;
        // Read before another frame runs, which would draw over the target.
        const std::vector<uint8_t> pixels = gl->ReadPixels(w, h);
        result.stats = render.stats();
        // The callback runs a second time for the last frame, but on a fresh copy of the counts,
        // so its additions are not doubled.
        if (options.onFrameDrawn) options.onFrameDrawn(world, result.stats);
        result.width = w;
        result.height = h;
        result.ok = WritePng(outPaths[i], w, h, pixels, result.error);
        // Kept aside because the result is moved away on the next line. A failed write still
        // leaves its result, error included, as the last of the series.
        const bool ok = result.ok;
        results.push_back(std::move(result));
        if (!ok) break;
    }
    // The order matters: other passes release their GL objects, then the swap destroys the GL
    // renderer, both while the window's context still exists. The world is left with the null
    // renderer and rendering switched off.
    if (options.onGlRelease) options.onGlRelease(world);
    render.SetRenderer(std::make_unique<NullRenderer>());
    window.reset();
    return results;
}

}  // namespace engine::render
