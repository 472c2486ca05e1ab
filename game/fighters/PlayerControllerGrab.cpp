// The player's grab: touching a knocked-down bot picks it up and hangs it on the hold point
// for its kind.
#include "game/bots/AnimalAiController.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/GameplayHud.h"
#include "game/match/Constant.h"
#include "game/match/GameManager.h"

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
    if (GameManager::instance && GameManager::instance->gameplayHud)
        GameManager::instance->gameplayHud->GrabBtnEnabler(false);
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

void PlayerController::DropCarried(Controller& carrier) {
    for (Controller* held : carrier.gameObject().GetComponentsInChildren<Controller>(true)) {
        if (held == &carrier) continue;
        held->transform().SetParent(nullptr, true);
        held->grabByOther = nullptr;
        if (auto* body = held->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
        if (held->bodyCollider) {
            held->bodyCollider->SetTrigger(false);
            held->bodyCollider->SetEnabled(true);
        }
        // Still down: lying there, as any knocked-down bot, for whoever comes to pick it up.
        auto* bot = dynamic_cast<AnimalAiController*>(held);
        if (bot && bot->healthSystem && bot->healthSystem->isNeutral)
            bot->ApplyState(CharacterStates::KnockDown, true);
    }
}

void PlayerController::EscapeFromHoldingBot() {
    if (auto* bot = dynamic_cast<AnimalAiController*>(grabByOther.get())) bot->OnPlayerEscapFromGrab();
}
