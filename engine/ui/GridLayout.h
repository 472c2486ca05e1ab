#pragma once
// Places the shown children of its widget in a grid of equal cells, row by row from the
// top-left (the leaderboard's rows: one column, one row per fighter).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class GridLayout : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 1;  // at least 1
    float paddingLeft = 0, paddingTop = 0;

    // Places the children now; the interface system also calls it every frame.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine::ui
