#pragma once
// The match's cameras: the follow rig with the player's camera under it (shake, per-layer
// drawing distances) and the trap close-up camera, switched off until a trap shows it.
// Both live under the match driver's object, so that they start with the match and the
// rig takes the player's fighter as its target on its first frame.
namespace engine {
class GameObject;
}
class GameManager;
class VehicleCameraController;

namespace content {

void BuildCameraRig(engine::GameObject& driverObject, GameManager& driver);
// The match's follow distances, shared by every scene that shows the rig.
void TuneFollowRig(VehicleCameraController& rig);
// The match's autopilot (game/interface/autoplay/Autopilot.h), switched on when the session's
// GameOptions::autoplay is.
void BuildAutopilot(engine::GameObject& driverObject);

}  // namespace content
