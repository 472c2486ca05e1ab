/*
 * Each method sets one aspect of the row and skips a widget that is not assigned, so a row built
 * with only some of them can still be filled in.
 */
#include "game/match/LeaderBoardUIObject.h"

void LeaderBoardUIObject::RankBgAssignment(int rankIndex) {
    if (rankIndex < 0 || rankIndex >= static_cast<int>(rankBgList.size())) return;
    // Stored before the image check, so the index is kept even when the row has no image; an index
    // outside the list changes nothing.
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

void LeaderBoardUIObject::StandingAssignment(const std::string& out, int kills) {
    if (!standing) return;
    std::string how;
    if (out == "survivor")
        how = "still standing";
    else if (out == "thrown")
        how = "thrown out";
    else if (out == "zone")
        how = "caught outside the zone";
    else if (out == "ground")
        how = "launched by a trap";
    else if (out == "deathzone")
        how = "fell off";
    else if (out == "shark")
        how = "taken by the shark";
    else
        how = "out";
    // 0 reads "no kills", 1 reads "1 kill" and 2 reads "2 kills".
    const std::string k = kills == 0 ? "no kills" : std::to_string(kills) + (kills == 1 ? " kill" : " kills");
    standing->SetText(how + ", " + k);
    standing->color = out == "survivor" ? standingColor : outColor;
}
