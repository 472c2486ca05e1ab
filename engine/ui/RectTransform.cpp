/*
 * Turns anchors, pivot, offset and size into a rectangle within the parent's.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetStretched(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 10 left and 30 right give a width delta of -40 and an offset of -10; in a parent
    // 200 wide, LocalRect yields x 10 and width 160.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

Rect RectTransform::LocalRect(const Rect& parent) const {
    const Vector2 boxMin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const Vector2 boxMax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    const Vector2 size = boxMax - boxMin + sizeDelta;
    // The pivot also picks the reference point within the anchor box.
    const Vector2 reference = boxMin + (boxMax - boxMin) * pivot;
    const Vector2 pivotPoint = reference + anchoredPosition;
    const Vector2 topLeft = pivotPoint - size * pivot;
    return Rect{topLeft.x, topLeft.y, size.x, size.y};
}

}  // namespace engine::ui
