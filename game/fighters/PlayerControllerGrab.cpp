// The player's grab: touching a knocked-down bot picks it up and hangs it on the hold point
// for its kind.
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/shared/Constant.h"

namespace {
// The bot controller on `object`, if it carries one.
Controller* BotOf(engine::GameObject& object) {
    for (Controller* c : object.GetComponents<Controller>())
        if (c->IsAnimalBot()) return c;
    return nullptr;
}
}  // namespace

// The fighter's reach sphere meeting a bot's body; the bot's own sense volumes do not count.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;
    Controller* bot = BotOf(other.gameObject());
    if (!bot) return;
    inRangeController = bot;
    if (bot->IsKnockedDownBot() && !Grabbing && !_GrabbedOpponent && !GrabbedByOthers) GrabPlayer();
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.isTrigger()) return;
    if (!inRangeController || Grabbing) return;
    if (BotOf(other.gameObject()) != inRangeController.get()) return;
    inRangeController = nullptr;
    engine::Raise(HudGrabButton{false});
}

// Touching a standing bot and punching it down gives no new touch: the bot goes down already in
// reach. It is picked up then, as long as it is still within reach of the fighter.
void PlayerController::GrabInRange() {
    Controller* bot = inRangeController.get();
    if (!bot || !bot->IsAnimalBot() || !bot->IsKnockedDownBot()) return;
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
    Controller* bot = inRangeController.get();
    if (!bot) return;
    bot->grabByOther = this;
    Grabbing = true;
    _GrabbedOpponent = &bot->gameObject();
    PlayerGrabbingPositions(bot);
    Logger::Log("Grabbed (0, 0, 0)");
    bot->OnGrabbedByPlayer();
    if (myAnimator && myAnimator->HasParameter("Carry")) myAnimator->SetBool("Carry", true);
}

void PlayerController::MarkThrownBotEliminated(Controller& thrown) {
    if (thrown.IsAnimalBot()) thrown.OnThrownOutByPlayer();
}

void PlayerController::EscapeFromHoldingBot() {
    if (Controller* holder = grabByOther.get(); holder && holder->IsAnimalBot())
        holder->OnPlayerEscapedFromGrab();
}
