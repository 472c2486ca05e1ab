/*
 * Turns the finished match into the leaderboard and pays the player. `GameManager` fills
 * `playersDataArray` and then calls `DataRetrievingforLeaderBoardCanavs`, which builds the rows
 * from the winner down, credits the prize, logs the result and closes the match report. The amount
 * is kept in `playerReward`, so that the double-reward button can pay it once more, after a
 * rewarded ad where ads are available.
 */
#include "game/match/LeaderBoard.h"

#include <algorithm>

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/match/LeaderBoardUIObject.h"
#include "game/match/MatchReport.h"
#include "game/services/AdsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"
#include "game/shared/SoundManager.h"

void LeaderBoard::Awake() {
    instance = this;
    if (twoXRewardBtn) {
        // The listener holds a reference that turns empty if the board is destroyed, so a late
        // press finds nothing to call.
        engine::Ref<LeaderBoard> self(this);
        twoXRewardBtn->AddListener([self] {
            if (self) self->TwoXRewardPressed();
        });
    }
}

void LeaderBoard::UpdateCoinText() {
    if (coinsText) coinsText->SetText(std::to_string(PreferenceManager::GetTotalCoins()));
}

// `rank` counts from zero here. The first three rows have backgrounds of their own and the rest
// alternate: row 3 uses 3, row 4 uses 4, row 5 uses 3 again.
void LeaderBoard::leaderBoardUiBgs(LeaderBoardUIObject& row, int rank) {
    if (rank < 3)
        row.RankBgAssignment(rank);
    else
        row.RankBgAssignment(rank % 2 == 1 ? 3 : 4);
}

void LeaderBoard::DataRetrievingforLeaderBoardCanavs() {
    // The flag is not reset here, so a second call cannot build the rows, pay the prize or count
    // the session again.
    if (isDataRetrieving) return;
    isDataRetrieving = true;
    if (leaderBoardUIMainObject && !leaderBoardUIMainObject->activeSelf()) {
        leaderBoardUIMainObject->SetActive(true);
        Constant::LogDesignEvent("gameplay:ended:leaderboardshown");
    }
    // Fighters were added in the order they left, with the winner last. Reversing ranks 4, 3, 2, 1
    // puts rank 1 in the first row.
    std::vector<LeaderBoardData> rows(playersDataArray.rbegin(), playersDataArray.rend());
    for (size_t i = 0; i < rows.size(); ++i) {
        LeaderBoardUIObject* row = nullptr;
        if (playerDataUI) {
            if (engine::GameObject* o = engine::Instantiate(playerDataUI))
                row = o->GetComponent<LeaderBoardUIObject>();
        }
        if (row) {
            leaderBoardUiBgs(*row, static_cast<int>(i));
            if (gridObjectParent) row->transform().SetParent(gridObjectParent.get(), false);
            row->transform().SetLocalScale({1, 1, 0});
            if (row->rank) row->rank->SetText(std::to_string(rows[i].Rank));
            if (row->playerName) row->playerName->SetText(rows[i].playerName);
            // Bots may share the player's animal: the player finds its own row at a glance.
            row->PlayerRowHighlight(rows[i].playerName == "YOU");
            // Rank and name must both agree; without a matching outcome the row simply shows no
            // way out and no kills from the report.
            for (const FighterOutcome& o : MatchReport::current().leaderboard)
                if (o.rank == rows[i].Rank && o.name == rows[i].playerName)
                    row->StandingAssignment(o.out, o.kills);
        }
        // Places beyond the list get its last prize: with prizes 100, 50 and 20, the sixth row
        // gets 20. An empty list pays 0.
        coinsToShow = i < prize.size() ? prize[i] : (prize.empty() ? 0 : prize.back());
        if (row && row->coins) row->coins->SetText(std::to_string(coinsToShow));
        engine::Transcript::Say("leaderboard", std::to_string(rows[i].Rank) + ". " + rows[i].playerName +
                                                   "  " + std::to_string(coinsToShow) + " coins");
        // The player is recognised by this name alone, so it must equal the name its fighter
        // carries. Payment happens here even when no row object could be made.
        if (rows[i].playerName == "YOU") {
            playerReward = coinsToShow;
            PreferenceManager::UpdateCoins(coinsToShow);
            UpdateCoinText();
        }
        // Everything below is display only, so a missing row skips it without affecting the prize.
        if (!row) continue;
        if (i == 0) {
            LeaderBoardFirstObj = &row->gameObject();
            // The winner's decoration: the first child of the row's first child.
            const auto& top = row->transform().children();
            if (!top.empty() && !top[0]->children().empty())
                top[0]->children()[0]->gameObject().SetActive(true);
        }
        leaderBoardUIObjectsList.emplace_back(row);
        engine::tween::DOScale(row->transform(), engine::Vector3{1, 1, 1}, 1.0f);
    }
    // Read before `UpdateNoOfSessionPlayed` below, so that the logged phase still belongs to the
    // match just played.
    const std::string phase = Constant::Phase + std::to_string(PreferenceManager::TotalNoOfSession());
    // Only first place counts as complete; any other place is logged as a failure with prize 0,
    // although its coins have been paid.
    if (!rows.empty() && rows[0].playerName == "YOU") {
        if (SoundManager::instance) SoundManager::instance->LeaderBoardShownPlay();
        Constant::LogProgressionEvent(Constant::GAProgressionStatus::Complete, playerReward, phase,
                                      Constant::World, Constant::Point);
    } else {
        Constant::LogProgressionEvent(Constant::GAProgressionStatus::Fail, 0, phase, Constant::World,
                                      Constant::Point);
    }
    PreferenceManager::UpdateNoOfSessionPlayed();
    MatchReport::Finish(engine::World::Current().time(), playerReward, false,
                        PreferenceManager::GetTotalCoins());
}

// Without an ads manager the reward is given at once. Otherwise it is left to the callback, which
// does nothing if the board has gone by then.
void LeaderBoard::TwoXRewardPressed() {
    engine::Ref<LeaderBoard> self(this);
    if (!AdsManager::Instance) {
        TwoXReward();
        return;
    }
    AdsManager::Instance->ShowRewardedAd([self] {
        if (self) self->TwoXReward();
    });
}

void LeaderBoard::TwoXReward() {
    // The prize was already paid when the rows were built, so adding it once more doubles it: 50
    // coins become 100 in total.
    PreferenceManager::UpdateCoins(playerReward);
    UpdateCoinText();
    const std::string phase = Constant::Phase + std::to_string(PreferenceManager::TotalNoOfSession());
    Constant::LogProgressionEvent(Constant::GAProgressionStatus::Complete, playerReward, phase,
                                  Constant::World, Constant::Point);
    // Disabling the button keeps the player from claiming the extra prize again.
    if (twoXRewardBtn) twoXRewardBtn->interactable = false;
    Constant::canInterstitalPlay = false;
    rewardDoubled = true;
    MatchReport::Doubled(PreferenceManager::GetTotalCoins());
}

void LeaderBoard::RewardGiven() {
    Constant::LogDesignEvent("2X Reward Given");
}

void LeaderBoard::RewardNotGiven() {
    Constant::LogDesignEvent("2X Reward Not Given");
}

ENGINE_CALLABLE(LeaderBoard, DataRetrievingforLeaderBoardCanavs);
ENGINE_CALLABLE(LeaderBoard, TwoXReward);
ENGINE_CALLABLE(LeaderBoard, RewardGiven);
ENGINE_CALLABLE(LeaderBoard, RewardNotGiven);
