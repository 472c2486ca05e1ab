/*
 * Gives the active children that have a RectTransform a fixed size and a grid position, in child
 * order.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayout::Arrange() {
    const int cols = columns < 1 ? 1 : columns;
    int index = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        const int col = index % cols;
        const int row = index / cols;
        // With anchors and pivot at the top-left, anchoredPosition is the cell's corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
                                paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y)};
        // Skipped children leave no gap. With 2 columns, index 3 lands in column 1, row 1.
        ++index;
    }
}

}  // namespace engine::ui
