#pragma once
// One row of the leaderboard panel: its background and the rank, name and coin labels.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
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
    // How the fighter's match went, under its name: still standing or how it went out, and its
    // kills. A bot ranked above an eliminated player then reads as one that outlasted it.
    engine::Ref<engine::ui::Text> standing;
    engine::Color standingColor = engine::Color(0.1f, 0.55f, 0.2f, 1);
    engine::Color outColor = engine::Color(0.4f, 0.38f, 0.45f, 1);
    // Which of `rankBgList` the row shows (-1 before any was given).
    int rankBgIndex = -1;
    // What marks the player's own row among the bots' (a frame), and the colours of the name
    // on the player's row and on the others.
    engine::Ref<engine::GameObject> playerHighlight;
    engine::Color playerNameColor = engine::Color(0.1f, 0.42f, 0.95f, 1);
    engine::Color nameColor = engine::Color(0.1f, 0.08f, 0.16f, 1);
    bool isPlayerRow = false;

    void RankBgAssignment(int rankIndex);
    // Marks the row as the player's, or not.
    void PlayerRowHighlight(bool isPlayer);
    // Shows "still standing, 2 kills" or "thrown out, 1 kill" (`out` as the match record says it).
    void StandingAssignment(const std::string& out, int kills);
};
