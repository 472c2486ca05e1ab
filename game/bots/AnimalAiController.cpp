#include "game/bots/AnimalAiController.h"

#include <algorithm>

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/BotEvents.h"
#include "game/bots/LineOfSight.h"
#include "game/bots/MessageManager.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/NeckRotatation.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/shared/Constant.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(AnimalAiController, TakeDecision);
ENGINE_CALLABLE(AnimalAiController, ShowRandomlyEmojis);
ENGINE_CALLABLE(AnimalAiController, EnableInteractionWithDelay);
ENGINE_CALLABLE(AnimalAiController, ColliderBackAfterRod);
ENGINE_CALLABLE(AnimalAiController, DestroySelf);
ENGINE_CALLABLE(AnimalAiController, TriggerAnimation);
ENGINE_CALLABLE(AnimalAiController, Jump);
ENGINE_CALLABLE(AnimalAiController, LineOfSightScaling);
// Attack animations open and close the hit volume by these events.
ENGINE_CALLABLE(AnimalAiController, WeaponColliderActive);

namespace {

// How far short of its quarry a chasing bot stops.
constexpr float kChaseGap = 0.6f;

bool Is(CharacterStates s, CharacterStates a) {
    return s == a;
}

AnimalAiController* AsBot(Controller* c) {
    return c && c->myPlayerType == PlayerType::Bot ? dynamic_cast<AnimalAiController*>(c) : nullptr;
}

PlayerController* AsPlayer(Controller* c) {
    return c && c->myPlayerType == PlayerType::Player ? dynamic_cast<PlayerController*>(c) : nullptr;
}

MessageManager* Messages() {
    return AskBotMatch().messageManager;
}

}  // namespace

AnimalAiController::AnimalAiController() {
    myPlayerType = PlayerType::Bot;
    isActive = true;
    tauntLaugh = 30;
    outsideThrowProbability = 40;
    dizzyEffectHealthLimit = 30;
}

// ---------------------------------------------------------------- creation

void AnimalAiController::Awake() {
    Controller::Awake();
    if (!stateHandler) stateHandler = StateHandler::Default();
    navMeshAgent = GetComponent<engine::nav::NavMeshAgent>();
    const int first = engine::Random::Range(emojiShowDelay - 2, emojiShowDelay + 2);
    Invoke("ShowRandomlyEmojis", static_cast<float>(first));
}

void AnimalAiController::Start() {
    proportionForRadius = radiusForRandomPointsCircle / 33;
}

// The only per-frame work of a bot, for looks: the run blends with how fast the agent really
// goes, so a bot that has arrived stands instead of running on the spot.
void AnimalAiController::Update() {
    if (navMeshAgent && navMeshAgent->enabled())
        SetAnimatorFloat("Speed", engine::math::Magnitude(navMeshAgent->velocity()));
}

// ---------------------------------------------------------------- states

bool AnimalAiController::ApplyState(const StateProperty& stateProperty, bool isForced) {
    return StateHandler::ApplyState(stateProperty, isForced, currentKidProperty, currentState);
}

bool AnimalAiController::ApplyState(CharacterStates characterStates, bool isForced) {
    if (currentState == CharacterStates::Eliminated) return false;
    Logger::Log("Applying State " + ToString(characterStates));
    const StateProperty* p = stateHandler ? stateHandler->GetState(characterStates) : nullptr;
    if (!p) return false;  // a state the table lacks leaves the bot as it was
    return ApplyState(*p, isForced);
}

// ---------------------------------------------------------------- decisions and movement

void AnimalAiController::AssignBrain(const AnimalAiBot* animalAiBot) {
    myAiBrain = animalAiBot;
    awaitingBrain = false;
    Invoke("TakeDecision", 1);
}

bool AnimalAiController::IsCarrying() const {
    const Controller* held = inRangeController.get();
    return Is(currentState, CharacterStates::Grabbing) && held && held->grabByOther.get() == this &&
           held->transform().IsChildOf(transform());
}

