/*
 * Turns the text of an input script into a list of events and plays them into SDL's queue frame by
 * frame. Parse splits each line into words, has a LineReader check them and appends one event, or
 * two for a tap; the first bad line throws, so no half-read script is ever returned. Feed then
 * walks the list with a cursor that only moves forward, and counts its own calls to space out the
 * halves of a tap. It checks nothing again and relies on Parse for the order of times and the
 * pairing of fingers.
 */
#include "engine/input/InputScript.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/core/ReadNumber.h"

namespace engine::input {

namespace {

const char* const KnownEvents =
    "keydown, keyup, key, click, mousedown, mouseup, mousemove, touchdown, touchmove, touchup";

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Reads one line of a script, saying what is wrong in the file's own terms.
class LineReader {
public:
    LineReader(const std::string& name, int line, std::vector<std::string> words)
        : name_(name), line_(line), words_(std::move(words)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw InputScriptError(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    const std::string& word(size_t i) const { return words_[i]; }

    // The event's own arguments (after the time and the event name) must be one of `counts`.
    size_t Arguments(std::initializer_list<size_t> counts, const std::string& shape) const {
        // Needs at least two words, which Parse checks first; with fewer the unsigned subtraction
        // would wrap round. "1.50 keydown w" has three words, so n is 1.
        const size_t n = words_.size() - 2;
        for (size_t c : counts)
            if (n == c) return n;
        Fail(words_[1] + " takes " + shape + ", got " + std::to_string(n) + " argument" +
             (n == 1 ? "" : "s"));
    }

    double Number(size_t i, const std::string& what, double lo, double hi,
                  const std::string& expected) const {
        const std::string& text = words_[i];
        double v = 0;
        const auto [ptr, ec] = engine::ReadDouble(text.data(), text.data() + text.size(), v);
        // The whole word must be used up, so "1.5x" fails although it starts with a number. The
        // isfinite test is needed for NaN, which is neither below lo nor above hi and would pass
        // both range checks.
        if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi)
            Fail(what + " must be " + expected + ", got " + Quoted(text));
        return v;
    }

    long long Integer(size_t i, const std::string& what, long long lo, long long hi,
                      const std::string& expected) const {
        const std::string& text = words_[i];
        long long v = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // std::from_chars takes no leading plus sign and stops at a decimal point, so "+5" and
        // "640.5" are both refused.
        if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi)
            Fail(what + " must be " + expected + ", got " + Quoted(text));
        return v;
    }

    // A key by its SDL name, as the physical key (the game reads keys by position).
    void Key(size_t i, InputScript::Event& e) const {
        const std::string& name = words_[i];
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN)
            Fail("unknown key name " + Quoted(name) +
                 " (SDL key names: w, a, s, d, Up, Return, Escape, Space, F11, ...)");
        e.scancode = scancode;
        // A one-character name becomes its lower-case character, so "W" and "w" both give 'w', as
        // SDL reports letter keys whatever Shift does. The cast to unsigned char keeps
        // std::tolower defined for bytes above 127.
        e.keycode = name.size() == 1 ? std::tolower(static_cast<unsigned char>(name[0]))
                                     : SDL_GetKeyFromName(name.c_str());
        if (e.keycode == SDLK_UNKNOWN) e.keycode = SDL_SCANCODE_TO_KEYCODE(scancode);
    }

    // Window points of the mouse.
    void Point(size_t i, InputScript::Event& e) const {
        const std::string expected = "a whole number of window points from 0 to 100000";
        e.x = static_cast<float>(Integer(i, "x", 0, 100000, expected));
        e.y = static_cast<float>(Integer(i + 1, "y", 0, 100000, expected));
    }

