#pragma once
// The end-of-match table: ranks every fighter, pays the player's coins and offers the
// doubled reward for a rewarded advertisement.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/match/LeaderBoardData.h"

class LeaderBoard : public engine::Behaviour {
public:
    static inline engine::Ref<LeaderBoard> instance;

    engine::Ref<engine::GameObject> leaderBoardUIMainObject;
    engine::Ref<engine::ui::Text> coinsText;
    std::vector<LeaderBoardData> playersDataArray;
    std::vector<int> prize{100, 80, 60, 40, 20};
    bool isDataRetrieving = false;
    int coinsToShow = 0;
    int playerReward = 0;

    void DataRetrievingforLeaderBoardCanavs();
    void UpdateCoinText();

protected:
    void Awake() override;
};
