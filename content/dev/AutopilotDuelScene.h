#pragma once
// "AutopilotDuel": a gameplay match in the bots' test arena between the player's dino,
// played by the autopilot, and one penguin bot that stands still (it never gets a brain).
// The autopilot's demo and test bed: it punches the penguin down, grabs it, carries it to
// a throw point and throws it out, under the match's camera rig.
namespace content {

inline constexpr const char* kAutopilotDuelScene = "AutopilotDuel";
inline constexpr int kAutopilotDuelSceneIndex = 44;

void RegisterAutopilotDuelScene();

}  // namespace content