    // A finger's place across the window, from 0 to 1.
    void Finger(size_t i, InputScript::Event& e) const {
        // The upper limit is 0x7fffffff, the mask SdlInputSource puts on finger ids, so an id
        // written in a script gets through unchanged.
        e.finger = Integer(i, "the finger id", 0, 2147483647, "a whole number from 0 to 2147483647");
    }
    void FingerPoint(size_t i, InputScript::Event& e) const {
        const std::string expected = "a number from 0 to 1 (a share of the window)";
        e.x = static_cast<float>(Number(i, "x", 0, 1, expected));
        e.y = static_cast<float>(Number(i + 1, "y", 0, 1, expected));
    }

private:
    // Held by reference, so the string given to the constructor must outlive the reader.
    const std::string& name_;
    int line_;
    std::vector<std::string> words_;
};

// Cuts the line at the first '#', wherever it stands; without one, find gives npos and substr
// keeps the whole line. Splitting on white space also drops the '\r' that Windows line ends leave
// behind in a file read as binary.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw InputScriptError(file.string() + ": no such file");
    if (std::filesystem::is_directory(file, ec))
        throw InputScriptError(file.string() + ": is a directory, not an input script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(file.string() + ": cannot be read");
    std::stringstream text;
    // For an empty file this sets the fail flag of `text`, not of `in`; the string is then empty
    // and the result is a script with no events, finished from the start.
    text << in.rdbuf();
    if (in.bad()) throw InputScriptError(file.string() + ": cannot be read");
    return Parse(text.str(), file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream in(text);
    double previous = 0;
    // Fingers put down so far (and not yet lifted), for a touchup without a place.
    std::map<int64_t, std::pair<float, float>> fingers;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const std::vector<std::string> words = Words(raw);
        if (words.empty()) continue;
        LineReader line(name, number, words);
        if (words.size() < 2) line.Fail("a line is TIME EVENT [ARGUMENTS], got " + Quoted(words[0]));
        Event e;
        e.line = number;
        for (const auto& w : words) e.text += (e.text.empty() ? "" : " ") + w;
        e.time = line.Number(0, "the time", 0, 1e9, "a number of seconds, 0 or more");
        // Equal times are allowed and keep the order of the file. Feed stops at the first event
        // that is not due, so an earlier time further down would be held back by the later one
        // above it.
        if (e.time < previous)
            line.Fail("time " + words[0] + " is before the previous event's: times must not go backwards");
        previous = e.time;
        const std::string& event = words[1];
        if (event == "keydown" || event == "keyup" || event == "key") {
            // The count is checked before any argument is read, since the readers index the words
            // without a bounds check; the other branches keep this order too.
            line.Arguments({1}, "one key name");
            line.Key(2, e);
            e.kind = event == "keyup" ? Kind::KeyUp : Kind::KeyDown;
            script.events_.push_back(e);
            if (event == "key") {
                e.kind = Kind::KeyUp;
                e.nextFrame = true;
                script.events_.push_back(e);
            }
        } else if (event == "mousedown" || event == "mouseup" || event == "mousemove" || event == "click") {
            line.Arguments({2}, "X Y (window points)");
            line.Point(2, e);
            e.kind = event == "mouseup"     ? Kind::MouseUp
                     : event == "mousemove" ? Kind::MouseMove
                                            : Kind::MouseDown;
            script.events_.push_back(e);
            if (event == "click") {
                e.kind = Kind::MouseUp;
                e.nextFrame = true;
                script.events_.push_back(e);
            }
        } else if (event == "touchdown" || event == "touchmove") {
            line.Arguments({3}, "ID X Y (a finger id, then x and y from 0 to 1)");
            line.Finger(2, e);
            line.FingerPoint(3, e);
            const bool down = event == "touchdown";
            if (down && fingers.count(e.finger)) line.Fail("finger " + words[2] + " is already down");
            if (!down && !fingers.count(e.finger))
                line.Fail("finger " + words[2] + " is not down (touchdown first)");
            // Both a down and a move store the place, so after "touchdown 1 0.5 0.8" and
            // "touchmove 1 0.6 0.8" a bare "touchup 1" lifts at 0.6 0.8.
            fingers[e.finger] = {e.x, e.y};
            e.kind = down ? Kind::FingerDown : Kind::FingerMove;
            script.events_.push_back(e);
        } else if (event == "touchup") {
            const size_t n = line.Arguments({1, 3}, "ID [X Y] (a finger id, then x and y from 0 to 1)");
            line.Finger(2, e);
            auto held = fingers.find(e.finger);
            if (held == fingers.end()) line.Fail("finger " + words[2] + " is not down (touchdown first)");
            if (n == 3) {
                line.FingerPoint(3, e);
            } else {
                e.x = held->second.first;
                e.y = held->second.second;
            }
            fingers.erase(held);
            e.kind = Kind::FingerUp;
            script.events_.push_back(e);
        } else {
            line.Fail("unknown event " + Quoted(event) + " (known: " + KnownEvents + ")");
        }
    }
    return script;
}

size_t InputScript::Feed(double now, uint32_t windowId, std::vector<Event>* fed) {
    // The clock adds up frame times in floating point: an event at 1.5 s is due in the frame
    // that starts at what reads as 1.4999999.
    constexpr double Slack = 1e-6;
    size_t count = 0;
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        // With "1.0 key w" written twice and that time reached at boundary 60, the first press
        // goes out at 60, its release at 61, the second press at 62 and its release at 63.
        // Breaking out, rather than skipping ahead, keeps the events in file order.
        if (boundary_ < holdUntil_) break;
        // The second half of a tap ignores its time: its first half sits directly before it in the
        // list, so lastFed_ is the boundary that pushed that half, and any later boundary will do.
        if (e.nextFrame ? lastFed_ == boundary_ : e.time > now + Slack) break;
        SDL_Event s{};
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                s.type = e.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                s.key.windowID = windowId;
                s.key.state = e.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                s.key.keysym.scancode = static_cast<SDL_Scancode>(e.scancode);
                s.key.keysym.sym = e.keycode;
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                s.type = e.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                s.button.windowID = windowId;
                // Must not be SDL_TOUCH_MOUSEID, or SdlInputSource would drop the event as a copy
                // of a touch.
                s.button.which = 0;
                s.button.button = SDL_BUTTON_LEFT;
                s.button.state = e.kind == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
                s.button.clicks = 1;
                s.button.x = static_cast<Sint32>(e.x);
                s.button.y = static_cast<Sint32>(e.y);
                mouseDown_ = e.kind == Kind::MouseDown;
                break;
            case Kind::MouseMove:
                s.type = SDL_MOUSEMOTION;
                s.motion.windowID = windowId;
                s.motion.which = 0;
                s.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
                s.motion.x = static_cast<Sint32>(e.x);
                s.motion.y = static_cast<Sint32>(e.y);
                // mouse_ still holds the previous place here, as it is updated after the switch:
                // from 100 200 to 120 200 gives 20 and 0. A move with no mouse event before it is
                // measured from 0 0.
                s.motion.xrel = static_cast<Sint32>(e.x - mouse_[0]);
                s.motion.yrel = static_cast<Sint32>(e.y - mouse_[1]);
                break;
            case Kind::FingerDown:
            case Kind::FingerMove:
            case Kind::FingerUp: {
                s.type = e.kind == Kind::FingerDown   ? SDL_FINGERDOWN
                         : e.kind == Kind::FingerMove ? SDL_FINGERMOTION
                                                      : SDL_FINGERUP;
                s.tfinger.touchId = 1;
                s.tfinger.fingerId = e.finger;
                s.tfinger.x = e.x;
                s.tfinger.y = e.y;
                // A new finger gets its entry here and leaves dx and dy at 0; a move or a lift
                // measures from the finger's last place, which exists because Parse insists on a
                // touchdown first.
                auto& at = fingers_[e.finger];
                if (e.kind != Kind::FingerDown) {
                    s.tfinger.dx = e.x - at.first;
                    s.tfinger.dy = e.y - at.second;
                }
                at = {e.x, e.y};
                // `at` refers into the map and dangles after the erase, so nothing may use it from
                // here on.
                if (e.kind == Kind::FingerUp) fingers_.erase(e.finger);
                s.tfinger.pressure = e.kind == Kind::FingerUp ? 0.0f : 1.0f;
                s.tfinger.windowID = windowId;
                break;
            }
        }
        if (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp || e.kind == Kind::MouseMove) {
            mouse_[0] = e.x;
            mouse_[1] = e.y;
        }
        SDL_PushEvent(&s);
        if (fed) fed->push_back(e);
        lastFed_ = boundary_;
        // What follows a tap waits a frame more, so that "key w" twice is two presses.
        if (e.nextFrame) holdUntil_ = boundary_ + 1;
        ++next_;
        ++count;
    }
    // Counts every call, even one that pushed nothing, because nextFrame and holdUntil_ are
    // measured in calls and not in seconds. Calling Feed twice in a frame would let a tap's press
    // and release land in the same frame.
    ++boundary_;
    return count;
}

}  // namespace engine::input
