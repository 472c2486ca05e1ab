#pragma once
// Collects the frame's input from every source (SDL2 devices, scripts) at the start of the
// input phase and keeps the state the rest of the frame reads: keys, pointers (fingers and
// the mouse acting as a finger), controller sticks and buttons, and the actions of the
// input table. The interface system then routes pointers and actions to the widgets.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSource.h"

namespace engine {
class World;
}

namespace engine::input {

struct PointerState {
    int64_t id;
    Vector2 position;
    Vector2 delta;
};

class InputSystem : public System {
public:
    explicit InputSystem(World& world);
    int Order() const override { return -1000; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    void Input() override;

    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource* source);
    // Window size in pixels (pointer positions are in the same space).
    Vector2 screenSize{1920, 1080};
    const InputMap& map() const { return *map_; }

    // Keys.
    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;  // pressed this frame
    bool GetKeyUp(Key k) const;
    // Actions pressed this frame, from keys or controller buttons, in the order they came.
    const std::vector<InputAction>& actionsPressed() const { return actions_; }
    bool ActionPressed(InputAction a) const;
    // Menu navigation asked for this frame, in the order it came.
    const std::vector<NavCommand>& navigation() const { return nav_; }

    // Pointers. The frame's pointer events, in order, for the interface.
    const std::vector<InputEvent>& pointerEvents() const { return pointerEvents_; }
    const std::map<int64_t, PointerState>& pointers() const { return pointers_; }
    bool GetMouseButton(int button) const { return button == 0 && mouseDown_; }
    float wheel() const { return wheel_; }

    // Controllers.
    int controllersConnected() const { return padsConnected_; }
    float PadAxisValue(PadAxis a) const { return padAxes_[static_cast<size_t>(a)]; }

    // The movement the keys and the left stick ask for (joystick axes, up positive), and
    // the orbit (touch-pad units per second, x right) from Q/E and the right stick.
    Vector2 VirtualMove() const;
    Vector2 VirtualOrbit() const;

    // The classic named axes: "Horizontal", "Vertical" (keys and left stick), "Mouse X",
    // "Mouse Y" (mouse drag this frame, a tenth of a pixel per unit, y up), "Mouse ScrollWheel".
    float GetAxis(std::string_view name) const;

    bool quitRequested() const { return quit_; }
    // The game asks to close (a quit key); the run loop ends at the next frame.
    void RequestQuit() { quit_ = true; }

    // The interface claims a pointer that pressed one of its widgets (other than the
    // touch pad), so that dragging the joystick with the mouse does not also turn the
    // camera through "Mouse X" / "Mouse Y".
    void ClaimPointer(int64_t id, bool claimed);
    bool PointerClaimed(int64_t id) const;

private:
    void Handle(const InputEvent& e);

    World& world_;
    const InputMap* map_;
    std::vector<std::shared_ptr<InputSource>> sources_;
    std::vector<InputEvent> events_;
    std::vector<bool> held_, down_, up_;
    std::vector<InputAction> actions_;
    std::vector<NavCommand> nav_;
    bool stickFlicked_ = false;
    std::vector<InputEvent> pointerEvents_;
    std::map<int64_t, PointerState> pointers_;
    bool mouseDown_ = false;
    Vector2 mouseDelta_{0, 0};
    float wheel_ = 0;
    float padAxes_[static_cast<size_t>(PadAxis::Count)] = {};
    int padsConnected_ = 0;
    bool quit_ = false;
    std::vector<int64_t> claimed_;
};

}  // namespace engine::input
