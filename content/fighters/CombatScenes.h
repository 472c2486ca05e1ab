#pragma once
// Inspection scene of a fight, for looking at blows frame by frame:
// "PunchLanding": the dino and the panda face each other a metre apart under a side camera.
// The dino punches at 0.5 s and 1.5 s, flying-kicks at 2.5 s, picks up the hammer at 3.4 s and
// swings it at 4.0 s; the swing knocks the panda down (heavy blow: hit-stop), and the panda
// lies limp until it revives.
namespace content {

constexpr const char* PunchLandingSceneName = "PunchLanding";
constexpr int PunchLandingSceneIndex = 110;
// "SpinAttack": the same pair with the remote "rotateAttack" switch on: the dino's punches at
// 0.5 s and 1.5 s whirl it round.
constexpr const char* SpinAttackSceneName = "SpinAttack";
constexpr int SpinAttackSceneIndex = 111;
// "WeaponRack": the four weapon pick-ups lying in a row, and behind them four fighters each
// holding one of them.
constexpr const char* WeaponRackSceneName = "WeaponRack";
constexpr int WeaponRackSceneIndex = 112;

void RegisterCombatScenes();

}  // namespace content
