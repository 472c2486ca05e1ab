/*
 * Drives a match from loading to the leaderboard. `Awake` registers listeners, builds the HUD and
 * the player's fighter, and schedules the bots and the small props. Fighters report through
 * signals: each one entering is added to the list of those in play and to the match record, and
 * each one leaving gets a rank, updates its record and may end the match. The end gives the
 * remaining fighters their ranks and, five seconds later, shows the leaderboard and clears the
 * arena. The `leaderBoard` rows, the two player counts and the two parallel record lists have to
 * change together.
 */
#include "game/match/GameManager.h"

#include <cstdio>

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/BotEvents.h"
#include "game/bots/MessageManager.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/Controller.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/CharacterChoice.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/LeaderBoard.h"
#include "game/match/MatchHud.h"
#include "game/match/MatchReport.h"
#include "game/services/AdsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"
#include "game/shared/SoundManager.h"

using engine::GameObject;

namespace {
// Rounds to one decimal, so 31.24 reads "31.2".
std::string TimeText(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", seconds);
    return buf;
}
}  // namespace

void GameManager::Awake() {
    instance = this;
    ListenToFighters();
    matchStart_ = engine::Time::time();
    const bool tutorial = PreferenceManager::IsTutorialLevel();
    // A tutorial has no count-down, so its small props are due without delay at the end of this
    // method.
    totalCountDownDelay = tutorial ? 0 : Constant::TotalCountDownDelay();
    if (objectsToEnable) objectsToEnable->SetActive(true);

    MatchReport::Begin(tutorial,
                       tutorial ? PreferenceManager::CurrentTutorial() : PreferenceManager::CurrentLevel(),
                       engine::World::Current().time());

    if (GameObject* hud = engine::Instantiate(tutorial ? "Hud/TutorialHUD" : "Hud/GameplayHUD"))
        if (auto* matchHud = hud->GetComponent<MatchHud>()) {
            matchHud->BecomeMatchHud(*this, tutorial);
            // Kept only outside the tutorial, so the `Hud()` checks in the other methods, and the
            // fade-out below, do nothing there.
            if (!tutorial) hud_ = dynamic_cast<engine::Component*>(matchHud);
        }

    if (!players.empty()) {
        // The path is remembered because the pick may be random: `RespawnPlayer` must build the
        // same animal again, not draw a new one.
        playerTemplate_ = players[PlayerTemplateIndex()].path;
        GameObject* player = engine::Instantiate(playerTemplate_);
        if (player) {
            playerController = player->GetComponent<PlayerController>();
            if (playerController) {
                // The template's own position is only a starting point; `StandingAt` turns it into
                // the position this fighter is to stand at.
                player->transform().SetPosition(playerController->StandingAt(player->transform().position()));
                InSessionPlayersFunc(playerController.get());
            }
        }
    }

    Invoke("ActivateBots", botsActivationDelay);

    if (MatchHud* hud = Hud()) StartRoutine(hud->LoadingScreenFadeOut());

    Constant::LogDesignEvent(tutorial ? "Tutorial:Start" : "gameplay:started");
    Constant::LogProgressionEvent(Constant::GAProgressionStatus::Start, 0,
                                  Constant::Phase + std::to_string(PreferenceManager::TotalNoOfSession()),
                                  Constant::World, Constant::Point);

    if (startCinematic) startCinematic->SetActive(!tutorial);
    Invoke("SmallPropsActivation", totalCountDownDelay);
}

void GameManager::ListenToFighters() {
    // Only the match driver of the moment answers, as the fighters always reached `instance`.
    fighterOut_ = engine::Listen<FighterOut>([this](const FighterOut& e) {
        if (instance.get() == this) UpdateInSessionPlayers(&e.fighter);
    });
    takenByShark_ = engine::Listen<FighterTakenByShark>([this](const FighterTakenByShark& e) {
        if (instance.get() == this) TakenByShark(e.fighter);
    });
    crownContest_ = engine::Listen<CrownContest>([this](const CrownContest&) {
        if (instance.get() == this) CheckScenerioForCrownKing();
    });
    matchView_ = engine::Listen<MatchViewWanted>([this](const MatchViewWanted& e) {
        if (instance.get() != this) return;
        // The answer is written into the view that the event carries. When no current manager
        // responds, the view stays as the asker filled it.
        e.view.player = playerController.get();
        e.view.propHitCamera = propHitCamera.get();
        e.view.fightersInPlay = CurrentPlayersInGameCount();
    });
    botMatchView_ = engine::Listen<BotMatchViewWanted>([this](const BotMatchViewWanted& e) {
        if (instance.get() != this) return;
        e.view.inMatch = true;
        e.view.totalCountDownDelay = totalCountDownDelay;
        e.view.arena = environmentManager.get();
        e.view.zone = zoneDamageController.get();
        e.view.messageManager = messageManager.get();
        e.view.player = playerController.get();
    });
    botEntered_ = engine::Listen<BotEntered>([this](const BotEntered& e) {
        if (instance.get() == this) InSessionPlayersFunc(&e.bot);
    });
}