void AnimalAiController::TakeDecision() {
    if (!isActive || awaitingBrain) return;
    if (Is(currentState, CharacterStates::KnockDown) || Is(currentState, CharacterStates::GrabbedByOthers))
        return;
    // A carrier keeps walking to its throw point: a close-range check that finds another fighter
    // down next to it would otherwise send it wandering with its catch for good.
    if (IsCarrying()) return;
    ApplyState(CharacterStates::Searching, false);
    const float r = RadiusAccordingToZoneFunc();
    // A point the bot cannot walk to is drawn again at once, and after a dozen misses near the
    // bot itself: a bot cut off on an island would otherwise stand there most of the time. When
    // nothing is reachable the leg ends at the next tick.
    for (int draw = 0; draw < 18; ++draw) {
        const engine::Vector3 p = engine::Random::insideUnitSphere();
        engine::Vector3 target{p.x * r, 0, p.z * r};
        if (draw >= 12) {
            const engine::Vector3 here = transform().position();
            const float nearby = std::min(r, 6.0f);
            target = {here.x + p.x * nearby, 0, here.z + p.z * nearby};
        }
        StartMovementToDestination(target);
        if (!navMeshAgent || navMeshAgent->hasPath()) break;
    }
    StartJumpRoutine();
    if (gameObject().activeInHierarchy()) StartRoutine(WayPointMovement());
}

float AnimalAiController::RadiusAccordingToZoneFunc() {
    const BotMatchView match = AskBotMatch();
    if (!match.inMatch) return 20;
    ZoneDamageController* zone = match.zone;
    if (!zone) return radiusForRandomPointsCircle;
    const float zoneScale = zone->zoneScale;
    if (zoneScale <= 15) radiusForRandomPointsCircle = zoneScale * proportionForRadius;
    return radiusForRandomPointsCircle;
}

void AnimalAiController::StartMovementToDestination(engine::Vector3 target) {
    if (neckRotatationHandler) neckRotatationHandler->UpdateRotationStatus();
    if (!navMeshAgent) return;
    navMeshAgent->SetEnabled(true);
    SetAnimatorFloat("Speed", navMeshAgent->speed);
    SetAnimatorFloat("MotionSpeed", 1);
    navMeshAgent->SetDestination(target);
}

void AnimalAiController::StopMovement() {
    if (neckRotatationHandler) neckRotatationHandler->OnIdle = true;
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    SetAnimatorFloat("Speed", 0);
    SetAnimatorFloat("MotionSpeed", 0);
}

engine::Routine AnimalAiController::WayPointMovement() {
    co_await engine::WaitForSeconds(1);
    while (true) {
        const bool over = !navMeshAgent || !navMeshAgent->enabled() || !navMeshAgent->hasPath() ||
                          navMeshAgent->remainingDistance() <= 2;
        if (over) break;
        co_await engine::WaitForSeconds(1);
    }
    StopJumpRoutine();
    co_await engine::WaitForSeconds(0.2);
    if (Is(currentState, CharacterStates::Searching)) TakeDecision();
}

engine::Routine AnimalAiController::_JumpRoutine() {
    while (Is(currentState, CharacterStates::Searching)) {
        co_await engine::WaitForSeconds(engine::Random::Range(1.5f, 3.0f));
        Jump();
    }
}

void AnimalAiController::StartJumpRoutine() {
    jumpRoutine = StartRoutine(_JumpRoutine());
}

void AnimalAiController::StopJumpRoutine() {
    if (jumpRoutine) StopRoutine(jumpRoutine);
}

void AnimalAiController::Jump() {
    SetAnimatorTrigger("Jump");
}

void AnimalAiController::TakeDecisionOnPlayerInSight(Controller* controller) {
    if (!isActive || awaitingBrain || Is(currentState, CharacterStates::Chase)) return;
    if (controller && controller->myPlayerType == PlayerType::Player && PlayerTakenOnByOthers()) {
        // Enough bots are on the player already: a bot that sees that goes for someone else in
        // sight, or keeps looking. A crowd of bots on one fighter is no fight for a person.
        Controller* other = nullptr;
        if (lineOfSight)
            for (const auto& c : lineOfSight->inRangePlayers)
                if (c && c.get() != controller && c.get() != this && !c->isAlreadyLeaderBoardListUpdated &&
                    lineOfSight->CanSeeSpecificKid(c->transform())) {
                    other = c.get();
                    break;
                }
        if (!other) return;
        controller = other;
    }
    StartRoutine(ChaseKidRoutine(controller));
}

