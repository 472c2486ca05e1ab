#include "app/WindowedRun.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/GameRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/UiRenderer.h"

namespace {

// Opens the sound device with the sound library's own complaints (ALSA's "cannot find card ...")
// kept off the terminal: a machine without sound gets the game's one warning, nothing more.
std::shared_ptr<engine::audio::AudioDevice> OpenAudioQuietly() {
    std::vector<std::pair<engine::Log::Level, std::string>> said;
    engine::Log::SetSink(
        [&said](engine::Log::Level level, std::string_view m) { said.emplace_back(level, m); });
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && devnull >= 0) ::dup2(devnull, STDERR_FILENO);
    if (devnull >= 0) ::close(devnull);
    auto device = engine::audio::SdlAudioDevice::OpenOrSilent();
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    engine::Log::SetSink(nullptr);
    for (const auto& [level, message] : said) {
        if (level == engine::Log::Level::Error)
            engine::Log::Error(message);
        else if (level == engine::Log::Level::Warn)
            engine::Log::Warn(message);
        else
            engine::Log::Info(message);
    }
    return device;
}

// Links (the privacy policy, the store page) open in the system's browser. SDL hands the
// address to the platform's opener as one argument; no shell ever sees it.
void OpenLinksInTheBrowser() {
    engine::sdk::UrlOpener::SetHandler([](const std::string& url) {
        engine::Transcript::Say("browser", "open " + url);
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::Warn("cannot open " + url + " in the browser: " + SDL_GetError());
    });
}
}  // namespace

int RunWindowed(const RunOptions& options, const std::atomic<bool>& stop) {
    std::string error;
    std::unique_ptr<engine::platform::Window> window = engine::platform::Window::Open({}, error);
    if (!window) {
        engine::Log::Error(error);
        return 1;
    }
    OpenLinksInTheBrowser();
    // A missing audio device leaves the game silent (said once), not stopped.
    engine::audio::AudioSystem::SetDefaultDevice(OpenAudioQuietly());
    int code = 0;
    {
        engine::World world;
        // A window that plays itself, or prints match lines, prints the transcript as headless;
        // a player's own game keeps the terminal quiet.
        GameRun run(world, options, options.autoplay || options.json);
        auto& input = world.GetSystem<engine::input::InputSystem>();
        input.AddSource(std::make_shared<engine::input::SdlInputSource>());
        auto& render = world.GetSystem<engine::render::RenderSystem>();
        auto& ui = world.GetSystem<engine::ui::UiRenderer>();
        try {
            render.SetRenderer(std::make_unique<engine::render::GlRenderer>());
            render.AttachWindow(window.get());
            ui.InitGl();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            code = 1;
        }
        if (code == 0) {
            world.LoadSceneNow("StartUp");
            // Start-up timing (scripts/memory-startup.sh): say when the first frame and the first
            // frame of the main menu are on screen, and stop after the menu's.
            const char* timing = std::getenv("WOBBLETON_STARTUP_TIMING");
            const bool startupTiming = timing && std::string(timing) == "1";
            bool firstShown = false;
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            engine::Vector2 shownSize{0, 0};
            while (!input.quitRequested() && !window->closeRequested()) {
                if (!run.BeforeFrame(stop, window->id())) break;
                // Pointers come in window points, drawing goes to drawable pixels: both as the
                // window system has the window now (a fullscreen toggle may not have happened).
                input.screenSize = {static_cast<float>(window->width()),
                                    static_cast<float>(window->height())};
                const engine::Vector2 pixels{static_cast<float>(window->drawableWidth()),
                                             static_cast<float>(window->drawableHeight())};
                ui.SetViewport(input.screenSize, pixels);
                if (pixels != shownSize) {
                    shownSize = pixels;
                    engine::Transcript::Say(
                        "window", std::to_string(window->width()) + "x" + std::to_string(window->height()) +
                                      " points, " + std::to_string(window->drawableWidth()) + "x" +
                                      std::to_string(window->drawableHeight()) + " pixels");
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                run.Frame(static_cast<float>(static_cast<double>(now - last) / freq));
                last = now;
                if (!run.AfterFrame()) break;
                if (startupTiming) {
                    if (!firstShown) {
                        firstShown = true;
                        std::fprintf(stderr, "[startup] first frame\n");
                    }
                    if (world.Find("PlayButton")) {
                        std::fprintf(stderr, "[startup] menu frame\n");
                        break;
                    }
                }
            }
            run.PrintProfile();
            code = run.ExitCode();
            ui.ReleaseGl();
            render.AttachWindow(nullptr);
        }
    }
    engine::audio::AudioSystem::SetDefaultDevice(nullptr);
    engine::sdk::UrlOpener::SetHandler(nullptr);
    return code;
}
