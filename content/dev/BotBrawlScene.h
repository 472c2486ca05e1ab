#pragma once
// A match of seven bots and a standing player dummy in the bots' test arena: for watching the
// bots, their tests and their benchmark.
#include <string>

namespace engine {
class World;
}

namespace content {

inline constexpr const char* kBotBrawlScene = "BotBrawl";
inline constexpr int kBotBrawlSceneIndex = 41;

struct BotBrawlOptions {
    int bots = 7;
    bool withPlayer = true;
    // The count-down before the brains arrive; a test may shorten it.
    bool countDown = true;
};

// Builds the match into `world` and starts it (the match driver is switched on at once).
void BuildBotBrawl(engine::World& world, const BotBrawlOptions& options);
void RegisterBotBrawlScene();

}  // namespace content
