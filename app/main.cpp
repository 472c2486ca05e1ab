// wobbleton: the game, headless runs, screenshots and the profile inspection commands.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/LevelsCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/ServiceCommands.h"
#include "app/TournamentCommand.h"
#include "app/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Product.h"
#include "engine/platform/ProfileLock.h"
#include "engine/prefs/Prefs.h"

namespace {

// Written by the signal handler and watched by the code that is handed its address or a reference.
// Nothing here sets it back to false, so one signal holds for the rest of the process.
std::atomic<bool> stopRequested{false};
// A handler can interrupt the program at any point, even inside an allocation, so it must do no
// more than store the flag: no logging, no locks, no clean-up.
void OnSignal(int) {
    stopRequested = true;
}
// Ctrl+C and SIGTERM end runs and screenshots between two frames, so that the stores are
// closed and the private display is stopped; the exit code is then kExitInterrupted. Set before
// the profile is opened, so that a signal while the game loads ends it the same way.
void StopOnSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

// Either an X11 or a Wayland display is enough. A variable that is set but empty counts as
// missing, so DISPLAY="" alone gives false.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

SessionOptions SessionOf(const CommandLine& line) {
    SessionOptions options;
    options.dataDir = line.dataDir.empty() ? engine::platform::DefaultDataDir() : line.dataDir;
    options.seed = line.seed;
    options.level = line.level;
    return options;
}

// The reading commands say so when nothing in the profile can be looked up, rather than show it
// as empty.
bool ProfileCanBeRead(const std::filesystem::path& dir) {
    const std::string why = engine::platform::WhyDirCannotBeSearched(dir);
    if (why.empty()) return true;
    engine::Log::Error("the data directory " + dir.string() + " cannot be read: " + why);
    return false;
}

// `prefs`: reads the store without creating or changing anything.
int PrintPrefs(const CommandLine& line) {
    if (!ProfileCanBeRead(SessionOf(line).dataDir)) return 1;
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

// `prefs set KEY VALUE`: one committed write to the profile's store, refused while a game has it.
int SetPref(const CommandLine& line) {
    const auto dir = SessionOf(line).dataDir;
    try {
        engine::platform::EnsureWritableDir(dir);
        const auto lock = engine::platform::ProfileLock::Acquire(dir);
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
    StopOnSignals();
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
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
    request.level = line.level;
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
    StopOnSignals();
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    engine::sdk::ServiceSettings services;
    try {
        services = LoadServiceSettings(options.dataDir, line.remoteConfig, session->profileReadable());
    } catch (const engine::sdk::ServiceSettingsError& e) {
        engine::Log::Error(e.what());
        return 2;
    }
    if (options.seed) services.ads.seed = *options.seed;

    bool headless = line.headless;
    if (!headless && !HaveDisplay()) {
        engine::Log::Warn("no display found; running headless");
        headless = true;
    }
    try {
        // The services must outlive the world of the run. A script without --autoplay is the
        // player: it closes the ads it is shown.
        ServiceHost serviceHost(options.dataDir, services, headless, session->holdsProfile(),
                                run.script && !line.autoplay);
        run.seconds = line.seconds;
        run.autoplay = line.autoplay;
        run.autoplayDouble = line.autoplayDouble;
        run.autoplaySkill = line.autoplaySkill;
        run.matches = line.matches;
        run.json = line.json;
        run.profile = line.profile;
        run.seed = options.seed.value_or(0x5eed);
        run.level = line.level;  // the generator's own seed when none is given
        const int status = headless ? RunHeadless(run, stopRequested) : RunWindowed(run, stopRequested);
        return stopRequested ? kExitInterrupted : status;
    } catch (const std::exception& e) {
        // A bad data asset (or any other fault found while running) stops the game with its message.
        engine::Log::Error(e.what());
        return 1;
    }
}

}  // namespace

// Any command may be the first to read a data asset (the level list, say, when `--level` is
// checked): a bad or missing one ends the program with its message and status 1, never an abort.
int main(int argc, char** argv) try {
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
            if (!ProfileCanBeRead(SessionOf(line).dataDir)) return 1;
            return RunEventsCommand(SessionOf(line).dataDir, line.eventsJson);
        case Command::Notifications:
            if (!ProfileCanBeRead(SessionOf(line).dataDir)) return 1;
            return RunNotificationsCommand(SessionOf(line).dataDir);
        case Command::Levels:
            return RunLevelsCommand(line.levelsJson);
        case Command::Tournament:
            return RunTournamentCommand(line, parsed.usage);
        case Command::Screenshot:
        case Command::Play:
            break;
    }
    // A level past the last one is a usage error like any other, found once the levels are read.
    if (!CheckLevelChoice(line.level)) {
        std::cerr << "\n" << parsed.usage;
        return 2;
    }
    return line.command == Command::Screenshot ? Screenshot(line) : Play(line);
} catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return 1;
}
