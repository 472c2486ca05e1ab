#include "app/WindowedRun.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/ui/UiRenderer.h"

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

// The sounds are heard from the main camera.
void EnsureListener(engine::World& world) {
    if (world.FindObjectOfType<engine::audio::AudioListener>()) return;
    auto cams = world.FindGameObjectsWithTag("MainCamera");
    if (!cams.empty()) cams.front()->AddComponent<engine::audio::AudioListener>();
}

}  // namespace

int RunWindowed(double seconds, bool timed) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "wobbleton: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SdlWindow win;
    win.window = SDL_CreateWindow("Wobbleton", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (win.window) win.context = SDL_GL_CreateContext(win.window);
    if (!win.window || !win.context) {
        std::cerr << "wobbleton: cannot open an OpenGL 3.3 window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);

    // A missing audio device leaves the game silent (said once), not stopped.
    engine::audio::AudioSystem::SetDefaultDevice(engine::audio::SdlAudioDevice::OpenOrSilent());
    int code = 0;
    {
        engine::World world;
        auto sdlInput = std::make_shared<engine::input::SdlInputSource>();
        bool fullscreen = false;
        auto& input = world.GetSystem<engine::input::InputSystem>();
        input.AddSource(sdlInput);
        auto& ui = world.GetSystem<engine::ui::UiRenderer>();
        try {
            ui.InitGl();
        } catch (const std::exception& e) {
            std::cerr << "wobbleton: " << e.what() << "\n";
            code = 1;
        }
        if (code == 0) {
            world.LoadSceneNow("StartUp");
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            while (!input.quitRequested()) {
                if (timed && world.time() >= seconds - 1e-9) break;
                int w = 0, h = 0, pw = 0, ph = 0;
                SDL_GetWindowSize(win.window, &w, &h);
                SDL_GL_GetDrawableSize(win.window, &pw, &ph);
                input.screenSize = {static_cast<float>(w), static_cast<float>(h)};
                ui.SetViewport(input.screenSize, {static_cast<float>(pw), static_cast<float>(ph)});
                if (input.GetKeyDown(engine::input::Key::F11)) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(win.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                glViewport(0, 0, pw, ph);
                glClearColor(0.36f, 0.62f, 0.85f, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                const Uint64 now = SDL_GetPerformanceCounter();
                const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
                last = now;
                world.Frame(dt);
                EnsureListener(world);
                SDL_GL_SwapWindow(win.window);
            }
            ui.ReleaseGl();
        }
    }
    engine::audio::AudioSystem::SetDefaultDevice(nullptr);
    SDL_Quit();
    return code;
}
