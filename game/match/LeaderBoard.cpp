#include "game/match/LeaderBoard.h"

#include <algorithm>

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "game/interface/SoundManager.h"
#include "game/match/Constant.h"
#include "game/match/PreferenceManager.h"

void LeaderBoard::Awake() {
    instance = this;
}

void LeaderBoard::UpdateCoinText() {
    if (coinsText) coinsText->SetText(std::to_string(PreferenceManager::GetTotalCoins()));
}

void LeaderBoard::DataRetrievingforLeaderBoardCanavs() {
    if (isDataRetrieving) return;
    isDataRetrieving = true;
    if (leaderBoardUIMainObject && !leaderBoardUIMainObject->activeSelf()) {
        leaderBoardUIMainObject->SetActive(true);
        Constant::LogDesignEvent("gameplay:ended:leaderboardshown");
    }
    std::vector<LeaderBoardData> rows(playersDataArray.rbegin(), playersDataArray.rend());
    for (size_t i = 0; i < rows.size(); ++i) {
        coinsToShow = i < prize.size() ? prize[i] : (prize.empty() ? 0 : prize.back());
        engine::Transcript::Say("leaderboard", std::to_string(rows[i].Rank) + ". " + rows[i].playerName +
                                                   "  " + std::to_string(coinsToShow) + " coins");
        if (rows[i].playerName == "YOU") {
            playerReward = coinsToShow;
            PreferenceManager::UpdateCoins(coinsToShow);
            UpdateCoinText();
        }
    }
    const std::string phase = Constant::Phase + std::to_string(PreferenceManager::TotalNoOfSession());
    if (!rows.empty() && rows[0].playerName == "YOU") {
        if (SoundManager::instance) SoundManager::instance->LeaderBoardShownPlay();
        Constant::LogProgressionEvent(Constant::GAProgressionStatus::Complete, playerReward, phase,
                                      Constant::World, Constant::Point);
    } else {
        Constant::LogProgressionEvent(Constant::GAProgressionStatus::Fail, 0, phase, Constant::World,
                                      Constant::Point);
    }
    PreferenceManager::UpdateNoOfSessionPlayed();
}

ENGINE_CALLABLE(LeaderBoard, DataRetrievingforLeaderBoardCanavs);
