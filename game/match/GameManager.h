#pragma once
// Runs one match: builds the HUD and the player's fighter, starts the bots, counts down,
// keeps the fighters still in play, records every elimination and decides the end.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/fighters/EliminationCause.h"
#include "game/fighters/PlayerType.h"

class EnvironmentManager;
class AiBotsManager;
class PlayerController;
class Controller;
class ZoneDamageController;
class GameplayHud;
class MatchHud;
class TutorialHud;
class LeaderBoard;
class MessageManager;

// One fighter's match: its kills and how and when it left (or that it survived).
struct FighterRecord {
    std::string name;
    PlayerType type = PlayerType::Bot;
    int kills = 0;
    EliminationCause cause = EliminationCause::None;
    std::string by;   // who put it out, when someone did
    double time = 0;  // seconds of game time since the match began
};

class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> instance;

    engine::Ref<EnvironmentManager> environmentManager;
    engine::Ref<AiBotsManager> aiBotsManager;
    engine::Ref<PlayerController> playerController;
    std::vector<engine::Prefab> players;
    std::vector<engine::Ref<Controller>> inSessionPlayersList;
    int totalNoOfPlayers = 0;
    int inSessionNoOfPlayer = 0;
    engine::Ref<ZoneDamageController> zoneDamageController;
    engine::Ref<engine::Component> playerCamera;  // the follow-camera controller
    engine::Ref<engine::GameObject> propHitCamera;
    engine::Ref<GameplayHud> gameplayHud;
    engine::Ref<TutorialHud> tutorialHud;
    engine::Ref<engine::Transform> CameraPos;
    engine::Ref<LeaderBoard> leaderBoard;
    engine::Ref<engine::GameObject> objectsToEnable;
    float botsActivationDelay = 2;
    // The roster has brought its bots in (they come during the count-down).
    bool botsActivated = false;
    engine::Ref<engine::GameObject> trapsMainObject;
    std::vector<engine::Ref<engine::GameObject>> crownHolders;
    engine::Ref<engine::GameObject> newCrownHolder;
    engine::Ref<MessageManager> messageManager;
    int countDown = 0;
    float totalCountDownDelay = 0;
    engine::Ref<engine::GameObject> startCinematic;
    // Game time at which the count-down began, negative before: the opening cinematic keeps
    // to it, so that it lands behind the player on "Fight!" however long the fade took.
    double countDownStartTime = -1;
    // Every fighter that entered, in entry order.
    std::vector<FighterRecord> matchRecord;

    void InSessionPlayersFunc(Controller* controllerAdd);
    void UpdateInSessionPlayers(Controller* controllerRemove);
    // Gives the crown to the fighter in play with the most kills.
    void CheckScenerioForCrownKing();
    void CountDownStart();
    void SetPlayerPositionAndRotation(engine::Transform* trans);
    int CurrentPlayersInGameCount() const { return inSessionNoOfPlayer; }
    // The fighters of this match: those in play, and before the roster has spawned its bots the
    // bots it is about to bring, so that the count-down already shows the whole field.
    int ExpectedNoOfPlayers() const;
    float TotalCountDownDelay() const { return totalCountDownDelay; }
    void TrapsEnableDelay();
    void ObjectToEnable(engine::GameObject* obj, bool enabler);
    void SetCameraPositionAndRotation(engine::Transform* trans);

    // Reached by name through delayed calls.
    void ActivateBots();
    void SmallPropsActivation();
    void EndingSceriosHandling();
    // The shark has taken `fighter` in its mouth. A fighter thrown out by another keeps that
    // as its way out; any other (fallen in, or put out by the death zone under the water) was
    // taken by the shark.
    void TakenByShark(Controller& fighter);
    // A fresh fighter of the player's own animal, standing on `place`, takes the place of the
    // player's fighter, which goes (with whatever it carried let go first). The tutorial's way
    // back for a player who left its island: the sea, the shark or a fall leave a fighter in
    // states no lesson undoes. Components holding the player's fighter read `playerController`
    // again; the camera is told to follow the new one.
    PlayerController* RespawnPlayer(engine::Transform* place);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Which of `players` the player's fighter is made from.
    size_t PlayerTemplateIndex() const;

private:
    void CrownTo(Controller& leader);
    // The follow camera takes the player's fighter where it stands now as its starting point.
    void FollowCameraStartsAgain();
    FighterRecord* RecordOf(const Controller& fighter);
    void RecordElimination(Controller& fighter);
    // The gameplay HUD as the driver uses it (null in the tutorial, as `gameplayHud`).
    MatchHud* Hud() const;
    engine::Ref<engine::Component> hud_;
    // What the fighters tell the match driver of the match.
    void ListenToFighters();
    engine::Connection fighterOut_, takenByShark_, crownContest_, matchView_, botMatchView_, botEntered_;
    std::vector<engine::Ref<Controller>> recordedFighters_;  // parallel to matchRecord
    std::string playerTemplate_;                             // what the player's fighter was made from
    double matchStart_ = 0;
    engine::Routine AdsRequests();
    engine::Routine CountDownRoutine();
    void CheckCurrentGameplayScenerio(Controller* controllerRemove);
    void GenerateListForLeaderBoard();
};
