#pragma once
// The tutorial level's start and its camera lesson: places the player at the start and
// watches for the camera to be turned far enough. It also brings back a player who left the
// island: the tutorial records no eliminations and ends only by its lessons, so a fighter lost
// to the sea, the shark or a fall would leave it with no way on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class PlayerController;

class TutorialHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touchHandUI;
    engine::Ref<engine::GameObject> SwipeHandUI;
    engine::Ref<engine::GameObject> secondTutorial;
    engine::Ref<engine::Transform> playerSpawnPoint;
    std::vector<engine::Ref<engine::GameObject>> checkPoints;
    bool logshow = false;
    // How far the camera must be turned (the y of its rotation as a quaternion).
    static constexpr float cameraTurnY = 0.72f;
    // A fighter whose middle is this far below the island's top has fallen off it.
    float fallenBelowY = -1.0f;
    // Seconds between leaving the island and standing on the spawn point again: time to see
    // the splash.
    float putBackDelay = 1.0f;
    // How many times the player was put back at the start.
    int timesPutBack = 0;

    // True when the player's fighter is out of the lessons for good where it is.
    bool HasLeftTheIsland(const PlayerController* player) const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine PutPlayerBack();
    bool puttingBack_ = false;
};
