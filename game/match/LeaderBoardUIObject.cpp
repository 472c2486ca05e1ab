#include "game/match/LeaderBoardUIObject.h"

void LeaderBoardUIObject::RankBgAssignment(int rankIndex) {
    if (rankIndex < 0 || rankIndex >= static_cast<int>(rankBgList.size())) return;
    rankBgIndex = rankIndex;
    if (!rankBg) return;
    const RankBg& bg = rankBgList[static_cast<size_t>(rankIndex)];
    rankBg->color = bg.color;
    if (bg.sprite) rankBg->texture = bg.sprite;
}

void LeaderBoardUIObject::PlayerRowHighlight(bool isPlayer) {
    isPlayerRow = isPlayer;
    if (playerHighlight) playerHighlight->SetActive(isPlayer);
    if (playerName) playerName->color = isPlayer ? playerNameColor : nameColor;
}
