#pragma once
// A throw point at the arena's edge, for bots: a bot carrying a fighter throws it from here;
// any other bot stops, turns the point's way and walks on at its next wander tick. The point
// joins the damage zone once the zone has shrunk past it, so it stays near the zone's edge.
#include "engine/core/Object.h"
#include "game/bots/PlayerInteraction.h"

class ThrowPointsInteraction : public PlayerInteraction {
public:
    engine::Ref<AnimalAiController> controller;

    void StartInteraction(engine::Collider& other) override;
    void EndInteraction(engine::Collider& other) override;
    void OnInteract();

protected:
    void FixedUpdate() override;

private:
    bool joined_ = false;
};
