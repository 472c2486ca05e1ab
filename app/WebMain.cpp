// wobbleton in a browser page: the same session and run as the desktop's, driven by the
// browser's main loop (one call per animation frame) instead of a loop of our own.
//
// The page's query is the command line: "?autoplay&matches=2&seed=7&json&level=3" reads as
// "--autoplay --matches 2 --seed 7 --json --level 3". A bad value is said on the page in the
// command line's words and the game starts with the defaults. A bounded autoplay (matches or
// seconds) runs as the desktop's headless one does: frames of a fixed 1/60 s, as many as the
// browser gives time for, so that a seed repeats to the bit; with "headless" nothing is drawn.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/GameSession.h"
#include "app/LevelsCommand.h"
#include "app/ServiceCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Product.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/Browser.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace web = engine::platform::web;

namespace {

// The parameters the page takes: the command line's options that mean something in a page.
const std::vector<std::string>& PageOptions() {
    static const std::vector<std::string> names = {"autoplay", "autoplay-double", "matches", "seed",
                                                   "json",     "level",           "seconds", "headless"};
    return names;
}

std::string Decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "a&b=1" -> {"--a", "--b=1"}. A name the page does not take (a desktop-only option such as
// data-dir, or no option at all) is named in `unknown`, as the command line names an argument it
// does not expect.
std::vector<std::string> ArgumentsOf(const std::string& query, std::string& unknown) {
    std::vector<std::string> args;
    std::stringstream in(query);
    std::string part;
    while (std::getline(in, part, '&')) {
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        const std::string name = Decoded(part.substr(0, eq));
        if (std::find(PageOptions().begin(), PageOptions().end(), name) == PageOptions().end()) {
            if (unknown.empty()) unknown = "--" + name;
            continue;
        }
        args.push_back("--" + name + (eq == std::string::npos ? "" : "=" + Decoded(part.substr(eq + 1))));
    }
    return args;
}

// The first line of what the command line said (its message, without the usage after it).
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The query as the command line; a bad one is said on the page and the defaults are used.
CommandLine LineOfPage() {
    std::vector<std::string> args = {"wobbleton"};
    std::string unknown;
    for (auto& a : ArgumentsOf(web::Query(), unknown)) args.push_back(a);
    const auto parse = [](const std::vector<std::string>& a, std::string& said) {
        std::vector<const char*> argv;
        for (const auto& s : a) argv.push_back(s.c_str());
        std::ostringstream out, err;
        ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
        said = FirstLine(err.str().empty() ? out.str() : err.str());
        return parsed;
    };
    std::string said;
    ParsedCommandLine parsed = parse(args, said);
    if (!unknown.empty()) {
        said = "wobbleton: The following argument was not expected: " + unknown;
    } else if (parsed.line && parsed.line->command == Command::Play) {
        // A level past the last is found once the levels are read, as on the desktop.
        std::ostringstream err;
        auto* old = std::cerr.rdbuf(err.rdbuf());
        const bool levelOk = CheckLevelChoice(parsed.line->level);
        std::cerr.rdbuf(old);
        if (levelOk) return *parsed.line;
        said = FirstLine(err.str());
    }
    web::ShowNotice(said);
    std::cerr << said << "\n";
    std::string ignored;
    return *parse({"wobbleton"}, ignored).line;
}

// Everything that lives from one animation frame to the next.
struct WebGame {
    CommandLine line;
    RunOptions run;
    bool headless = false;
    bool fixedFrames = false;  // a bounded autoplay: fixed frame time, repeatable
    std::atomic<bool> stop{false};
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ServiceHost> services;
    std::unique_ptr<engine::platform::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<GameRun> gameRun;
    double lastMs = 0;
    // What the frames of a played game cost on this thread (bench/web-bench.mjs reads it).
    std::vector<double> frameCosts;
    bool firstFrameSaid = false;
    bool menuSaid = false, consentSaid = false;
};

WebGame* theGame = nullptr;

void Finish(WebGame& g) {
    emscripten_cancel_main_loop();
    g.gameRun->PrintProfile();
    const int code = g.gameRun->ExitCode();
    if (g.window) {
        g.world->GetSystem<engine::ui::UiRenderer>().ReleaseGl();
        g.world->GetSystem<engine::render::RenderSystem>().AttachWindow(nullptr);
    }
    web::SetPageState("gameTime", std::to_string(g.world->time()));
    web::SetPageState("exit", std::to_string(code));
    if (code != 0)
        web::ShowNotice("The game stopped (exit code " + std::to_string(code) +
                        "); reload the page to play again.");
}

// What the tests and the page wait for: the first frame, the consent pop-up, the menu.
void SayWhereTheGameIs(WebGame& g) {
    if (!g.firstFrameSaid) {
        g.firstFrameSaid = true;
        web::SetPageState("firstFrame", std::to_string(web::NowMs()));
    }
    if (!g.consentSaid && g.world->Find("AcceptButton")) {
        g.consentSaid = true;
        web::SetPageState("consent", std::to_string(web::NowMs()));
    }
    if (!g.menuSaid && g.world->Find("PlayButton")) {
        g.menuSaid = true;
        web::SetPageState("menu", std::to_string(web::NowMs()));
    }
}

// Every 60 frames: the mean and the slowest of them, and how many fighters were in the match.
void NoteFrameCost(WebGame& g, double ms) {
    g.frameCosts.push_back(ms);
    if (g.frameCosts.size() < 60) return;
    double sum = 0, most = 0;
    for (const double c : g.frameCosts) {
        sum += c;
        most = std::max(most, c);
    }
    g.frameCosts.clear();
    web::SetPageState("fighters", std::to_string(g.gameRun->game().FightersInMatch()));
    web::SetPageState("frameMsMax", std::to_string(most));
    web::SetPageState("frameMs", std::to_string(sum / 60));
    web::SetPageState("frames", std::to_string(g.world->frameCount()));
}

bool OneFrame(WebGame& g, float seconds, bool draw) {
    if (!g.gameRun->BeforeFrame(g.stop, g.window ? g.window->id() : 0)) return false;
    auto& input = g.world->GetSystem<engine::input::InputSystem>();
    if (g.window) {
        input.screenSize = {static_cast<float>(g.window->width()), static_cast<float>(g.window->height())};
        g.world->GetSystem<engine::ui::UiRenderer>().SetViewport(
            input.screenSize,
            {static_cast<float>(g.window->drawableWidth()), static_cast<float>(g.window->drawableHeight())});
    }
    g.world->GetSystem<engine::render::RenderSystem>().renderingEnabled = draw && g.window;
    g.gameRun->Frame(seconds);
    return g.gameRun->AfterFrame();
}

void AnimationFrame(void* arg) {
    auto& g = *static_cast<WebGame*>(arg);
    const double now = web::NowMs();
    // A hidden tab holds the game (the page holds the sound); it resumes where it stood.
    if (web::PageHidden()) {
        g.lastMs = now;
        return;
    }
    bool going = true;
    if (g.fixedFrames) {
        // As many fixed frames as fit in a slice of this animation frame, the last one drawn.
        const double until = now + (g.headless ? 40.0 : 25.0);
        do {
            const bool last = web::NowMs() + 2.0 >= until;
            going = OneFrame(g, 1.0f / 60.0f, last);
        } while (going && web::NowMs() < until);
    } else {
        const double ms = g.lastMs > 0 ? std::min(now - g.lastMs, 250.0) : 1000.0 / 60.0;
        going = OneFrame(g, static_cast<float>(ms / 1000.0), true);
        NoteFrameCost(g, web::NowMs() - now);
    }
    g.lastMs = now;
    SayWhereTheGameIs(g);
    if (!going) Finish(g);
}

// The engine's warnings and errors go to the console as on a terminal, and to the page.
void LogToPage() {
    engine::Log::SetSink([](engine::Log::Level level, std::string_view m) {
        if (level == engine::Log::Level::Info) {
            web::ConsoleLog("wobbleton: " + std::string(m));
            return;
        }
        const std::string line = std::string("wobbleton: ") +
                                 (level == engine::Log::Level::Warn ? "warning: " : "") + std::string(m);
        std::fprintf(stderr, "%s\n", line.c_str());
        web::ShowNotice(line);
    });
}

}  // namespace

// What the page (and its tests) may ask the game: where a widget is, a preference, where the
// player's fighter stands. Strings are returned in a buffer that the next call reuses.
extern "C" {

// The shown widget `name` in page points: "x y width height", or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* wobbleton_widget_rect(const char* name) {
    static std::string out;
    out.clear();
    if (!theGame || !theGame->world) return out.c_str();
    engine::World& world = *theGame->world;
    const engine::GameObject* object = world.Find(name);
    engine::ui::Rect r;
    if (object && world.GetSystem<engine::ui::UiSystem>().ScreenRect(*object, r))
        out = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
              std::to_string(r.h);
    return out.c_str();
}

// Seconds of game time so far (scaled: a paused game stands still).
EMSCRIPTEN_KEEPALIVE double wobbleton_game_time() {
    return theGame && theGame->world ? theGame->world->time() : 0;
}

EMSCRIPTEN_KEEPALIVE int wobbleton_pref(const char* key) {
    return engine::Prefs::Instance().GetInt(key);
}

// "x y z" of the player's fighter in a match, or "".
EMSCRIPTEN_KEEPALIVE const char* wobbleton_player_position() {
    static std::string out;
    out.clear();
    const auto position =
        theGame && theGame->gameRun ? theGame->gameRun->game().PlayerPosition() : std::nullopt;
    if (!position) return out.c_str();
    const engine::Vector3 at = *position;
    out = std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z);
    return out.c_str();
}
}

