#pragma once
// The game's levels as authored in assets/levels/Levels.json: the gameplay levels in play
// order and the tutorial levels, each with the traps of its trap set. Loading checks every
// level against the arena it is played in, and registers the trap-set and tutorial templates.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/arenas/ArenaLayout.h"
#include "game/match/LevelData.h"

namespace engine::asset {
class Node;
}

namespace content {

struct LevelEntry {
    std::shared_ptr<const LevelData> data;
    std::string trapSetPath;
    std::vector<TrapPlacement> traps;
};

struct LevelCatalog {
    std::string file;
    std::vector<LevelEntry> gameplay;
    std::vector<LevelEntry> tutorial;
};

// How far round the tutorial's start the island must be level and free of throw points and traps.
inline constexpr float kTutorialStartClearance = 8.0f;

// Checks a level list against the arena layouts (in their order, as ArenaLayouts() gives them).
LevelCatalog ParseLevelCatalog(const engine::asset::Node& root, const std::vector<ArenaLayout>& layouts);
LevelCatalog LoadLevelCatalog(const std::filesystem::path& file, const std::vector<ArenaLayout>& layouts);
std::filesystem::path LevelCatalogFile();
// The game's levels, loaded (and the arenas with them) on first use.
const LevelCatalog& Levels();

// Loads and checks every arena and level asset now: a bad file throws AssetError.
void CheckArenaAssets();
// Registers the trap-set templates and the tutorial level template of the game's levels.
void RegisterLevelTemplates();

// The name that levels give the environment: its arena's ("One"), or "Random".
std::string EnvironmentName(EnvironmentNo n);

}  // namespace content