bool AnimalAiController::PlayerTakenOnByOthers() const {
    if (!roster || roster->botsOnPlayer <= 0) return false;
    int on = 0;
    for (const auto& c : roster->activatedAnimalBots) {
        auto* bot = dynamic_cast<AnimalAiController*>(c.get());
        if (!bot || bot == this || !bot->isActive) continue;
        const Controller* quarry =
            Is(bot->currentState, CharacterStates::Chase) ? bot->chasing.get() : bot->inRangeController.get();
        if (quarry && quarry->myPlayerType == PlayerType::Player) ++on;
    }
    return on >= roster->botsOnPlayer;
}

engine::Routine AnimalAiController::ChaseKidRoutine(engine::Ref<Controller> controller) {
    ApplyState(CharacterStates::Chase, false);
    chasing = controller;
    while (true) {
        if (!controller || Is(currentState, CharacterStates::KnockDown)) co_return;
        if (lineOfSight && lineOfSight->enabled()) {
            if (!lineOfSight->CanSeeSpecificKid(controller->transform())) {
                TakeDecision();  // out of sight: forgotten
                co_return;
            }
            const engine::Vector3 here = transform().position();
            const engine::Vector3 there = controller->transform().position();
            engine::Vector3 toward = there - here;
            toward.y = 0;
            const float distance = engine::math::Magnitude(toward);
            // Stop a step short: two bots chasing each other would otherwise meet in one spot.
            const engine::Vector3 goal =
                distance > kChaseGap ? there - toward * (kChaseGap / distance) : here;
            StartMovementToDestination(goal);
            // Standing next to its quarry with no close-range loop running (the fighter was
            // already inside the sphere when the last loop ended): take it up again, or the two
            // would stand face to face for good.
            if (!inRangeController && animalInteractionCollider && animalInteractionCollider->enabled() &&
                distance <= animalInteractionCollider->radius())
                OnInteractStart(controller.get());
        }
        co_await engine::WaitForSeconds(1);
    }
}

void AnimalAiController::TakeDecisionOnPlayerEscape(Controller*) {
    if (!isActive || awaitingBrain) return;
    inRangeController = nullptr;
    TakeDecision();
}

void AnimalAiController::OnInteractStart(Controller* controller) {
    inRangeController = controller;
    if (!Is(currentState, CharacterStates::Grabbing)) StartRoutine(ActionCheckRoutine());
}

void AnimalAiController::OnInteractEnd(Controller* controller) {
    if (controller) inRangeController = nullptr;
}

engine::Routine AnimalAiController::ActionCheckRoutine() {
    while (true) {
        if (!inRangeController) {
            co_await engine::WaitForSeconds(1);
            co_return;
        }
        // A bot lying on the ground or hanging over someone's head does nothing to those next
        // to it: one carried past a knocked-down fighter would otherwise pick it up in the air.
        // Nor does one still waiting for "Fight!" (its brain).
        const bool helpless = awaitingBrain || Is(currentState, CharacterStates::KnockDown) ||
                              Is(currentState, CharacterStates::GrabbedByOthers) ||
                              Is(currentState, CharacterStates::Eliminated);
        if (helpless) {
            // waits for the next look
        } else if (inRangeController->myPlayerType == PlayerType::Bot) {
            ActionCheckBot();
        } else {
            ActionCheckPlayer();
        }
        co_await engine::WaitForSeconds(1);
    }
}

engine::Routine AnimalAiController::AfterInterationRoutine() {
    interactionRoutine = false;
    int ticks = 0;
    while (static_cast<float>(ticks) < timeForInteractionStop) {
        co_await engine::WaitForSeconds(1);
        ++ticks;
    }
    if (lineOfSight) lineOfSight->ResetLineOfSight();
    Invoke("ShowRandomlyEmojis", static_cast<float>(emojiShowDelay));
    if (!Is(currentState, CharacterStates::KnockDown) && !Is(currentState, CharacterStates::GrabbedByOthers))
        TakeDecision();
    co_await engine::WaitForSeconds(engine::Random::Range(4.0f, 6.0f));
    if (lineOfSight) lineOfSight->EnableLineOfSight();
    interactionRoutine = true;
}

void AnimalAiController::StopDisengageTimer() {
    if (!_afterInterationRoutine) return;
    StopRoutine(_afterInterationRoutine);
    // A timer stopped half way may start again; left false, the bot would never walk away from a
    // brawl again, and two such bots could stand face to face for the rest of the match.
    interactionRoutine = true;
}

void AnimalAiController::FreezeUnfreezeMovement(bool freeze) {
    if (freeze)
        StopMovement();
    else
        TakeDecision();
}

