#pragma once
// A trigger volume over the water: a fighter already thrown out of the match that falls in
// brings up a shark under it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class SharkSpawner : public engine::Behaviour {
public:
    static inline const std::string sharkPath = "Shark/Shark";
    // A shark surfaces and bites within about a second; one that has not by then missed.
    static constexpr double kSharkMissedAfter = 3;

    std::shared_ptr<const InteractableTags> interactableTags;
    engine::Vector3 sharkSpawningPos{0, 0, 0};
    engine::Quaternion sharkSpawningRot{1, 0, 0, 0};
    bool yAngles = false;
    engine::Ref<Controller> controller;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
