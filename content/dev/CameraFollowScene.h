#pragma once
// "CameraFollow": a fighter running a fixed course on a tiled floor among posts, under the
// match's camera rig, with a wall the rig hides while it stands between camera and fighter.
// For looking at the camera frame by frame (`screenshot --scene CameraFollow --at ...`).
namespace content {

inline constexpr const char* kCameraFollowScene = "CameraFollow";
inline constexpr int kCameraFollowSceneIndex = 43;

void RegisterCameraFollowScene();

}  // namespace content