void AnimalAiController::TriggerAnimation(const std::string& animName) {
    SetAnimatorTrigger(animName);
}

void AnimalAiController::ToggleStateAnimator(const StateProperty& playerState, bool toggle) {
    if (!playerState.stateParameter.empty()) SetAnimatorBool(playerState.stateParameter.c_str(), toggle);
}

void AnimalAiController::LookAtThrowPoint(engine::Vector3 throwPos) {
    engine::Vector3 flat = throwPos - transform().position();
    flat.y = 0;
    if (engine::math::Magnitude(flat) > 1e-4f) transform().SetRotation(engine::math::LookRotation(flat));
}

void AnimalAiController::ResetInteraction() {
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(false);
    Invoke("EnableInteractionWithDelay", 0.1f);
}

void AnimalAiController::EnableInteractionWithDelay() {
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(true);
}

void AnimalAiController::LineOfSightScaling(float scale) {
    Logger::Log("Line of sight scaled by " + std::to_string(scale));
    if (!lineOfSight) return;
    engine::Transform& t = lineOfSight->transform();
    const engine::Vector3 s = t.localScale();
    t.SetLocalScale({s.x * scale, s.y, s.z * scale});
}

// ---------------------------------------------------------------- close range

void AnimalAiController::ActionCheckPlayer() {
    PlayerController* p = AsPlayer(inRangeController.get());
    if (!p) return;
    if (!Is(currentState, CharacterStates::Grabbing) && p->isKnockDown && !p->GrabbedByOthers &&
        !p->isRolledBack) {
        StopMovement();
        GrabPlayer();
        return;
    }
    if (interactionRoutine) _afterInterationRoutine = StartRoutine(AfterInterationRoutine());
    if (!myAiBrain || !myAiBrain->HasProbability(AnimalActions::Attack)) return;
    if (p->isKnockDown || p->isRolledBack || p->Grabbing) return;
    if (!Is(currentState, CharacterStates::KnockDown) && !Is(currentState, CharacterStates::GrabbedByOthers))
        Attack();
}

void AnimalAiController::ActionCheckBot() {
    AnimalAiController* b = AsBot(inRangeController.get());
    if (!b) return;
    if (Is(b->currentState, CharacterStates::KnockDown)) {
        if (Is(currentState, CharacterStates::Grabbing)) {
            TakeDecision();
        } else {
            StopMovement();
            GrabPlayer();
        }
        return;
    }
    if (interactionRoutine) _afterInterationRoutine = StartRoutine(AfterInterationRoutine());
    if (!myAiBrain || !myAiBrain->HasProbability(AnimalActions::Attack)) return;
    if (Is(currentState, CharacterStates::KnockDown)) return;
    if (!Is(b->currentState, CharacterStates::GrabbedByOthers) &&
        !Is(b->currentState, CharacterStates::Grabbing) &&
        !Is(currentState, CharacterStates::GrabbedByOthers))
        Attack();
}

void AnimalAiController::Attack() {
    LookAtCharacter();
    SetAttackAnimation();
    const int r = engine::Random::Range(0, 100);
    if (r > emojiProbability && emojiRenderer) {
        if (MessageManager* m = Messages()) {
            m->RandomHappyemoji(emojiRenderer.get());
            CancelInvoke("ShowRandomlyEmojis");
        }
    }
}

void AnimalAiController::LookAtCharacter() {
    if (!inRangeController) return;
    const engine::Vector3 d =
        engine::math::Normalized(inRangeController->transform().position() - transform().position());
    engine::Quaternion q = engine::math::LookRotation(d);
    // A turn about the vertical axis only.
    q.x = 0;
    q.z = 0;
    if (q.w * q.w + q.y * q.y < 1e-8f) return;
    transform().SetRotation(glm::normalize(q));
}

void AnimalAiController::SetAttackAnimation() {
    if (isMeleeWeaponEquipped) {
        SetAnimatorTrigger("BaseballAttack");
        return;
    }
    static const char* kSimple[] = {"HeadAttack", "HandAttack", "FlyKickAttack"};
    SetAnimatorTrigger(kSimple[engine::Random::Range(0, 3)]);
}

// ---------------------------------------------------------------- picking up and throwing

void AnimalAiController::GrabPlayer() {
    GrabPlayerAnimation();
    StopMovement();
    StopDisengageTimer();
    ApplyState(CharacterStates::Grabbing, false);
    OnGrabbing();
    TakeDecisionOnPlayerGrabbed();
}

