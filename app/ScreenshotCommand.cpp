/*
 * Swaps the preferences for a copy in memory, builds a world with a game in it, and has the engine
 * capture one picture per requested time. The interface renderer is tied in through callbacks: one
 * sets it up once GL is ready, one adds its draw counts to each frame's statistics, and one
 * releases it. The results come back in the order of the requested files; they are reported one by
 * one until the first that was interrupted or failed, which decides the exit code.
 */
#include "app/ScreenshotCommand.h"

#include <cstdio>
#include <iostream>

#include "app/ExitCodes.h"
#include "content/Content.h"
#include "content/dev/RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiRenderer.h"
#include "game/Game.h"

namespace {
// A picture must not change the player's progress: the shot plays on a copy of the profile's
// preferences, as a fresh launch (which shows the main menu on the first arrival).
void UseThrowawayPreferences() {
    // The entries must be read before SetInstance puts the copy in their place. The menu value is
    // set after the loop so that it overrides the one copied from the profile.
    auto copy = engine::Prefs::InMemory();
    for (const auto& [key, value] : engine::Prefs::Instance().Entries()) copy->SetInt(key, value);
    copy->SetInt("mainMenuEnabler", 0);
    engine::Prefs::SetInstance(std::move(copy));
}
}  // namespace

int RunScreenshotCommand(const ScreenshotRequest& request) {
    // Comes before the world and the game are made, so that they find the copy in place.
    UseThrowawayPreferences();
    content::RegisterAll();
    content::RegisterRenderTestScene();
    engine::World world;
    GameOptions session;
    session.autoplay = request.autoplay;
    session.playFrontEnd = request.autoplay;
    session.takeDoubledReward = request.autoplayDouble;
    // The request counts levels from 1 and the game from 0: level 3 becomes index 2.
    if (request.level) session.level = *request.level - 1;
    const Game game(world, std::move(session));
    engine::render::ScreenshotOptions options;
    options.width = request.width;
    options.height = request.height;
    options.drawnFrames = request.drawnFrames;
    options.onGlReady = [](engine::World& w, int width, int height) {
        auto& ui = w.GetSystem<engine::ui::UiRenderer>();
        ui.InitGl();
        ui.SetViewport({static_cast<float>(width), static_cast<float>(height)},
                       {static_cast<float>(width), static_cast<float>(height)});
    };
    options.onGlRelease = [](engine::World& w) { w.GetSystem<engine::ui::UiRenderer>().ReleaseGl(); };
    options.onFrameDrawn = [](engine::World& w, engine::render::RenderStats& stats) {
        const auto& ui = w.GetSystem<engine::ui::UiRenderer>();
        stats.drawCalls += ui.lastDrawCalls();
        stats.triangles += ui.lastTriangles();
    };
    // The lambda holds a copy of the pointer, so the flag it points to must outlive the capture.
    if (request.stop) options.stopRequested = [stop = request.stop] { return stop->load(); };
    std::vector<engine::render::ScreenshotResult> results;
    try {
        results = engine::render::Screenshot::CaptureSeries(world, request.scene, request.times,
                                                            request.files, options);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("screenshot failed: ") + e.what());
        return 1;
    }
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        // Checked before `ok`, so that an interrupted series gives its own exit code and not the
        // general 1.
        if (r.interrupted) {
            engine::Log::Error(r.error);
            return kExitInterrupted;
        }
        if (!r.ok) {
            engine::Log::Error(r.error);
            return 1;
        }
        std::cout << "wrote " << request.files[i].string() << " (" << r.width << "x" << r.height << ", scene "
                  << request.scene << " at " << request.times[i] << " s)\n";
        if (request.printStats) {
            std::cout << "stats: " << r.stats.ToString();
            // With a single timed frame the mean and the slowest would be the same number, so the
            // timing is left out.
            if (r.framesTimed > 1) {
                char buf[224];
                std::snprintf(buf, sizeof buf,
                              ", whole frame over the last %d frames: mean %.2f ms, slowest %.2f ms, "
                              "CPU of the game's thread mean %.2f ms, slowest %.2f ms, draw calls up to %d",
                              r.framesTimed, r.frameMeanMs, r.frameMaxMs, r.frameCpuMeanMs, r.frameCpuMaxMs,
                              r.drawCallsMax);
                std::cout << buf;
            }
            std::cout << "\n";
        }
    }
    return 0;
}
