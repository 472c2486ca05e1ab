// wobbleton: the game, headless runs, screenshots and the profile inspection commands.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/LevelsCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/ServiceCommands.h"
#include "app/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Product.h"
#include "engine/prefs/Prefs.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) {
    stopRequested = true;
}
// Ctrl+C and SIGTERM end runs and screenshots between two frames, so that the stores are
// closed and the private display is stopped.
void StopOnSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

SessionOptions SessionOf(const CommandLine& line) {
    SessionOptions options;
    options.dataDir = line.dataDir.empty() ? engine::platform::DefaultDataDir() : line.dataDir;
    options.seed = line.seed;
    options.autoplay = line.autoplay;
    options.level = line.level;
    return options;
}

// `prefs`: reads the store without creating or changing anything.
int PrintPrefs(const CommandLine& line) {
    std::unique_ptr<engine::Prefs> prefs;
    try {
        prefs = engine::Prefs::Snapshot(SessionOf(line).dataDir / "prefs.db");
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    for (const auto& [key, value] : prefs->Entries()) std::cout << key << "=" << value << "\n";
    return 0;
}

// `prefs set KEY VALUE`: one committed write to the profile's store.
int SetPref(const CommandLine& line) {
    const auto dir = SessionOf(line).dataDir;
    try {
        engine::platform::EnsureWritableDir(dir);
        std::string notice;
        auto prefs = engine::Prefs::Open(dir / "prefs.db", &notice);
        if (!notice.empty()) engine::Log::Warn(notice);
        prefs->SetInt(line.prefKey, line.prefValue);
        return prefs->writeFailed() ? 1 : 0;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}

int Screenshot(const CommandLine& line) {
    SessionOptions options = SessionOf(line);
    options.readOnlyProfile = true;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    StopOnSignals();
    ScreenshotRequest request;
    request.scene = line.shotScene;
    request.times = line.shotTimes;
    request.files = ScreenshotFileNames(line.shotOut, line.shotTimes.size());
    request.printStats = line.shotStats;
    request.drawnFrames = line.shotFrames;
    request.width = line.shotWidth;
    request.height = line.shotHeight;
    request.stop = &stopRequested;
    request.autoplay = line.autoplay;
    request.autoplayDouble = line.autoplayDouble;
    return RunScreenshotCommand(request);
}

int Play(const CommandLine& line) {
    RunOptions run;
    if (line.inputScript) {
        // Checked before anything runs: a bad script is one message naming its line.
        try {
            run.script = std::make_shared<engine::input::InputScript>(
                engine::input::InputScript::Load(*line.inputScript));
        } catch (const engine::input::InputScriptError& e) {
            engine::Log::Error(e.what());
            return 2;
        }
    }
    const SessionOptions options = SessionOf(line);
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    engine::sdk::ServiceSettings services;
    try {
        services = LoadServiceSettings(options.dataDir, line.remoteConfig);
    } catch (const engine::sdk::ServiceSettingsError& e) {
        engine::Log::Error(e.what());
        return 2;
    }
    if (options.seed) services.ads.seed = *options.seed;

    StopOnSignals();
    bool headless = line.headless;
    if (!headless && !HaveDisplay()) {
        engine::Log::Warn("no display found; running headless");
        headless = true;
    }
    try {
        // The services must outlive the world of the run.
        ServiceHost serviceHost(options.dataDir, services, headless);
        run.seconds = line.seconds;
        run.autoplay = line.autoplay;
        run.autoplayDouble = line.autoplayDouble;
        run.matches = line.matches;
        run.json = line.json;
        run.profile = line.profile;
        run.seed = options.seed.value_or(0x5eed);  // the generator's own seed when none is given
        return headless ? RunHeadless(run, stopRequested) : RunWindowed(run, stopRequested);
    } catch (const std::exception& e) {
        // A bad data asset (or any other fault found while running) stops the game with its message.
        engine::Log::Error(e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetProgramName("wobbleton");
    engine::platform::SetProduct({"Wobbleton", "wobbleton", "WOBBLETON"});
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.line) return parsed.exitCode;
    const CommandLine& line = *parsed.line;
    switch (line.command) {
        case Command::PrintPrefs:
            return PrintPrefs(line);
        case Command::SetPref:
            return SetPref(line);
        case Command::Events:
            return RunEventsCommand(SessionOf(line).dataDir, line.eventsJson);
        case Command::Notifications:
            return RunNotificationsCommand(SessionOf(line).dataDir);
        case Command::Levels:
            return RunLevelsCommand(line.levelsJson);
        case Command::Screenshot:
            if (!ChooseLevelForNextMatch(line.level)) return 2;
            return Screenshot(line);
        case Command::Play:
            break;
    }
    if (!ChooseLevelForNextMatch(line.level)) return 2;
    return Play(line);
}
