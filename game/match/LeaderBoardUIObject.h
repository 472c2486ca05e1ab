#pragma once
// One row of the leaderboard panel: its background and the rank, name and coin labels.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LeaderBoardUIObject : public engine::Behaviour {
public:
    // A row background: its picture and tint.
    struct RankBg {
        engine::Color color;
        engine::render::SpritePtr sprite;
    };

    engine::Ref<engine::ui::Image> rankBg;
    // 0, 1, 2 for the first three rows; 3 and 4 alternate for the others.
    std::vector<RankBg> rankBgList;
    engine::Ref<engine::ui::Text> rank;
    engine::Ref<engine::ui::Text> playerName;
    engine::Ref<engine::ui::Text> coins;
    // Which of `rankBgList` the row shows (-1 before any was given).
    int rankBgIndex = -1;

    void RankBgAssignment(int rankIndex);
};
