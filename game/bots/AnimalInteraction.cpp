/*
 * Turns trigger reports from the bot's sphere into calls on the two parties. An object that
 * implements the interactable interface is told about the bot and the report ends there; otherwise
 * a fighter is looked up and the bot itself is told.
 */
#include "game/bots/AnimalInteraction.h"

#include "engine/core/GameObject.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/Controller.h"
#include "game/shared/Constant.h"

namespace {

// The object's own component wins over one on its attached body, so a collider on a child object
// still leads to its fighter.
template <class T>
T* OnObjectOrBody(engine::Collider& other) {
    if (auto* c = other.GetComponent<T>()) return c;
    if (auto* body = other.attachedRigidbody()) return body->GetComponent<T>();
    return nullptr;
}

IAnimalInteractable* InteractableOf(engine::Collider& other) {
    for (auto* c : other.gameObject().GetComponents<engine::Component>())
        if (auto* i = dynamic_cast<IAnimalInteractable*>(c)) return i;
    return nullptr;
}

}  // namespace

void AnimalInteraction::StartInteraction(engine::Collider& other) {
    if (IAnimalInteractable* i = InteractableOf(other)) {
        i->OnInteractStart(animalController.get());
        return;
    }
    Controller* fighter = OnObjectOrBody<Controller>(other);
    // The bot's own colliders can resolve to the bot itself, which must not become its own
    // opponent.
    if (!fighter || !animalController || fighter == animalController.get()) return;
    Logger::Log(animalController->playerName() + " meets " + fighter->playerName());
    animalController->OnInteractStart(fighter);
}

void AnimalInteraction::EndInteraction(engine::Collider& other) {
    if (IAnimalInteractable* i = InteractableOf(other)) {
        i->OnInteractEnd(animalController.get());
        return;
    }
    Controller* fighter = OnObjectOrBody<Controller>(other);
    if (!fighter || !animalController || fighter == animalController.get()) return;
    animalController->OnInteractEnd(fighter);
}
