#pragma once
// The bot's interaction sphere: reports fighters standing close to the bot.
#include "engine/core/Object.h"
#include "game/bots/PlayerInteraction.h"

class AnimalInteraction : public PlayerInteraction {
public:
    engine::Ref<AnimalAiController> animalController;

    void StartInteraction(engine::Collider& other) override;
    void EndInteraction(engine::Collider& other) override;
};
