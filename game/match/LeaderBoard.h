#pragma once
// The end-of-match table: ranks every fighter, pays the player's coins and offers the
// doubled reward for a rewarded advertisement.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/LeaderBoardData.h"

class LeaderBoardUIObject;

class LeaderBoard : public engine::Behaviour {
public:
    static inline engine::Ref<LeaderBoard> instance;

    engine::Ref<engine::GameObject> leaderBoardUIMainObject;
    engine::Ref<engine::Transform> gridObjectParent;
    engine::Prefab playerDataUI;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Button> twoXRewardBtn;
    engine::Ref<engine::GameObject> LeaderBoardFirstObj;
    std::vector<LeaderBoardData> playersDataArray;
    std::vector<int> prize{100, 80, 60, 40, 20};
    std::vector<engine::Ref<LeaderBoardUIObject>> leaderBoardUIObjectsList;
    bool isDataRetrieving = false;
    int coinsToShow = 0;
    int playerReward = 0;
    // Whether the doubled reward was paid this match.
    bool rewardDoubled = false;

    void DataRetrievingforLeaderBoardCanavs();
    void TwoXReward();
    void UpdateCoinText();
    void RewardGiven();
    void RewardNotGiven();
    void leaderBoardUiBgs(LeaderBoardUIObject& leaderBoardUIObject, int rank);

protected:
    void Awake() override;

private:
    void TwoXRewardPressed();
};
