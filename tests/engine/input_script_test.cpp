// Input scripts: read from their line format and fed through SDL's event queue to the SDL
// input source, where they arrive as a device's events would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"

using engine::input::InputEvent;
using engine::input::InputEventType;
using engine::input::InputScript;
using engine::input::InputScriptError;
using engine::input::Key;

namespace {

// Runs a world whose input system takes its events from SDL's queue, so a test feeds a script,
// steps the world and then reads keys and pointers from the input system as a game would.
class InputScriptFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before the init, which is when SDL installs its SIGINT and
        // SIGTERM handlers; with them, Ctrl+C would become a quit event instead of ending the test
        // run.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The queue belongs to the whole process, so events left over from an earlier test would
        // otherwise arrive in this test's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        world = std::make_unique<engine::World>();
        input = &world->GetSystem<engine::input::InputSystem>();
        source = std::make_shared<engine::input::SdlInputSource>(false);
        // With no window to measure, this is the size that turns finger places from 0..1 into
        // points: 0.5 across becomes 0.5 * 1280 = 640.
        source->sizeWithoutWindow = {1280, 720};
        input->AddSource(source);
    }
    void TearDown() override {
        // The world, which was handed the source, goes before the test's own reference to it, and
        // both go before SDL's events are shut down.
        world.reset();
        source.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // One frame as a run plays it: the script's due events first, at the frame boundary.
    // Returns the time the frame started at.
    double Frame(InputScript& script) {
        // Read before the frame runs, because world->Frame moves this time on; what is returned is
        // the time the script was fed with.
        const double start = world->unscaledTime();
        script.Feed(start, 0);
        world->Frame(1.0f / 60.0f);
        return start;
    }

    std::unique_ptr<engine::World> world;
    // Belongs to the world and dangles once TearDown has reset it.
    engine::input::InputSystem* input = nullptr;
    std::shared_ptr<engine::input::SdlInputSource> source;
};

TEST_F(InputScriptFeedTest, EventsArriveInTheFrameThatStartsAtTheirTimeAsTheDevicesWouldSendThem) {
    InputScript script = InputScript::Parse(
        "# hold w for half a second, then tap Return\n"
        "0.5 keydown w\n"
        "\n"
        "1.0 keyup W   # either case\n"
        "1.0 key Return\n"
        "1.5 click 100 200\n"
        "2.0 touchdown 2 0.5 0.25\n"
        "2.1 touchmove 2 0.75 0.25\n"
        "2.2 touchup 2\n",
        "walk.txt");
    std::map<std::string, double> seen;  // first frame start at which each thing was seen
    // emplace leaves an entry that is already there alone, so "w held", true on many frames in a
    // row, keeps the time of the first.
    auto See = [&](const std::string& what, double at) { seen.emplace(what, at); };
    std::vector<InputEvent> pointer;
    while (world->unscaledTime() < 3) {
        const double at = Frame(script);
        if (input->GetKeyDown(Key::W)) See("w down", at);
        if (input->GetKey(Key::W)) See("w held", at);
        if (input->GetKeyUp(Key::W)) See("w up", at);
        if (input->GetKeyDown(Key::Return)) See("Return down", at);
        if (input->GetKeyUp(Key::Return)) See("Return up", at);
        if (input->GetKey(Key::Return) && input->GetKeyUp(Key::Return)) See("Return down and up at once", at);
        for (const auto& e : input->pointerEvents()) {
            pointer.push_back(e);
            See("pointer " + std::to_string(static_cast<int>(e.type)) + " " + std::to_string(e.pointer), at);
        }
    }
    EXPECT_TRUE(script.finished());
    const double frame = 1.0 / 60.0;
    // Frame n starts at about n/60 s, so 0.5 s is frame 30. The tolerance takes up the rounding of
    // summed frame lengths but is far below 1/60 = 0.0167 s, so an event one frame late fails.
    EXPECT_NEAR(seen.at("w down"), 0.5, 1e-4);
    EXPECT_NEAR(seen.at("w held"), 0.5, 1e-4);
    EXPECT_NEAR(seen.at("w up"), 1.0, 1e-4);
    EXPECT_NEAR(seen.at("Return down"), 1.0, 1e-4);
    // "key" lets go at the next frame: a press the game sees, then a release.
    EXPECT_NEAR(seen.at("Return up"), 1.0 + frame, 1e-4);
    EXPECT_EQ(seen.count("Return down and up at once"), 0u);

    // The mouse acts as a finger; fingers come in window points of the 1280x720 screen.
    using T = InputEventType;
    // Two from the click (down, up) and three from finger 2 (down, move, up), in the script's
    // order.
    ASSERT_EQ(pointer.size(), 5u);
    EXPECT_EQ(pointer[0].type, T::PointerDown);
    EXPECT_EQ(pointer[0].pointer, engine::input::MousePointer);
    EXPECT_EQ(pointer[0].position, engine::Vector2(100, 200));
    EXPECT_EQ(pointer[1].type, T::PointerUp);
    // The -1 is the mouse pointer's id as See wrote it into the key; at() throws if no such event
    // was seen, which fails the test.
    EXPECT_NEAR(seen.at("pointer " + std::to_string(static_cast<int>(T::PointerDown)) + " -1"), 1.5, 1e-4);
    EXPECT_NEAR(seen.at("pointer " + std::to_string(static_cast<int>(T::PointerUp)) + " -1"), 1.5 + frame,
                1e-4);
    EXPECT_EQ(pointer[2].type, T::PointerDown);
    EXPECT_EQ(pointer[2].pointer, 2);
    // 0.5 * 1280 = 640 and 0.25 * 720 = 180; the later move to 0.75 gives 0.75 * 1280 = 960.
    EXPECT_EQ(pointer[2].position, engine::Vector2(640, 180));
    EXPECT_EQ(pointer[3].type, T::PointerMove);
    EXPECT_EQ(pointer[3].position, engine::Vector2(960, 180));
    // A touchup without a place lifts the finger where it last was.
    EXPECT_EQ(pointer[4].type, T::PointerUp);
    EXPECT_EQ(pointer[4].position, engine::Vector2(960, 180));
    // A lifted pointer must leave the list, the mouse's as well as the finger's.
    EXPECT_TRUE(input->pointers().empty());
}

