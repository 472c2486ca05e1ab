#pragma once
// Tuning of the camera rig's follow mode: where it sits behind the target and how quickly
// its height and heading catch up. Dampings are rates per second.
struct CameraSmoothFollowSettings {
    float distance = 10;
    float height = 5;
    float viewHeightRatio = 0.5f;  // the rig looks at height x this above the target
    float heightDamping = 2;
    float rotationDamping = 3;
    bool followVelocity = true;  // head where the target moves (else where it faces)
    float velocityDamping = 5;
};
