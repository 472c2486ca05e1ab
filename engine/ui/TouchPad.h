#pragma once
// A drag area for looking around: reports how far the finger moved this frame, in canvas
// units (x right, y down). Keys and a controller stick add to the same delta.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class TouchPad : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    Vector2 delta() const { return delta_; }
    bool isDragging() const { return dragging_; }

    void OnPointerDown(Vector2 position);
    void OnDrag(Vector2 position);
    void OnPointerUp();
    void AddVirtualDelta(Vector2 d) { delta_ += d; }
    // Start of a frame: the delta is per frame.
    void BeginFrame() { delta_ = {0, 0}; }

protected:
    void OnDisable() override;

private:
    Vector2 last_{0, 0};
    Vector2 delta_{0, 0};
    bool dragging_ = false;
};

}  // namespace engine::ui
