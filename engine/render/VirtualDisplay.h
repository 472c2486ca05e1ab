#pragma once
// A private X server (Xvfb) for rendering on a machine without a screen: screenshots and
// the GL tests. It picks a free display number itself, points DISPLAY at it and stops the
// server when destroyed.
#include <memory>
#include <string>

namespace engine::render {

class VirtualDisplay {
public:
    // Null when Xvfb cannot be started; `error` says why.
    static std::unique_ptr<VirtualDisplay> Start(std::string& error, int width = 1280, int height = 720);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }  // ":N"

    // True when DISPLAY or WAYLAND_DISPLAY names a display.
    static bool HaveDisplay();

private:
    VirtualDisplay() = default;
    int pid_ = -1;
    std::string name_;
};

}  // namespace engine::render
