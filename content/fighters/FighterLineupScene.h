#pragma once
// Inspection scenes of the animal fighters:
// - "FighterLineup": the three animals side by side in their idle pose, seen from the game
//   camera's distance (a weapon goes into the panda's hand through `lineupWeaponHook`).
// - "FighterRun": the dino runs figure-eights under a following camera while the panda and
//   the penguin spar, for looking at motion frame by frame.
// - "FighterSpar": close up, a 12 s round: the penguin punches and head-butts the panda,
//   knocks it down with a flying kick (4 s), lifts it over its head (6 s), tosses it (8.5 s),
//   and the panda gets up (10.5 s).
#include <functional>

namespace engine {
class GameObject;
}

namespace content {

constexpr const char* FighterLineupSceneName = "FighterLineup";
constexpr int FighterLineupSceneIndex = 101;
constexpr const char* FighterRunSceneName = "FighterRun";
constexpr int FighterRunSceneIndex = 102;
constexpr const char* FighterSparSceneName = "FighterSpar";
constexpr int FighterSparSceneIndex = 103;

// Called with the panda's weapon slot when the lineup is built; the weapons code sets it to
// put a weapon in that hand. Empty: the hand stays bare.
inline std::function<void(engine::GameObject& weaponSlot)> lineupWeaponHook;

void RegisterFighterScenes();

}  // namespace content
