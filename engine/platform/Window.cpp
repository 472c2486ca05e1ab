/*
 * Creates an SDL window with an OpenGL context and records what the user asks of it. Open brings
 * up video, window and context in that order, then checks the GL version; a failed step returns
 * null with a reason, and the destructor undoes the steps already taken. The event watch only sets
 * flags, which are acted on later: Present applies the fullscreen one, TakeStatsToggle reads and
 * clears the stats one, and the close one stays set.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/Product.h"

namespace engine::platform {

std::string Window::HeadlessHint() {
    return "To run without graphics use --headless; to render without a screen run under Xvfb "
           "(xvfb-run -a -s \"-screen 0 1280x720x24\" " +
           CurrentProduct().dataDirName +
           " ...), with the Mesa software drivers "
           "(libgl1-mesa-dri) installed by scripts/setup.sh.";
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the game window (SDL video: ") + SDL_GetError() + "). " +
                HeadlessHint();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here each early return runs the destructor, which skips null members and gives back the
    // video subsystem started above.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow((options.title.empty() ? CurrentProduct().name : options.title).c_str(),
                                  SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open an OpenGL window: ") + SDL_GetError() + ". " + HeadlessHint();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no usable OpenGL 3.3 core context (") + SDL_GetError() +
                "); the game needs OpenGL 3.3. " + HeadlessHint();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The version is ten times the major number plus the minor, so 3.3 is 33. Asking needs a
    // current context, hence the call just before.
    if (epoxy_gl_version() < 33) {
        const int v = epoxy_gl_version();
        error = "the OpenGL driver offers version " + std::to_string(v / 10) + "." + std::to_string(v % 10) +
                ", the game needs 3.3. " + HeadlessHint();
        return nullptr;
    }
    w->glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->fullscreen_ = options.fullscreen;
    // Adaptive sync where offered, else plain vsync.
    w->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_AddEventWatch(&Window::Watch, w.get());
    return w;
}

Window::~Window() {
    // The watch holds a raw pointer to this object, so it goes first. The context is then deleted
    // before the window it belongs to.
    SDL_DelEventWatch(&Window::Watch, this);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Watch(void* self, SDL_Event* e) {
    auto* w = static_cast<Window*>(self);
    // Repeats are skipped, so holding F11 down does not keep flipping the mode.
    if (e->type == SDL_KEYDOWN && !e->key.repeat) {
        if (e->key.keysym.sym == SDLK_F11) w->toggleFullscreen_ = true;
        if (e->key.keysym.sym == SDLK_F3) w->statsToggle_ = true;
    } else if (e->type == SDL_QUIT) {
        w->closeRequested_ = true;
    } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE &&
               e->window.windowID == SDL_GetWindowID(w->window_)) {
        w->closeRequested_ = true;
    }
    // SDL ignores the result of an event watch, so the event stays in the queue for others.
    return 1;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    // Done after the swap, so the window does not change size while a frame is being drawn.
    if (toggleFullscreen_) {
        toggleFullscreen_ = false;
        ToggleFullscreen();
    }
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool Window::TakeStatsToggle() {
    // Several presses between two calls are reported as one.
    const bool t = statsToggle_;
    statsToggle_ = false;
    return t;
}

}  // namespace engine::platform