// `hud_` is held as a plain component, so it is cast back to the interface here; an empty
// reference gives null, which callers must test.
MatchHud* GameManager::Hud() const {
    return dynamic_cast<MatchHud*>(hud_.get());
}

// Needs a non-empty `players`, which `Awake` checks. A path that names no character yields none
// and so never equals the choice; if no template fits the chosen character, the random pick
// applies as well.
size_t GameManager::PlayerTemplateIndex() const {
    // The character chosen on the selection screen plays; a random one only until one is chosen.
    if (const auto chosen = CharacterChoice::Stored())
        for (size_t i = 0; i < players.size(); ++i)
            if (CharacterChoice::FromName(players[i].path) == chosen) return i;
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(players.size())));
}

void GameManager::OnEnable() {
    StartRoutine(AdsRequests());
}

void GameManager::Start() {
    leaderBoard = LeaderBoard::instance;
}

// The rewarded ad is requested two seconds after enabling and the interstitial two seconds later.
// The manager is looked up anew after each wait, since it may have appeared or gone in between.
engine::Routine GameManager::AdsRequests() {
    co_await engine::WaitForSeconds(2);
    if (AdsManager::Instance) AdsManager::Instance->LoadRewardedAd();
    co_await engine::WaitForSeconds(2);
    if (AdsManager::Instance) AdsManager::Instance->LoadInterstitialAd("AdMob");
}

void GameManager::ActivateBots() {
    if (aiBotsManager) aiBotsManager->ActivateAnimalBot();
    // Set before the HUD is refreshed, so that `ExpectedNoOfPlayers` no longer adds the planned
    // bots to those that really entered.
    botsActivated = true;
    // The arena may have had room for fewer bots than the level asked for.
    if (MatchHud* hud = Hud()) hud->RemainingPlayerUpdate();
}

// With the player in and nine bots planned, this gives 1 + 9 = 10. If only seven bots then enter,
// it gives 8 once `botsActivated` is set.
int GameManager::ExpectedNoOfPlayers() const {
    int n = inSessionNoOfPlayer;
    if (!botsActivated && aiBotsManager) n += aiBotsManager->totalNoOfBots;
    return n;
}

void GameManager::SmallPropsActivation() {
    if (environmentManager && environmentManager->smallProps) environmentManager->smallProps->SetActive(true);
}

// The record and the fighter reference are pushed together because `RecordOf` uses one index for
// both lists. `totalNoOfPlayers` only grows, while `inSessionNoOfPlayer` falls again as fighters
// leave.
void GameManager::InSessionPlayersFunc(Controller* controllerAdd) {
    if (!controllerAdd) return;
    inSessionPlayersList.emplace_back(controllerAdd);
    matchRecord.push_back(
        FighterRecord{controllerAdd->name(), controllerAdd->myPlayerType, 0, EliminationCause::None, {}, 0});
    recordedFighters_.emplace_back(controllerAdd);
    ++totalNoOfPlayers;
    ++inSessionNoOfPlayer;
}

void GameManager::CountDownStart() {
    // Stored before the routine starts, so whoever follows the count-down has its starting time
    // from the first number on.
    countDownStartTime = engine::Time::time();
    StartRoutine(CountDownRoutine());
}

engine::Routine GameManager::CountDownRoutine() {
    if (MatchHud* hud = Hud()) hud->countDownTextEnabler(true);
    int current = 10;
    // With `countDown` at 0 this shows 10 down to 1, ten steps of `countDownDelay` each. The whole
    // routine lasts as long as `Constant::TotalCountDownDelay` says only while `totalCountDown`
    // equals that number of steps.
    while (current > countDown) {
        if (MatchHud* hud = Hud()) hud->CountDownTextShow(std::to_string(current));
        if (current <= 3 && current >= 1 && SoundManager::instance) SoundManager::instance->countDownSfx();
        --current;
        co_await engine::WaitForSeconds(Constant::countDownDelay);
    }
    if (MatchHud* hud = Hud()) hud->CountDownTextShow("Fight!");
    if (SoundManager::instance) SoundManager::instance->FightSfx();
    co_await engine::WaitForSeconds(Constant::countDownDelayForStart);
    if (MatchHud* hud = Hud()) hud->countDownTextEnabler(false);
}

