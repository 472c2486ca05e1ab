// wobbleton: the game, headless runs and the profile inspection commands.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "app/LevelsCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/ServiceCommands.h"
#include "app/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) {
    stopRequested = true;
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

int RunHeadless(double seconds, bool timed) {
    engine::Transcript::SetEnabled(true);
    engine::World world;
    world.LoadSceneNow("StartUp");
    const float frame = 1.0f / 60.0f;
    // Game time can stand still (pause); the real-time cap keeps a timed run finite.
    const double realCap = seconds * 4 + 30;
    while (!stopRequested) {
        if (timed && (world.time() >= seconds - 1e-9 || world.unscaledTime() >= realCap)) break;
        world.Frame(frame);
    }
    return 0;
}

int PrintPrefs() {
    for (const auto& [key, value] : engine::Prefs::Instance().Entries())
        std::cout << key << "=" << value << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Wobbleton: a party brawler. Without a subcommand the game starts."};
    app.set_help_all_flag("--help-all", "Show every subcommand's options");
    bool headless = false;
    double seconds = 0;
    unsigned long long seed = 0;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without window and sound, printing what happens as text");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many seconds of game time")
                           ->check(CLI::PositiveNumber);
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
    app.add_option("--data-dir", dataDir, "Profile directory (default: $XDG_DATA_HOME/wobbleton)");
    std::string remoteConfig;
    app.add_option("--remote-config", remoteConfig, "Remote-configuration file (JSON)");

    auto* prefs = app.add_subcommand("prefs", "Print every stored preference as KEY=VALUE");
    auto* prefsSet = prefs->add_subcommand("set", "Store an integer preference");
    std::string key;
    std::string valueText;
    prefsSet->add_option("KEY", key, "Preference key")->required();
    prefsSet->add_option("VALUE", valueText, "Integer value")->required();
    auto* events =
        app.add_subcommand("events", "Print the profile's analytics events (delivered, then queued)");
    bool eventsJson = false;
    events->add_flag("--json", eventsJson, "Print them as JSON");
    auto* notifications =
        app.add_subcommand("notifications", "Print the notification channel and the scheduled reminders");
    auto* screenshot = app.add_subcommand("screenshot", "Render one frame of a scene to a PNG file");
    std::string shotScene;
    double shotAt = 0;
    std::string shotOut;
    bool shotStats = false;
    screenshot->add_option("--scene", shotScene, "Scene name (e.g. MainScene)")->required();
    screenshot->add_option("--at", shotAt, "Seconds of game time before the frame is taken")
        ->check(CLI::NonNegativeNumber);
    screenshot->add_option("--out", shotOut, "Output PNG file")->required();
    screenshot->add_flag("--stats", shotStats, "Print draw calls, triangles and CPU frame time");
    int shotWidth = 1280, shotHeight = 720;
    screenshot->add_option("--width", shotWidth, "Picture width in pixels")->check(CLI::Range(64, 4096));
    screenshot->add_option("--height", shotHeight, "Picture height in pixels")->check(CLI::Range(64, 4096));
    std::optional<int> level;
    app.add_option("--level", level, "Play this gameplay level (from 1) in the next match; progress is kept");
    auto* levels = app.add_subcommand("levels", "List the levels: environment, bots, trap set and traps");
    bool levelsJson = false;
    levels->add_flag("--json", levelsJson, "Print them as JSON");
    for (auto* sub : {events, notifications, screenshot, levels}) sub->fallthrough();
    app.require_subcommand(0, 1);
    prefs->fallthrough();
    prefsSet->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "wobbleton: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    int value = 0;
    if (*prefsSet) {
        try {
            size_t used = 0;
            const long v = std::stol(valueText, &used);
            if (used != valueText.size() || v < INT32_MIN || v > INT32_MAX)
                throw std::invalid_argument("range");
            value = static_cast<int>(v);
        } catch (const std::exception&) {
            std::cerr << "wobbleton: VALUE must be an integer, got \"" << valueText << "\"\n\n"
                      << prefsSet->help();
            return 2;
        }
    }

    SessionOptions options;
    options.dataDir = dataDir.empty() ? engine::platform::DefaultDataDir() : std::filesystem::path(dataDir);
    options.haveSeed = seedOpt->count() > 0;
    options.seed = seed;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        std::cerr << "wobbleton: " << e.what() << "\n";
        return 1;
    }

    if (*prefsSet) {
        engine::Prefs::Instance().SetInt(key, value);
        return 0;
    }
    if (*prefs) return PrintPrefs();
    if (*levels) return RunLevelsCommand(levelsJson);
    if (!ChooseLevelForNextMatch(level)) return 2;
    if (*events) return RunEventsCommand(options.dataDir, eventsJson);
    if (*notifications) return RunNotificationsCommand(options.dataDir);
    if (*screenshot)
        return RunScreenshotCommand(shotScene, shotAt, shotOut, shotStats, shotWidth, shotHeight);

    engine::sdk::ServiceSettings services;
    try {
        services = LoadServiceSettings(options.dataDir);
    } catch (const engine::sdk::ServiceSettingsError& e) {
        std::cerr << "wobbleton: " << e.what() << "\n";
        return 2;
    }
    if (!remoteConfig.empty()) services.remoteConfigFile = remoteConfig;
    if (options.haveSeed) services.ads.seed = options.seed;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!headless && !HaveDisplay()) {
        std::cerr << "wobbleton: no display found; running headless\n";
        headless = true;
    }
    try {
        // The services must outlive the world of the run.
        ServiceHost serviceHost(options.dataDir, services, headless);
        if (!headless) return RunWindowed(seconds, secondsOpt->count() > 0);
        return RunHeadless(seconds, secondsOpt->count() > 0);
    } catch (const std::exception& e) {
        // A bad data asset (or any other fault found while running) stops the game with its message.
        std::cerr << "wobbleton: " << e.what() << "\n";
        return 1;
    }
}
