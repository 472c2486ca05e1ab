/*
 * Lets a right hand drop what its joint holds. Start finds the owning fighter among the parents
 * unless one is already set. ThrowObject detaches the object and gives it back to physics, and
 * ActiveTag, invoked by name after a delay, forgets it.
 */
#include "game/fighters/HandController.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "game/fighters/Controller.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"

ENGINE_CALLABLE(HandController, ThrowObject);
ENGINE_CALLABLE(HandController, ActiveTag);

void HandController::Start() {
    if (controller) return;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Controller>()) {
            controller = c;
            return;
        }
}

void HandController::ThrowObject() {
    if (isLeft || !controller || !controller->isActive) return;
    // The flag is the player's, whichever fighter's hand lets go.
    if (PlayerController* player = AskMatch().player) player->isMeleeWeaponEquipped = false;
    // Comes after the flag is cleared, so an empty right hand also resets it; a second call before
    // a new grab stops here.
    if (!hasJoint) return;
    if (auto* joint = GetComponent<engine::FixedJoint>()) joint->breakForce = 0;
    hasJoint = false;
    if (GrabbedObject) {
        engine::GameObject& held = GrabbedObject->gameObject();
        held.SetTag("Untagged");
        GrabbedObject->SetKinematic(false);
        if (auto* col = held.GetComponent<engine::Collider>()) col->SetTrigger(false);
        held.transform().SetParent(nullptr, true);
    }
    Invoke("ActiveTag", 2);
}

void HandController::ActiveTag() {
    GrabbedObject = nullptr;
}
