#pragma once
// Lays the widgets of every shown canvas out on the screen, routes pointers (fingers and
// the mouse) to the topmost widget under them, feeds the keyboard and controller into
// the joystick, the touch pad and the buttons that answer to an action, and keeps the
// layout for the renderer. Runs in the input phase, right after the input system.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/Rect.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Button;

struct WidgetPlacement {
    GameObject* object;
    Canvas* canvas;
    Rect rect;            // canvas units, scale of the widget and its parents applied
    float scaleFactor;    // screen units per canvas unit
    Vector2 scale{1, 1};  // the widget's own scale times its parents'
    Rect screenRect() const {
        return {rect.x * scaleFactor, rect.y * scaleFactor, rect.w * scaleFactor, rect.h * scaleFactor};
    }
};

class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    int Order() const override { return -900; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    void Input() override;

    // Every shown widget of the screen-space canvases on a screen of `screen` size, in
    // drawing order (later ones on top).
    std::vector<WidgetPlacement> Layout(Vector2 screen) const;
    // Every shown widget of one world-space canvas, in canvas units: the canvas's own
    // rectangle is (0, 0, its size), its pivot at the object's origin.
    std::vector<WidgetPlacement> LayoutWorldCanvas(Canvas& canvas) const;
    std::vector<Canvas*> WorldCanvases() const;
    // The widget's rectangle on the current screen, if it is shown.
    bool ScreenRect(const GameObject& object, Rect& out) const;
    // The topmost widget that takes pointers at a screen position, or null.
    GameObject* HitTest(Vector2 screenPosition) const;
    Vector2 screenSize() const;
    // The button that has the keyboard / controller focus, or null.
    Button* focused() const;
    // Buttons that can take the focus now: focusable, shown, interactable and not covered
    // by a blocking panel, in drawing order.
    std::vector<Button*> FocusCandidates() const;

    // Kept by the canvases themselves while enabled on an active object, in creation order.
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);

private:
    std::vector<Canvas*> canvases_;
    struct Capture {
        Ref<GameObject> object;
    };
    void PointerDown(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout);
    void PointerMove(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout);
    void PointerUp(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout);
    const WidgetPlacement* Find(const std::vector<WidgetPlacement>& layout, const GameObject* o) const;
    const WidgetPlacement* Hit(const std::vector<WidgetPlacement>& layout, Vector2 pos) const;
    std::vector<const WidgetPlacement*> Candidates(const std::vector<WidgetPlacement>& layout) const;
    void Navigate(const std::vector<WidgetPlacement>& layout, std::vector<Ref<Button>>& clicks);

    World& world_;
    std::map<int64_t, Capture> captures_;
    Ref<Button> focus_;
};

}  // namespace engine::ui