int main() try {
    engine::Log::SetProgramName("wobbleton");
    engine::platform::SetProduct({"Wobbleton", "wobbleton", "WOBBLETON"});
    LogToPage();
    auto* g = new WebGame();  // lives as long as the page
    theGame = g;
    g->line = LineOfPage();
    const CommandLine& line = g->line;

    SessionOptions options;
    options.dataDir = web::ProfileDir();
    options.seed = line.seed;
    options.level = line.level;
    g->session = std::make_unique<GameSession>(options);

    // The remote configuration the page found beside itself (shell.js put it there).
    std::optional<std::filesystem::path> remote;
    if (std::filesystem::exists("/remote_config.json")) remote = "/remote_config.json";
    engine::sdk::ServiceSettings services =
        LoadServiceSettings(options.dataDir, remote, g->session->profileReadable());
    if (options.seed) services.ads.seed = *options.seed;

    g->headless = line.headless;
    g->fixedFrames = line.autoplay && (line.matches || line.seconds);
    // A repeatable run counts the services' time on the game's clock, as headless ones do.
    g->services = std::make_unique<ServiceHost>(options.dataDir, services, g->headless || g->fixedFrames,
                                                g->session->holdsProfile(), false);
    RunOptions& run = g->run;
    run.seconds = line.seconds;
    run.autoplay = line.autoplay;
    run.autoplayDouble = line.autoplayDouble;
    run.autoplaySkill = line.autoplaySkill;
    run.matches = line.matches;
    run.json = line.json;
    run.profile = line.profile;
    run.seed = options.seed.value_or(0x5eed);
    run.level = line.level;
    web::SetPageState("json", line.json ? "1" : "0");

    if (!g->headless) {
        std::string error;
        g->window = engine::platform::Window::Open({}, error);
        if (!g->window) {
            engine::Log::Error(error);
            return 1;
        }
        engine::sdk::UrlOpener::SetHandler([](const std::string& url) {
            engine::Transcript::Say("browser", "open " + url);
            EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
        });
        engine::audio::AudioSystem::SetDefaultDevice(engine::audio::SdlAudioDevice::OpenOrSilent());
    }
    g->world = std::make_unique<engine::World>();
    engine::World& world = *g->world;
    g->gameRun = std::make_unique<GameRun>(world, g->run, line.autoplay || line.json || g->headless);
    if (g->window) {
        world.GetSystem<engine::input::InputSystem>().AddSource(
            std::make_shared<engine::input::SdlInputSource>());
        world.GetSystem<engine::render::RenderSystem>().SetRenderer(
            std::make_unique<engine::render::GlRenderer>());
        world.GetSystem<engine::render::RenderSystem>().AttachWindow(g->window.get());
        world.GetSystem<engine::ui::UiRenderer>().InitGl();
    }
    world.LoadSceneNow("StartUp");
    emscripten_set_main_loop_arg(AnimationFrame, g, 0, false);
    return 0;
} catch (const std::exception& e) {
    // A bad data asset (or any other fault found while starting) stops the game with its message.
    engine::Log::Error(e.what());
    return 1;
}
