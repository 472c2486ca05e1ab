#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy),
// resizable, high-DPI aware, vertical sync so that the frame loop is paced by the display,
// F11 toggles fullscreen and F3 asks for the stats overlay.
//
// Hot keys and resizes are seen through an SDL event watch, so they work whoever drains
// SDL's event queue (the input layer does).
//
// The size is the one the window system gives the window. On X11 SDL takes a fullscreen
// request as done and reports the screen's size at once, but without a window manager nobody
// resizes the window: the game would lay out and draw a screen larger than its window. So on
// X11 the size follows what the X server says (its configure notices), not what was asked.
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::platform {

struct WindowOptions {
    std::string title;  // empty: the product's name
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // off-screen work (screenshots)
};

class Window {
public:
    // Null when no usable GL 3.3 context can be made; `error` then says what is missing
    // and how to run without a window.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void MakeCurrent();
    // Shows the drawn frame (waits for the display when vsync is on) and applies a
    // pending fullscreen toggle.
    void Present();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool vsync() const { return vsync_; }
    // The size in points (input coordinates) and in pixels (drawable; larger on high-DPI).
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // SDL's id of the window (what its events carry).
    unsigned int id() const;
    // True once after each F3 press.
    bool TakeStatsToggle();
    bool closeRequested() const { return closeRequested_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

    // How to run without graphics, appended to every context error.
    static std::string HeadlessHint();

private:
    Window() = default;
    static int Watch(void* self, SDL_Event* e);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool toggleFullscreen_ = false;
    bool statsToggle_ = false;
    bool closeRequested_ = false;
    // On X11: the X window and the size the server last gave it.
    unsigned long xWindow_ = 0;
    int xWidth_ = 0, xHeight_ = 0;
    std::string glVersion_, glRenderer_;
};

}  // namespace engine::platform
