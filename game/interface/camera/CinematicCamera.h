#pragma once
// The opening cinematic's camera, shown over the count-down. It looks over the whole arena,
// then goes to each fighter as the cinematic's spotlight comes on over it (the bots in the
// order they came, the player last), and in the last seconds glides down onto the follow
// camera's own view behind the player. On "Fight!" the two views are the same and it switches
// itself off: the follow camera carries on without a jump.
//
// It is a camera of its own (a higher priority than the follow camera's, below the trap
// close-up's) and leaves the follow rig alone. It runs on game time, so it stops with the game
// while a full-screen ad pauses it, and keeps to the count-down's clock, not its own start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

class Controller;
class GameManager;

class CinematicCamera : public engine::Behaviour {
public:
    // Seconds after the count-down begins: "Fight!" (the hand-over), the end of the view
    // over the arena, and the start of the glide onto the follow camera.
    float handOverAt = 10;
    float wideUntil = 2.2f;
    float glideFrom = 8;
    // A move from one view to the next.
    float moveTime = 0.6f;
    // The view over the arena: circling its centre (the safe circle's, when there is one) at
    // this radius and height.
    engine::Vector3 arenaCentre{0, 0, 0};
    float wideRadius = 22;
    float wideHeight = 15;
    float wideTurnSpeed = 6;  // degrees a second
    // The view of one fighter: in front of it, a little to one side, turning slowly round it.
    float closeDistance = 4.6f;
    float closeHeight = 1.6f;
    float closeTurnSpeed = 9;
    // The cinematic's spotlights, one per fighter in the order of `FighterShown`; the camera
    // shows the fighter of the last one switched on, and puts them out when it hands over.
    std::vector<engine::Ref<engine::GameObject>> spotlights;

    // The fighter the k-th spotlight is for: bot k in the order the bots came, then the player;
    // none past them.
    static Controller* FighterShown(size_t k);
    bool handedOver() const { return handedOver_; }
    // What the camera shows now, as the transcript says it ("arena", a fighter's name, "player").
    const std::string& shot() const { return shot_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Pose {
        engine::Vector3 position{0, 0, 0};
        engine::Quaternion rotation{1, 0, 0, 0};
        float fieldOfView = 55;
    };
    // Seconds since the count-down began; 0 before it.
    float Clock() const;
    Pose Wide(float t) const;
    Pose Close(const Controller& fighter, float sinceShot) const;
    engine::Vector3 CloseOffset(const Controller& fighter, float angle) const;
    float ClearAngle(const Controller& fighter) const;
    static Pose Follow(const engine::render::Camera& follow);
    static engine::Vector3 AroundFighter(engine::Vector3 from, engine::Vector3 to, engine::Vector3 pivot,
                                         float s);
    static GameManager* gm();
    void Cut(const std::string& shot, float t);
    void HandOver();

    engine::Ref<engine::render::Camera> camera_;
    std::string shot_;
    float shotStart_ = 0;
    float moveLength_ = 0;
    Pose from_;
    engine::Ref<Controller> shown_;
    bool handedOver_ = false;
    bool centred_ = false;
    float closeAngle_ = 25;
};
