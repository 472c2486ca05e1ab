#include "app/ScreenshotCommand.h"

#include <iostream>

#include "content/Content.h"
#include "content/render_test/RenderTestScene.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiRenderer.h"
#include "game/match/PreferenceManager.h"

namespace {
// A picture must not change the player's progress: the shot plays on a copy of the profile's
// preferences, as a fresh launch (which shows the main menu on the first arrival).
void UseThrowawayPreferences() {
    auto copy = engine::Prefs::InMemory();
    for (const auto& [key, value] : engine::Prefs::Instance().Entries()) copy->SetInt(key, value);
    copy->SetInt(PreferenceManager::mainMenuEnabler, 0);
    engine::Prefs::SetInstance(std::move(copy));
}
}  // namespace

int RunScreenshotCommand(const std::string& scene, double atSeconds, const std::string& out,
                         bool printStats) {
    UseThrowawayPreferences();
    content::RegisterAll();
    content::RegisterRenderTestScene();
    engine::World world;
    engine::render::ScreenshotOptions options;
    options.onGlReady = [](engine::World& w, int width, int height) {
        auto& ui = w.GetSystem<engine::ui::UiRenderer>();
        ui.InitGl();
        ui.SetViewport({static_cast<float>(width), static_cast<float>(height)},
                       {static_cast<float>(width), static_cast<float>(height)});
    };
    options.onGlRelease = [](engine::World& w) { w.GetSystem<engine::ui::UiRenderer>().ReleaseGl(); };
    engine::render::ScreenshotResult result;
    try {
        result = engine::render::Screenshot::Capture(world, scene, atSeconds, out, options);
    } catch (const std::exception& e) {
        std::cerr << "wobbleton: screenshot failed: " << e.what() << "\n";
        return 1;
    }
    if (!result.ok) {
        std::cerr << "wobbleton: " << result.error << "\n";
        return 1;
    }
    std::cout << "wrote " << out << " (" << result.width << "x" << result.height << ", scene " << scene
              << " at " << atSeconds << " s)\n";
    if (printStats) std::cout << "stats: " << result.stats.ToString() << "\n";
    return 0;
}
