#pragma once
// A trigger volume that filters what enters and leaves it by object tag and hands the rest
// to its kind: the bot's interaction sphere and the two kinds of throw point.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/fighters/InteractableTags.h"

enum class Tag : int { Player = 0, OtherPlayers = 1, Interactable = 2 };

class AnimalAiController;

// An object offered the bot instead of being treated as a fighter when it enters or leaves
// a bot's interaction sphere.
class IAnimalInteractable {
public:
    virtual ~IAnimalInteractable() = default;
    virtual void OnInteractStart(AnimalAiController* controller) = 0;
    virtual void OnInteractEnd(AnimalAiController* controller) = 0;
};

class PlayerInteraction : public engine::Behaviour {
public:
    std::shared_ptr<const InteractableTags> interactableTags;

    bool CheckTag(const std::string& tag) const;
    virtual void StartInteraction(engine::Collider& other) = 0;
    virtual void EndInteraction(engine::Collider& other) = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
