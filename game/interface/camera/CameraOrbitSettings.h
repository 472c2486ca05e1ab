#pragma once
// Tuning of the camera rig's orbit mode. Distances in metres, angles in degrees, dampings
// are rates per second.
struct CameraOrbitSettings {
    float distance = 10;
    float horizontalSpeed = 5;  // degrees per touch-pad unit
    float verticalSpeed = 2.5f;
    float distanceSpeed = 10;  // kept with the record; no step reads it
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    float minDistance = 5;
    float maxDistance = 50;
    float orbitDamping = 4;
    float distanceDamping = 4;
};