void AnimalAiController::GrabPlayerAnimation() {
    SetAnimatorTrigger("Grab");
}

void AnimalAiController::OnGrabbing() {
    if (Controller* held = inRangeController.get()) {
        held->grabByOther = this;
        PlayerGrabbingPositions(held);
        if (AnimalAiController* bot = AsBot(held))
            bot->OnAiBotGrab(bot);
        else if (PlayerController* player = AsPlayer(held))
            player->OnPlayerGrab(&transform());
        if (animalInteractionCollider) animalInteractionCollider->SetEnabled(false);
        if (lineOfSight) lineOfSight->SetEnabled(false);
        SetAnimatorBool("Carry", true);
    }
}

// Its holder was thrown out from under it: it falls to the ground and lies there as before it
// was picked up, free to be picked up again, instead of staying where the hold point was.
void AnimalAiController::DroppedByHolder() {
    transform().SetParent(nullptr, true);
    grabByOther = nullptr;
    if (bodyCollider) bodyCollider->SetEnabled(true);
    if (Is(currentState, CharacterStates::GrabbedByOthers)) ApplyState(CharacterStates::KnockDown, true);
    FallOver();
}

void AnimalAiController::OnAiBotGrab(AnimalAiController* x) {
    if (!x) return;
    if (x->bodyCollider) x->bodyCollider->SetEnabled(false);
    x->ApplyState(CharacterStates::GrabbedByOthers, false);
    if (x->lineOfSight) x->lineOfSight->ResetLineOfSight();
    if (x->animalInteractionCollider) x->animalInteractionCollider->SetEnabled(false);
    x->StopMovement();
    // Carried: the capsule rides the hold point instead of lying where physics left it.
    if (x->rigidBody) x->rigidBody->SetKinematic(true);
}

void AnimalAiController::TakeDecisionOnPlayerGrabbed() {
    BotArena* arena = AskBotMatch().arena;
    if (!arena) return;
    BotArena& env = *arena;
    // Throw points the bot cannot walk to are passed over: a carrier that stands still holding
    // its catch until it wakes up would be no fun to watch.
    for (int tries = 0; tries < 8; ++tries) {
        StartMovementToDestination(env.GetThrowPoint());
        if (navMeshAgent && navMeshAgent->hasPath()) break;
    }
    StartRoutine(CarryWatch());
}

engine::Routine AnimalAiController::CarryWatch() {
    // A carry whose path was lost (the mesh changed under it, a link failed), or that has not got
    // anywhere for a few seconds, picks another point.
    engine::Vector3 last = transform().position();
    int still = 0;
    while (Is(currentState, CharacterStates::Grabbing)) {
        co_await engine::WaitForSeconds(1);
        if (!Is(currentState, CharacterStates::Grabbing)) co_return;
        // The catch left the match in its hands (the zone finished it): there is nothing to throw,
        // and a carrier takes no blows, so holding on would stall the match for good.
        if (Controller* held = inRangeController.get(); held && held->isAlreadyLeaderBoardListUpdated) {
            held->transform().SetParent(nullptr, true);
            held->grabByOther = nullptr;
            inRangeController = nullptr;
            Throw();
            co_return;
        }
        engine::Vector3 moved = transform().position() - last;
        moved.y = 0;
        last = transform().position();
        still = engine::math::Magnitude(moved) < 0.3f ? still + 1 : 0;
        const bool lost = navMeshAgent && navMeshAgent->enabled() && !navMeshAgent->hasPath();
        if (lost || still >= 4) {
            still = 0;
            if (BotArena* arena = AskBotMatch().arena) StartMovementToDestination(arena->GetThrowPoint());
        }
    }
}

void AnimalAiController::TakeDecisionForThrowPlayer() {
    if (!Is(currentState, CharacterStates::Grabbing)) return;
    // Grabbing with nothing in hand (the catch was destroyed on the way): just walk on.
    Controller* victim = inRangeController.get();
    Throw();
    if (victim) ThrownPlayer(victim);
}

void AnimalAiController::Throw() {
    SetAnimatorBool("Carry", false);
    if (lineOfSight) lineOfSight->ResetLineOfSight();
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(true);
    if (lineOfSight) lineOfSight->EnableLineOfSight();
    ApplyState(CharacterStates::Searching, false);
    TakeDecision();
}

