#include "app/HeadlessRun.h"

#include <SDL2/SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/RealTimePacer.h"
#include "engine/platform/Window.h"

namespace {

// A run without autoplay waits where a player who presses nothing would, and says so once.
class WaitNotice {
public:
    void Check(engine::World& world) {
        if (!consent_ && world.Find("AcceptButton")) {
            consent_ = true;
            engine::Log::Info("waiting at the consent pop-up: nobody is there to press Accept");
        } else if (!menu_ && world.Find("PlayButton")) {
            menu_ = true;
            engine::Log::Info("waiting in the main menu: nobody is there to press Play");
        }
    }

private:
    bool consent_ = false, menu_ = false;
};

// SDL's event queue without a display, read by the same input source as a window's devices,
// so that a script's presses take the path a player's take. The screen is laid out at the
// window's size, so a script's points mean the same place headless and in a window.
class ScriptedDevices {
public:
    explicit ScriptedDevices(engine::World& world) : input_(world.GetSystem<engine::input::InputSystem>()) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start SDL's event queue for the input script: ") +
                                     SDL_GetError());
        const engine::platform::WindowOptions window;
        const engine::Vector2 size{static_cast<float>(window.width), static_cast<float>(window.height)};
        source_ = std::make_shared<engine::input::SdlInputSource>(false);
        source_->sizeWithoutWindow = size;
        input_.screenSize = size;
        input_.AddSource(source_);
    }
    ~ScriptedDevices() {
        input_.RemoveSource(source_.get());
        source_.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    ScriptedDevices(const ScriptedDevices&) = delete;
    ScriptedDevices& operator=(const ScriptedDevices&) = delete;

private:
    engine::input::InputSystem& input_;
    std::shared_ptr<engine::input::SdlInputSource> source_;
};

}  // namespace

int RunHeadless(const RunOptions& options, const std::atomic<bool>& stop) {
    engine::World world;
    GameRun run(world, options, true);
    std::unique_ptr<ScriptedDevices> devices;
    if (options.script) devices = std::make_unique<ScriptedDevices>(world);
    world.LoadSceneNow("StartUp");
    const float frame = 1.0f / 60.0f;
    const auto& seconds = options.seconds;
    const bool bounded = seconds || (options.autoplay && options.matches);
    // Game time can stand still (pause); the real-time cap keeps a bounded run finite.
    const double realCap = seconds ? *seconds * 4 + 30 : 0;
    engine::platform::RealTimePacer pacer;
    WaitNotice notice;
    while (true) {
        if (seconds && world.unscaledTime() >= realCap) break;
        if (!bounded) pacer.WaitFor(world.unscaledTime());
        if (!run.BeforeFrame(stop, 0)) break;
        run.Frame(frame);
        if (!options.autoplay && !options.script && world.frameCount() % 30 == 0) notice.Check(world);
        if (!run.AfterFrame()) break;
    }
    run.PrintProfile();
    return run.ExitCode();
}
