#pragma once
// The animal bots and the test arena they brawl in until the real arenas exist: a floor with
// cover walls, an island across a gap joined by off-mesh links, spawn points and throw points.
class AiBotsManager;
class GameManager;
namespace engine {
class World;
}

namespace content {

inline constexpr const char* kBotDinoPath = "Bots/Dino";
inline constexpr const char* kBotPandaPath = "Bots/Panda";
inline constexpr const char* kBotPenguinPath = "Bots/Penguin";
inline constexpr const char* kBotArenaPath = "Bots/TestArena";
inline constexpr const char* kBotDummyPath = "Bots/PlayerDummy";
// The tutorial's training opponent: a bot body that only stands there to be knocked down,
// grabbed and thrown. A panda, or a penguin when the player plays the panda, so that the two
// are told apart at a glance.
inline constexpr const char* kBotTrainingDummyPath = "Bots/TrainingDummy";
inline constexpr const char* kBotTrainingPenguinPath = "Bots/TrainingDummyPenguin";

namespace botarena {
inline constexpr float kFloorHalf = 11;  // the main floor spans [-11, 11] in x and z
inline constexpr float kIslandMinX = 13.5f;
inline constexpr float kIslandMaxX = 19.5f;
inline constexpr float kIslandHalfZ = 4;
}  // namespace botarena

void RegisterBotTemplates();

// The bots' side of a match scene: the three animal templates to the roster, and the emoji
// manager, with its happy and sad faces, to the driver.
void SetUpBotRoster(engine::World& world, AiBotsManager& roster, GameManager& driver);

}  // namespace content
