/*
 * Adds up finger moves between BeginFrame calls into one delta; drags count only after a pointer
 * down, and disabling drops both.
 */
#include "engine/ui/TouchPad.h"

namespace engine::ui {

void TouchPad::OnPointerDown(Vector2 position) {
    dragging_ = true;
    last_ = position;
}

void TouchPad::OnDrag(Vector2 position) {
    if (!dragging_) return;
    delta_ += position - last_;
    last_ = position;
}

void TouchPad::OnPointerUp() {
    dragging_ = false;
}

void TouchPad::OnDisable() {
    dragging_ = false;
    delta_ = {0, 0};
}

}  // namespace engine::ui