TEST_F(InputScriptFeedTest, TwoEventsAtOneTimeKeepTheirOrderAndATapIsSeenBeforeItsRelease) {
    // Two taps of w at the same time: down, up, down, up in four frames, never merged.
    InputScript script = InputScript::Parse("0 key w\n0 key w\n", "twice.txt");
    int presses = 0, releases = 0;
    // Four frames are needed; the two to spare would show a press or release too many.
    for (int i = 0; i < 6; ++i) {
        Frame(script);
        // The bool adds 0 or 1.
        presses += input->GetKeyDown(Key::W);
        releases += input->GetKeyUp(Key::W);
        EXPECT_FALSE(input->GetKeyDown(Key::W) && input->GetKeyUp(Key::W)) << "frame " << i;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}

TEST(InputScriptParse, EveryMistakeNamesTheFileAndLine) {
    struct Case {
        std::string script;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"1 jump\n", "s.txt:1: unknown event \"jump\" (known: keydown, keyup, key, click"},
        {"# fine\n2 key w\n1 key w\n", "s.txt:3: time 1 is before the previous event's"},
        {"1 key Bogus\n", "s.txt:1: unknown key name \"Bogus\""},
        {"soon key w\n", "s.txt:1: the time must be a number of seconds, 0 or more, got \"soon\""},
        {"-1 key w\n", "s.txt:1: the time must be a number of seconds, 0 or more, got \"-1\""},
        {"nan key w\n", "s.txt:1: the time must be a number"},
        {"1e999 key w\n", "s.txt:1: the time must be a number"},
        {"1.5s key w\n", "s.txt:1: the time must be a number"},
        {"1\n", "s.txt:1: a line is TIME EVENT [ARGUMENTS], got \"1\""},
        {"1 key\n", "s.txt:1: key takes one key name, got 0 arguments"},
        {"1 keydown w a\n", "s.txt:1: keydown takes one key name, got 2 arguments"},
        {"1 click 10\n", "s.txt:1: click takes X Y (window points), got 1 argument"},
        {"1 click 10 ten\n", "s.txt:1: y must be a whole number of window points"},
        {"1 mousemove -5 10\n", "s.txt:1: x must be a whole number of window points"},
        {"1 mousedown 10.5 10\n", "s.txt:1: x must be a whole number of window points"},
        {"1 touchdown 1 1.5 0.5\n", "s.txt:1: x must be a number from 0 to 1"},
        {"1 touchdown one 0.5 0.5\n", "s.txt:1: the finger id must be a whole number"},
        {"1 touchmove 1 0.5 0.5\n", "s.txt:1: finger 1 is not down (touchdown first)"},
        {"1 touchdown 1 0.5 0.5\n2 touchdown 1 0.5 0.5\n", "s.txt:2: finger 1 is already down"},
        {"1 touchdown 1 0.5 0.5\n2 touchup 1 0.5\n", "s.txt:2: touchup takes ID [X Y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Caught by hand because the message has to be looked at; an exception of another type
        // escapes and fails the test.
        try {
            InputScript::Parse(c.script, "s.txt");
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

TEST(InputScriptParse, KeyAndClickAreAPressAndAReleaseOneFrameApart) {
    const InputScript script = InputScript::Parse("0.25 key Space\n0.5 click 3 4 # Accept\n", "s.txt");
    using K = InputScript::Kind;
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, K::KeyDown);
    EXPECT_EQ(e[0].scancode, SDL_SCANCODE_SPACE);
    EXPECT_EQ(e[0].keycode, SDLK_SPACE);
    EXPECT_EQ(e[1].kind, K::KeyUp);
    // The release carries the same time as its press; this flag is what holds it back to the
    // following frame.
    EXPECT_TRUE(e[1].nextFrame);
    EXPECT_FALSE(e[0].nextFrame);
    EXPECT_EQ(e[2].kind, K::MouseDown);
    EXPECT_EQ(e[3].kind, K::MouseUp);
    EXPECT_EQ(e[3].x, 3);
    EXPECT_EQ(e[3].y, 4);
    // Lines count from 1, and both events made from a click carry the line they came from.
    EXPECT_EQ(e[2].line, 2);
    // The text is kept without the trailing comment and the space before it.
    EXPECT_EQ(e[2].text, "0.5 click 3 4");
}

}  // namespace
