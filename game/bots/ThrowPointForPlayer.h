#pragma once
// A throw point for the player: entering it with a bot in hand lets the player throw it.
#include "engine/core/Object.h"
#include "game/bots/PlayerInteraction.h"

class PlayerController;

class ThrowPointForPlayer : public PlayerInteraction {
public:
    engine::Ref<PlayerController> controller;

    void StartInteraction(engine::Collider& other) override;
    void EndInteraction(engine::Collider& other) override;

protected:
    void Update() override;

private:
    // The player standing on the point: one who picks a bot up here throws it without having
    // to step off and on again.
    engine::Ref<PlayerController> inside_;
};
