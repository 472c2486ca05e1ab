#pragma once
// Turns its object to face the main camera every frame (billboards: names, emojis).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::render {
class Camera;
}

class LookatCamera : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    // The main camera's object (the active camera tagged "MainCamera", else the one that
    // renders), or null.
    static engine::GameObject* MainCamera();
    // The camera that draws the frame: the main one, or a close-up that has taken over from it.
    static engine::render::Camera* ViewCamera();
    // Turns `t` square to the drawing camera's view and upright in it, whatever the camera's tilt
    // or how close it is: a label looked at from above or beside stays level on screen.
    static void FaceCamera(engine::Transform& t);

protected:
    void Update() override;
};
