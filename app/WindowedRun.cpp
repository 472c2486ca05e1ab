#include "app/WindowedRun.h"

#include <SDL2/SDL.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/UiRenderer.h"

namespace {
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

int RunWindowed(std::optional<double> seconds) {
    std::string error;
    std::unique_ptr<engine::platform::Window> window = engine::platform::Window::Open({}, error);
    if (!window) {
        engine::Log::Error(error);
        return 1;
    }
    OpenLinksInTheBrowser();
    // A missing audio device leaves the game silent (said once), not stopped.
    engine::audio::AudioSystem::SetDefaultDevice(engine::audio::SdlAudioDevice::OpenOrSilent());
    int code = 0;
    {
        engine::World world;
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
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            while (!input.quitRequested() && !window->closeRequested()) {
                if (seconds && world.time() >= *seconds - 1e-9) break;
                // Pointers come in window points, drawing goes to drawable pixels.
                input.screenSize = {static_cast<float>(window->width()),
                                    static_cast<float>(window->height())};
                ui.SetViewport(input.screenSize, {static_cast<float>(window->drawableWidth()),
                                                  static_cast<float>(window->drawableHeight())});
                const Uint64 now = SDL_GetPerformanceCounter();
                world.Frame(static_cast<float>(static_cast<double>(now - last) / freq));
                last = now;
            }
            ui.ReleaseGl();
            render.AttachWindow(nullptr);
        }
    }
    engine::audio::AudioSystem::SetDefaultDevice(nullptr);
    engine::sdk::UrlOpener::SetHandler(nullptr);
    return code;
}