void GameManager::UpdateInSessionPlayers(Controller* controllerRemove) {
    if (!controllerRemove) return;
    // A tutorial keeps no standings: the fighter stays listed and the match cannot end from here.
    if (PreferenceManager::IsTutorialLevel()) return;
    if (!leaderBoard) leaderBoard = LeaderBoard::instance;
    if (!leaderBoard) return;
    // Each fighter fills one row. Once the survivors have been added too, the table is full, so a
    // late report can neither add a row nor end the match a second time.
    if (static_cast<int>(leaderBoard->playersDataArray.size()) >= totalNoOfPlayers) return;

    // The rank is the number in play including this fighter, so it must be read before the
    // decrement below: the first of ten to leave gets rank 10, the next one rank 9.
    leaderBoard->playersDataArray.push_back(LeaderBoardData{inSessionNoOfPlayer, controllerRemove->name()});
    RecordElimination(*controllerRemove);
    MatchReport::Out(*controllerRemove, inSessionNoOfPlayer, engine::World::Current().time());
    // Remove the fighter itself only; a fighter is reported once, so no duplicate can remain.
    for (auto it = inSessionPlayersList.begin(); it != inSessionPlayersList.end(); ++it) {
        if (it->get() == controllerRemove) {
            inSessionPlayersList.erase(it);
            break;
        }
    }
    --inSessionNoOfPlayer;
    if (controllerRemove->myPlayerType == PlayerType::Bot)
        if (MatchHud* hud = Hud()) hud->RemainingPlayerUpdate();
    // Runs after the decrement, because the end is recognised by exactly one fighter being left.
    CheckCurrentGameplayScenerio(controllerRemove);
}

// Looks up by identity, not by name, since names may repeat. Gives null for a fighter that never
// entered the match.
FighterRecord* GameManager::RecordOf(const Controller& fighter) {
    for (size_t i = 0; i < recordedFighters_.size(); ++i)
        if (recordedFighters_[i].get() == &fighter) return &matchRecord[i];
    return nullptr;
}

// "31.2 Rocky out: thrown out by Noodle"
void GameManager::RecordElimination(Controller& fighter) {
    FighterRecord* r = RecordOf(fighter);
    if (!r) return;
    // The fighter's own stated cause wins, then a thrower still holding it, and last the zone. The
    // later tests apply only while no cause has been found.
    EliminationCause cause = fighter.eliminationCause;
    std::string by = fighter.eliminatedBy;
    // The player's throw reports the bot directly: the thrower is the one holding it.
    if (cause == EliminationCause::None && fighter.grabByOther) {
        cause = EliminationCause::ThrownOut;
        by = fighter.grabByOther->name();
    }
    if (cause == EliminationCause::None && fighter.isOutFromZone) cause = EliminationCause::Zone;
    r->name = fighter.name();
    r->kills = fighter.noOfKills;
    r->cause = cause;
    r->by = by;
    r->time = engine::Time::time() - matchStart_;
    engine::Transcript::Say("match", TimeText(r->time) + " " + r->name + " out: " + ToString(cause) +
                                         (by.empty() ? "" : " by " + by));
}

// Handles the shark coming either before or after the fighter is reported out. Before, only the
// fighter is marked and `RecordElimination` picks the cause up later; after, the finished record
// is changed as well.
void GameManager::TakenByShark(Controller& fighter) {
    FighterRecord* r = RecordOf(fighter);
    // A throw can show in three places: on the fighter, in its record, or only in the grip of a
    // thrower when no cause has been set yet.
    const bool thrown = fighter.eliminationCause == EliminationCause::ThrownOut ||
                        (r && r->cause == EliminationCause::ThrownOut) ||
                        (fighter.eliminationCause == EliminationCause::None && fighter.grabByOther);
    if (thrown || fighter.eliminationCause == EliminationCause::Survivor) return;
    fighter.eliminationCause = EliminationCause::Shark;
    fighter.eliminatedBy.clear();
    // Not reported out yet: its report will read "shark".
    if (!r || r->cause == EliminationCause::None || r->cause == EliminationCause::Survivor) return;
    // The fighter was already reported, so only its cause is replaced; its time, kills and rank
    // stay as they were.
    r->cause = EliminationCause::Shark;
    r->by.clear();
    MatchReport::TakenByShark(fighter);
    engine::Transcript::Say(
        "match", TimeText(engine::Time::time() - matchStart_) + " " + r->name + " taken by the shark");
}

