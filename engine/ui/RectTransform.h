#pragma once
// Placement of a widget inside its parent widget (or its canvas), in canvas units of the
// canvas's reference resolution. Anchors and pivot are fractions of the parent: (0, 0) is
// the top-left corner, (1, 1) the bottom-right. The widget's scale is the object's
// Transform local scale, so tweens and the widget animator act on it directly.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchor box

    // Anchored to one point of the parent with a fixed size.
    void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size);
    // Stretched over the parent with margins (left, top, right, bottom).
    void SetStretched(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // The rectangle inside a parent rectangle, before scaling.
    Rect LocalRect(const Rect& parent) const;
};

}  // namespace engine::ui