void AnimalAiController::ThrownPlayer(Controller* v) {
    if (!v) return;
    if (AnimalAiController* bot = AsBot(v)) {
        bot->ApplyState(CharacterStates::Eliminated, false);
        bot->SetAnimatorBool("Throw", true);
    } else if (PlayerController* player = AsPlayer(v)) {
        player->isEliminated = true;
        engine::Raise(HudPlayerControlsHidden{});
        Constant::LogDesignEvent("Gameplay:player:playerThrew");
    }
    ++noOfKills;
    Invoke("CheckCrownScenerio", 1);

    if (v->eliminationCause == EliminationCause::None) {
        v->eliminationCause = EliminationCause::ThrownOut;
        v->eliminatedBy = playerName();
    }
    v->Dead();
    v->StopAllRoutines();
    v->transform().SetParent(nullptr, true);
    // Whoever the victim was holding drops where it is instead of going over the edge with it
    // (its death did so already unless it was out before).
    v->DropCarried();
    if (v->healthSystem) v->healthSystem->StopHealthSystemRoutines();

    // The fling is a change of velocity of 3 forward and 8 up for the body and each limb, so a
    // heavy ragdoll flies as far as a light one.
    const engine::Vector3 fling = transform().forward() * 3.0f + transform().up() * 8.0f;
    if (auto* body = v->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
    for (auto* part : v->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        part->AddForce(fling, engine::ForceMode::VelocityChange);
    // Falls through the arena's floor, out of everyone's way.
    for (auto* c : v->gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetTrigger(true);
    if (v->bodyCollider) v->bodyCollider->SetEnabled(true);
    engine::Destroy(&v->gameObject(), 5);
    inRangeController = nullptr;
}

// ---------------------------------------------------------------- blows

void AnimalAiController::GetHurt(int damageAmount) {
    if (Is(currentState, CharacterStates::Grabbing) || Is(currentState, CharacterStates::KnockDown) ||
        Is(currentState, CharacterStates::Eliminated))
        return;
    Controller::GetHurt(damageAmount);
    OnPlayerHit();
}

void AnimalAiController::OnPlayerHit() {
    SetAnimatorTrigger("GotHit");
    ApplyState(CharacterStates::GotHit, false);
    if (healthSystem && healthSystem->isNeutral) KnockDown();
}

void AnimalAiController::ForcedBack(engine::Vector3 attackedBy) {
    if (!navMeshAgent || !navMeshAgent->enabled()) return;
    const engine::Vector3 away = engine::math::Normalized(transform().position() - attackedBy);
    navMeshAgent->Move(away * engine::Time::deltaTime() * forcedBac);
}

engine::Routine AnimalAiController::DizzySparrow() {
    StartRoutine(Controller::DizzySparrow());
    while (healthSystem && healthSystem->currentHealth < static_cast<float>(dizzyEffectHealthLimit) &&
           !Is(currentState, CharacterStates::KnockDown) &&
           !Is(currentState, CharacterStates::GrabbedByOthers))
        co_await engine::WaitForSeconds(0.2);
    if (dizzyEffectVfx) dizzyEffectVfx->SetActive(false);
}

// ---------------------------------------------------------------- knock-down and revival

void AnimalAiController::KnockDown() {
    Controller::KnockDown();
    ApplyState(CharacterStates::KnockDown, false);
    StopDisengageTimer();
    StopMovement();
    FallOver();
    SetAnimatorBool("KnockDown", true);
    StartRoutine(StartReviving(0));
}

// Off its agent the capsule is handed to physics, so the body tips over and lies on the ground
// like the player's instead of hanging limp round an upright capsule. A bot in someone's hands
// or a shark's mouth stays where it is held.
void AnimalAiController::FallOver() {
    if (!rigidBody || transform().parent()) return;
    rigidBody->SetKinematic(false);
}

// Back on its feet: the capsule goes back to the agent, which is placed where the body stands
// when it is next enabled.
engine::Routine AnimalAiController::StandBackOnAgent() {
    if (rigidBody && !rigidBody->isKinematic()) {
        auto* ragdoll = GetComponent<ActiveRagdoll>();
        // The ragdoll sees the cleared bool at its next step; until it has stood up, leave it be.
        co_await engine::NextFixedStep();
        while (ragdoll && (ragdoll->isLimp() || ragdoll->isStandingUp())) co_await engine::NextFixedStep();
        if (rigidBody && !transform().parent()) {
            rigidBody->SetVelocity({0, 0, 0});
            rigidBody->SetAngularVelocity({0, 0, 0});
            rigidBody->SetKinematic(true);
        }
    }
}

engine::Routine AnimalAiController::StartReviving(float delay) {
    if (delay > 0)
        co_await engine::WaitForSeconds(delay);
    else
        co_await engine::NextFrame();
    while (healthSystem && healthSystem->isNeutral) co_await engine::WaitForSeconds(0.2);
    SetAnimatorBool("KnockDown", false);
    if (Is(currentState, CharacterStates::GrabbedByOthers)) {
        // Woke up in someone's hands: wriggle free.
        transform().SetParent(nullptr, true);
        StartRoutine(AfterRevivedFromPlayer());
        if (bodyCollider) bodyCollider->SetTrigger(false);
        if (AnimalAiController* holder = AsBot(grabByOther.get())) {
            holder->SetAnimatorBool("Carry", false);
            StartRoutine(holder->AfterRevivedFromPlayer());
            holder->TakeDecision();
        } else if (PlayerController* player = AsPlayer(grabByOther.get())) {
            player->UnGrab();
        }
        // Free of whichever held it: a bot still marked as held never got up from its next
        // knock-down and was passed over by everyone who could have picked it up.
        grabByOther = nullptr;
        inRangeController = nullptr;
    } else {
        co_await StandBackOnAgent();
        co_await engine::WaitForSeconds(0.2);
    }
    if (dustParticlesVfx) dustParticlesVfx->SetActive(true);
    ApplyState(CharacterStates::Searching, false);
    TakeDecision();
}

engine::Routine AnimalAiController::AfterRevivedFromPlayer() {
    // A carrier's runs among the routines of the bot it carried, which may outlive it (thrown
    // out and destroyed meanwhile): after the wait it looks again whether it is still there.
    const engine::Ref<AnimalAiController> self(this);
    if (lineOfSight) lineOfSight->ResetLineOfSight();
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(false);
    if (bodyCollider) bodyCollider->SetEnabled(true);
    co_await engine::WaitForSeconds(engine::Random::Range(4.0f, 6.0f));
    if (!self) co_return;
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(true);
    if (lineOfSight) lineOfSight->EnableLineOfSight();
}

void AnimalAiController::OnThrownOutByPlayer() {
    ApplyState(CharacterStates::Eliminated, false);
    if (myAnimator && myAnimator->HasParameter("Throw")) myAnimator->SetBool("Throw", true);
}

void AnimalAiController::OnPlayerEscapFromGrab() {
    StartRoutine(AfterRevivedFromPlayer());
    ApplyState(CharacterStates::Searching, false);
    TakeDecision();
}

// ---------------------------------------------------------------- leaving the match

void AnimalAiController::Dead() {
    Controller::Dead();
    StopMovement();
    FallOver();
    SetAnimatorBool("Dead", true);
}

engine::Routine AnimalAiController::_Dead() {
    while (true) {
        if (healthSystem && healthSystem->isDead) {
            if (eliminationCause == EliminationCause::None) eliminationCause = EliminationCause::Zone;
            Dead();
            // Out of the match, it goes down where it stands and does nothing more: reported out,
            // it used to walk on, and once picked up a knocked-down player and carried it away.
            if (!Is(currentState, CharacterStates::Eliminated) &&
                !Is(currentState, CharacterStates::KnockDown) &&
                !Is(currentState, CharacterStates::GrabbedByOthers))
                KnockDown();
            ApplyState(CharacterStates::Eliminated, true);
            co_return;
        }
        co_await engine::WaitForSeconds(0.5);
    }
}

void AnimalAiController::OnCollisionEnter(const engine::Collision& collision) {
    Controller::OnCollisionEnter(collision);
    if (collideWithProp && collision.gameObject && collision.gameObject->CompareTag("Ground"))
        Invoke("DestroySelf", 0.2f);
}

void AnimalAiController::DestroySelf() {
    engine::Destroy(&gameObject());
}

// Out of the match: thrown out, or reported out by a death zone on the way down.
bool AnimalAiController::SharkHasToSpawn() {
    return Is(currentState, CharacterStates::Eliminated) || isAlreadyLeaderBoardListUpdated;
}

void AnimalAiController::SharkElimination(engine::Transform* trans) {
    if (!SharkHasToSpawn()) return;
    if (rigidBody) rigidBody->SetKinematic(true);
    if (bodyCollider) bodyCollider->SetEnabled(false);
    Controller::SharkElimination(trans);
}

// ---------------------------------------------------------------- traps

void AnimalAiController::RodOnHit(engine::Transform* rodTransform, engine::Vector3 bounceDirection) {
    if (Is(currentState, CharacterStates::Grabbing) || Is(currentState, CharacterStates::KnockDown) ||
        Is(currentState, CharacterStates::GrabbedByOthers))
        return;
    Controller::RodOnHit(rodTransform, bounceDirection);
    const engine::Vector3 rodUp = rodTransform ? rodTransform->up() : engine::Vector3(0, 1, 0);
    if (rigidBody) rigidBody->AddForce(bounceDirection * 20.0f + rodUp * 20.0f, engine::ForceMode::Impulse);
    AfterTrapHit();
    // Stopping the routines also cancels delayed calls here, so the collider's returns are
    // scheduled after it.
    Invoke("ColliderInvoke", 1.5f);
    Invoke("ColliderBackAfterRod", 3);
}

void AnimalAiController::ColliderBackAfterRod() {
    ColliderInvoke();
}

void AnimalAiController::PunchFromGroundHit(int angle, float springForce) {
    if (Is(currentState, CharacterStates::Grabbing) || Is(currentState, CharacterStates::KnockDown) ||
        Is(currentState, CharacterStates::GrabbedByOthers))
        return;
    if (rigidBody) rigidBody->SetKinematic(false);
    Controller::PunchFromGroundHit(angle, springForce);
    GetHurt(100);
    AfterTrapHit();
    Invoke("ColliderInvoke", 1);
}

void AnimalAiController::RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 rollbackObjetPos,
                                         float bounceForce) {
    if (Is(currentState, CharacterStates::Grabbing) || Is(currentState, CharacterStates::KnockDown) ||
        Is(currentState, CharacterStates::GrabbedByOthers))
        return;
    if (bodyCollider) bodyCollider->SetEnabled(false);
    Controller::RollBackBouncer(collisionPoint, rollbackObjetPos, bounceForce);
    const engine::Vector3 d = engine::math::Normalized(collisionPoint - rollbackObjetPos);
    const float f = 2 * bounceForce;
    if (rigidBody) rigidBody->AddForce({f * d.x, 0.45f * f, f * d.z}, engine::ForceMode::Impulse);
    if (SoundManager::instance) SoundManager::instance->PlayRollBackHit(controllerAudio.get());
    GetHurt(100);
    AfterTrapHit();
    Invoke("ColliderInvoke", 1);
}

void AnimalAiController::AfterTrapHit() {
    if (animalInteractionCollider) animalInteractionCollider->SetEnabled(false);
    isActive = false;
    StopAllRoutines();
    // The watch for a death outside the circle was one of those: flung while outside, the bot
    // would die there unreported, and its match would never end.
    if (isOutFromZone) StartDeadRoutine();
}

engine::Routine AnimalAiController::WeaponColliderActivedelay() {
    co_await engine::WaitForSeconds(0.2);
    WeaponColliderActive(false);
}

// ---------------------------------------------------------------- emoji

void AnimalAiController::ShowRandomlyEmojis() {
    if (!emojiRenderer) return;
    const int a = engine::Random::Range(0, 100);
    if (a > emojiProbability) {
        const int b = engine::Random::Range(0, 100);
        if (MessageManager* m = Messages()) {
            if (b > emojiProbability)
                m->RandomHappyemoji(emojiRenderer.get());
            else
                m->RandomSadEmoji(emojiRenderer.get());
        }
    }
    Invoke("ShowRandomlyEmojis", static_cast<float>(emojiShowDelay));
}

bool AnimalAiController::HasEmojiPorbabilty() {
    return engine::Random::Range(0, 100) > emojiProbability;
}

// ---------------------------------------------------------------- animator

void AnimalAiController::SetAnimatorFloat(const char* name, float value) {
    if (myAnimator && myAnimator->HasParameter(name)) myAnimator->SetFloat(name, value);
}

void AnimalAiController::SetAnimatorBool(const char* name, bool value) {
    if (myAnimator && myAnimator->HasParameter(name)) myAnimator->SetBool(name, value);
}

void AnimalAiController::SetAnimatorTrigger(const std::string& name) {
    if (myAnimator && myAnimator->HasParameter(name)) myAnimator->SetTrigger(name);
}
