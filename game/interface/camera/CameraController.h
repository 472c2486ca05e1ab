#pragma once
// A desktop camera for keyboard play without the rig: the movement keys turn it round the
// player and it eases towards its place every physics step; Escape quits. Not part of the
// match scene (there Escape pauses and the rig serves every device); kept for test scenes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class CameraController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> player;
    engine::Vector3 positionOffset{0, 0, 0};
    float distance = 10;
    float rotateSpeed = 5;
    float smoothness = 0.25f;
    float minAngle = -45;
    float maxAngle = -10;
    engine::Ref<engine::Transform> cam;
    float currentX = 0;
    float currentY = 0;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
