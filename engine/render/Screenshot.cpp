#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    const int ok = stbi_write_png_to_func(WriteToFile, f.get(), width, height, 4, rgba.data(), width * 4);
    const bool flushed = std::fflush(f.get()) == 0 && !std::ferror(f.get());
    if (!ok || !flushed) {
        error = "cannot write the screenshot to " + path.string() + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

ScreenshotResult Screenshot::Capture(World& world, const std::string& sceneName, double seconds,
                                     const std::filesystem::path& outPath, const ScreenshotOptions& options) {
    ScreenshotResult result;
    if (!SceneManager::Find(sceneName)) {
        result.error = "there is no scene named \"" + sceneName + "\"";
        return result;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        result.error = "the time of the screenshot must be zero or more seconds";
        return result;
    }
    // Check the destination before spending time on the scene.
    {
        std::error_code ec;
        const bool existed = std::filesystem::exists(outPath, ec);
        std::unique_ptr<FILE, FileCloser> probe(std::fopen(outPath.c_str(), "ab"));
        if (!probe) {
            result.error = "cannot write the screenshot to " + outPath.string() + ": " + std::strerror(errno);
            return result;
        }
        probe.reset();
        if (!existed) std::filesystem::remove(outPath, ec);
    }
    if (!VirtualDisplay::HaveDisplay()) {
        std::string why = "no display is set (DISPLAY)";
        if (options.startVirtualDisplay && !SharedDisplay()) {
            std::string err;
            SharedDisplay() = VirtualDisplay::Start(err, options.width, options.height);
            if (!SharedDisplay()) why += " and a private Xvfb could not be started: " + err;
        }
        if (!VirtualDisplay::HaveDisplay()) {
            result.error =
                "no display to render the screenshot on: " + why + ". " + platform::Window::HeadlessHint();
            return result;
        }
    }

    platform::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    wo.vsync = false;
    std::string err;
    auto window = platform::Window::Open(wo, err);
    if (!window) {
        result.error = err;
        return result;
    }
    auto& render = world.GetSystem<RenderSystem>();
    GlRenderer* gl = nullptr;
    try {
        auto renderer = std::make_unique<GlRenderer>();
        renderer->SetOffscreenTarget(options.width, options.height);
        gl = renderer.get();
        render.SetRenderer(std::move(renderer));
    } catch (const std::exception& e) {
        result.error =
            std::string("cannot render with this OpenGL driver (") + window->glRenderer() + "): " + e.what();
        return result;
    }
    render.SetViewport(options.width, options.height);
    if (options.onGlReady) options.onGlReady(world, options.width, options.height);

    // The frames before the shot run without drawing; the last one draws.
    render.renderingEnabled = false;
    world.LoadSceneNow(sceneName);
    const double before = std::max(0.0, seconds - options.frameTime);
    if (before > 0) world.Advance(before, options.frameTime);
    render.renderingEnabled = true;
    world.Frame(options.frameTime);

    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = gl->ReadPixels(w, h);
    result.stats = render.stats();
    result.width = w;
    result.height = h;
    if (options.onGlRelease) options.onGlRelease(world);
    render.SetRenderer(std::make_unique<NullRenderer>());
    window.reset();
    result.ok = WritePng(outPath, w, h, pixels, result.error);
    return result;
}

}  // namespace engine::render
