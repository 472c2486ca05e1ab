#pragma once
// A file of timed keyboard, mouse and touch events that the game receives as if from the
// devices: each one is pushed into SDL's event queue at the frame boundary where its time
// falls, and the SDL input source reads it like a real press. One event a line:
//
//     # comment
//     1.50 keydown w          (SDL key names: w, Up, Return, Escape, Space, F11, ...)
//     2.50 keyup w
//     4.00 key Return         (down, and up at the next frame; what follows waits a frame more)
//     3.00 click 640 360      (the same with the mouse's button, at window points)
//     3.10 mousedown 100 200 / mousemove 120 200 / mouseup 120 200
//     3.20 touchdown 1 0.5 0.8  (finger id, x and y from 0 to 1 across the window)
//     3.30 touchmove 1 0.6 0.8 / touchup 1 [0.6 0.8]
//
// Times are seconds of the run's clock, the one that keeps going while the game is paused
// (so a script can press Resume); a headless run advances it 1/60 s a frame, so a seeded
// headless run with the same script repeats exactly.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::input {

// "FILE:LINE: what is wrong" (or "FILE: ..." when the file cannot be read).
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp };
    struct Event {
        double time = 0;
        Kind kind = Kind::KeyDown;
        // The second half of "key" and "click": one frame boundary after the first half.
        bool nextFrame = false;
        int scancode = 0;  // SDL_Scancode of key events
        int keycode = 0;   // SDL_Keycode of key events
        float x = 0, y = 0;
        int64_t finger = 0;
        int line = 0;
        std::string text;  // the line as written, without its comment
    };

    static InputScript Load(const std::filesystem::path& file);
    // `name` stands for the file in messages.
    static InputScript Parse(const std::string& text, const std::string& name);

    const std::vector<Event>& events() const { return events_; }
    bool finished() const { return next_ == events_.size(); }

    // Pushes every event due by `now` into SDL's event queue (which must be initialised) as
    // the devices of window `windowId` would report it (0: no window, a headless run). Called
    // once per frame boundary, before the frame. Returns how many it pushed; `fed` (if given)
    // receives them.
    size_t Feed(double now, uint32_t windowId, std::vector<Event>* fed = nullptr);

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    long boundary_ = 0;   // how many times Feed ran
    long lastFed_ = -1;   // the boundary that pushed the latest event
    long holdUntil_ = 0;  // nothing is fed before this boundary
    // What SDL reports along with the events: the mouse's place and button, the fingers' places.
    bool mouseDown_ = false;
    float mouse_[2] = {0, 0};
    std::map<int64_t, std::pair<float, float>> fingers_;
};

}  // namespace engine::input