// The match is over when the player is out, however many bots remain, or when a single fighter is
// left.
void GameManager::CheckCurrentGameplayScenerio(Controller* controllerRemove) {
    const bool playerOut = playerController && controllerRemove == playerController.get();
    if (playerOut || inSessionNoOfPlayer == 1) GenerateListForLeaderBoard();
}

// Ranks those still in play by their order in the list, not by kills: with three left, they get
// ranks 3, 2 and 1, the last entry winning. Relies on the caller having checked `leaderBoard`.
void GameManager::GenerateListForLeaderBoard() {
    for (int i = 0; i < inSessionNoOfPlayer && i < static_cast<int>(inSessionPlayersList.size()); ++i) {
        const auto& c = inSessionPlayersList[static_cast<size_t>(i)];
        if (c)
            if (FighterRecord* r = RecordOf(*c)) {
                r->cause = EliminationCause::Survivor;
                r->kills = c->noOfKills;
                r->time = engine::Time::time() - matchStart_;
                engine::Transcript::Say("match", TimeText(r->time) + " " + r->name + " survives with " +
                                                     std::to_string(r->kills) + " kills");
            }
        // An empty reference still gets a row, with an empty name, so that the ranks have no gap
        // and the table reaches its full size.
        leaderBoard->playersDataArray.push_back(
            LeaderBoardData{inSessionNoOfPlayer - i, c ? c->name() : std::string()});
        if (c) MatchReport::Survivor(*c, inSessionNoOfPlayer - i, engine::World::Current().time());
    }
    // Leaves five seconds of arena time before the leaderboard appears and the fighters are
    // removed.
    Invoke("EndingSceriosHandling", 5);
    PreferenceManager::GameplayLevelSetter();
    Constant::LogDesignEvent("gameplay:ended");
}

void GameManager::EndingSceriosHandling() {
    if (MatchHud* hud = Hud()) hud->HidePlayerControls();
    if (leaderBoard) leaderBoard->DataRetrievingforLeaderBoardCanavs();
    if (trapsMainObject) trapsMainObject->SetActive(false);
    // Only those still in play are left in this list; the ones reported out were erased from it
    // earlier.
    for (auto& c : inSessionPlayersList)
        if (c) engine::Destroy(&c->gameObject());
}

// A single leader takes the crown. In a tie the player is preferred, and a tie among bots returns
// it to the last one crowned.
void GameManager::CheckScenerioForCrownKing() {
    crownHolders.clear();
    std::vector<Controller*> leaders;
    // Starts below zero so that fighters without kills count too: before the first kill everyone
    // ties at 0.
    int best = -1;
    for (auto& ref : inSessionPlayersList) {
        Controller* c = ref.get();
        if (!c) continue;
        // A higher count discards the leaders found so far. Kills of 1, 3, 3 and 2 leave the two
        // fighters with 3.
        if (c->noOfKills > best) {
            leaders.clear();
            crownHolders.clear();
            best = c->noOfKills;
        }
        if (c->noOfKills == best) {
            leaders.push_back(c);
            crownHolders.emplace_back(&c->gameObject());
        }
    }
    if (leaders.empty()) return;
    if (leaders.size() == 1) {
        CrownTo(*leaders[0]);
        return;
    }
    for (Controller* c : leaders)
        if (c->myPlayerType == PlayerType::Player) {
            CrownTo(*c);
            return;
        }
    // A tie among bots: the crown goes back to whoever was crowned last.
    for (auto& ref : inSessionPlayersList)
        if (Controller* c = ref.get(); c && c->hasCrown) {
            // Crowns are taken off before one is given back, so two fighters cannot end up wearing
            // it.
            c->hasCrown = false;
            c->CrownObjectEnabler(false);
        }
    // With no earlier holder (or one that has left the arena) there is nobody to give it back to.
    if (!newCrownHolder) return;
    if (auto* holder = newCrownHolder->GetComponent<Controller>()) {
        holder->hasCrown = true;
        holder->CrownObjectEnabler(true);
    }
}

