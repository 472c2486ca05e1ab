// The player's grab: touching a knocked-down bot picks it up and hangs it on the hold point
// for its kind.
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/shared/Constant.h"

// The fighter's reach sphere meeting a bot's body; the bot's own sense volumes do not count.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;
    auto* bot = other.gameObject().GetComponent<AnimalAiController>();
    if (!bot) return;
    inRangeController = bot;
    if (bot->currentState == CharacterStates::KnockDown && !Grabbing && !_GrabbedOpponent && !GrabbedByOthers)
        GrabPlayer();
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.isTrigger()) return;
    if (!inRangeController || Grabbing) return;
    if (other.gameObject().GetComponent<AnimalAiController>() != inRangeController.get()) return;
    inRangeController = nullptr;
    engine::Raise(HudGrabButton{false});
}

// Touching a standing bot and punching it down gives no new touch: the bot goes down already in
// reach. It is picked up then, as long as it is still within reach of the fighter.
void PlayerController::GrabInRange() {
    auto* bot = dynamic_cast<AnimalAiController*>(inRangeController.get());
    if (!bot || bot->currentState != CharacterStates::KnockDown) return;
    if (Grabbing || _GrabbedOpponent || GrabbedByOthers || isKnockDown || isRolledBack) return;
    const auto* reach = GetComponent<engine::SphereCollider>();
    const auto* body = bot->GetComponent<engine::CapsuleCollider>();
    if (!reach || !reach->enabled() || !reach->isTrigger() || !body) return;
    engine::Vector3 apart = bot->transform().position() - transform().position();
    apart.y = 0;
    if (engine::math::Magnitude(apart) > reach->radius() + body->radius() + 0.2f) return;
    GrabPlayer();
}

void PlayerController::GrabPlayer() {
    AnimalAiController* bot = inRangeController.get();
    if (!bot) return;
    bot->grabByOther = this;
    Grabbing = true;
    _GrabbedOpponent = &bot->gameObject();
    PlayerGrabbingPositions(bot);
    Logger::Log("Grabbed (0, 0, 0)");
    bot->OnAiBotGrab(bot);
    if (myAnimator && myAnimator->HasParameter("Carry")) myAnimator->SetBool("Carry", true);
}

void PlayerController::MarkThrownBotEliminated(Controller& thrown) {
    auto* bot = dynamic_cast<AnimalAiController*>(&thrown);
    if (!bot) return;
    bot->ApplyState(CharacterStates::Eliminated, false);
    if (bot->myAnimator && bot->myAnimator->HasParameter("Throw")) bot->myAnimator->SetBool("Throw", true);
}

void PlayerController::EscapeFromHoldingBot() {
    if (auto* bot = dynamic_cast<AnimalAiController*>(grabByOther.get())) bot->OnPlayerEscapFromGrab();
}