void GameManager::CrownTo(Controller& leader) {
    // Remembered even when the leader already wears the crown, because a later tie among bots
    // falls back on this reference.
    newCrownHolder = &leader.gameObject();
    if (leader.hasCrown) return;
    leader.hasCrown = true;
    leader.CrownObjectEnabler(true);
    // Takes the crown from the previous wearer, so that among the fighters in play only the leader
    // has it.
    for (auto& ref : inSessionPlayersList)
        if (Controller* c = ref.get(); c && c != &leader && c->hasCrown) {
            c->hasCrown = false;
            c->CrownObjectEnabler(false);
        }
}

void GameManager::SetPlayerPositionAndRotation(engine::Transform* trans) {
    if (!trans || !playerController) return;
    playerController->transform().SetPositionAndRotation(playerController->StandingAt(trans->position()),
                                                         trans->rotation());
    FollowCameraStartsAgain();
}

void GameManager::FollowCameraStartsAgain() {
    // A placement is no walk: read as one, the jump turned the follow camera round to look the
    // way the fighter was carried, and the stick's "up" with it.
    if (playerCamera) engine::Callables::Call(*playerCamera, "ResetCamera", engine::CallArg::None());
}

// Builds and checks the new fighter before touching the old one, so a failure returns null and
// leaves the player's fighter as it was.
PlayerController* GameManager::RespawnPlayer(engine::Transform* place) {
    if (!place || playerTemplate_.empty()) return nullptr;
    PlayerController* old = playerController.get();
    GameObject* fresh = engine::Instantiate(playerTemplate_, place->position(), place->rotation());
    auto* controller = fresh ? fresh->GetComponent<PlayerController>() : nullptr;
    if (!controller) {
        if (fresh) engine::Destroy(fresh);
        return nullptr;
    }
    // Placed a second time because `StandingAt` belongs to the new controller and can be asked
    // only once the fighter exists.
    fresh->transform().SetPositionAndRotation(controller->StandingAt(place->position()), place->rotation());
    if (old) {
        // The level's weapon damage, given once at the start of the match, carries over.
        if (old->meleeWeapon && controller->meleeWeapon)
            controller->meleeWeapon->damage = old->meleeWeapon->damage;
        old->DropCarried();
        // The old fighter may already be on its way out, for example after being taken; it is not
        // destroyed twice.
        if (!old->gameObject().destroyPending()) engine::Destroy(&old->gameObject());
    }
    playerController = controller;
    // In its old place in the lists (a fighter the shark took is an empty reference by now).
    bool listed = false;
    // When the old fighter is already gone, `old` is null and matches the first empty entry, which
    // is the place reused.
    for (auto& c : inSessionPlayersList)
        if (c.get() == old) {
            c = controller;
            listed = true;
            break;
        }
    // The counts are left alone even here: the new fighter continues the same participant and is
    // no additional one.
    if (!listed) inSessionPlayersList.emplace_back(controller);
    // Found by type rather than by reference, since the old reference may be empty by now. The
    // record itself stays, and `RecordOf` finds it for the new fighter.
    for (size_t i = 0; i < recordedFighters_.size(); ++i)
        if (matchRecord[i].type == PlayerType::Player) recordedFighters_[i] = controller;
    // The camera gets its new target first; the reset after it then starts from this fighter and
    // not from the old one.
    CameraRequests::RequestFollow(&controller->transform(), true);
    FollowCameraStartsAgain();
    return controller;
}

void GameManager::TrapsEnableDelay() {
    if (trapsMainObject) trapsMainObject->SetActive(true);
}

void GameManager::ObjectToEnable(GameObject* obj, bool enabler) {
    if (obj) obj->SetActive(enabler);
}

void GameManager::SetCameraPositionAndRotation(engine::Transform* trans) {
    if (!trans || !CameraPos) return;
    CameraPos->SetPositionAndRotation(trans->position(), trans->rotation());
}

// `Invoke` finds these methods by name, so the strings passed to it in this class must match the
// names registered here.
ENGINE_CALLABLE(GameManager, ActivateBots);
ENGINE_CALLABLE(GameManager, SmallPropsActivation);
ENGINE_CALLABLE(GameManager, EndingSceriosHandling);
ENGINE_CALLABLE(GameManager, CountDownStart);
ENGINE_CALLABLE(GameManager, TrapsEnableDelay);
