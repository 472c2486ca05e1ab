// Cost of a bot brawl: seven bots and the test player in the bots' test arena, measured from
// the moment the bots start deciding (13 s into the match) over the next 30 s of game time.
// The frame is split into its parts: the bots' once-a-second decisions, navigation (agents
// stepping along their paths), animation and physics. Arg(0) is the same scene without bots,
// so (frame with 7 - frame with 0) / 7 is the cost of one bot. The player cannot be knocked
// out here, so the brawl goes on for the whole run.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Content.h"
#include "content/dev/BotBrawlScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/LineOfSight.h"
#include "game/fighters/PlayerController.h"
#include "game/shared/PreferenceManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 30 * 60;  // 30 s of game time

struct Brawl {
    std::unique_ptr<engine::World> world;
    std::vector<AnimalAiController*> bots;
    PlayerController* player = nullptr;

    explicit Brawl(int bots) {
        static bool once = [] {
            engine::Log::SetQuiet(true);
            engine::Prefs::SetInstance(engine::Prefs::InMemory());
            while (PreferenceManager::IsTutorialLevel()) PreferenceManager::TutorialSetter();
            content::RegisterAll();
            return true;
        }();
        (void)once;
        engine::Random::InitState(2024);
        world = std::make_unique<engine::World>();
        content::BuildBotBrawl(*world, {.bots = bots, .withPlayer = true, .countDown = false});
        world->Advance(2.0, kFrame);  // the roster spawns the bots at 2 s
        auto players = world->FindObjectsOfType<PlayerController>();
        if (!players.empty()) {
            player = players[0];
            player->healthSystem->maxHealth = player->healthSystem->currentHealth = 1e9f;
        }
        world->Advance(11.0, kFrame);  // brains, first decisions, the first clashes
        this->bots = world->FindObjectsOfType<AnimalAiController>();
    }
};

void Report(benchmark::State& state, const Brawl& b) {
    state.counters["bots"] = static_cast<double>(b.bots.size());
}

void BM_BotBrawlFrame(benchmark::State& state) {
    Brawl b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.world->Frame(kFrame);
    Report(state, b);
}
BENCHMARK(BM_BotBrawlFrame)->Arg(0)->Arg(7)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_BotBrawlPhysicsStep(benchmark::State& state) {
    Brawl b(static_cast<int>(state.range(0)));
    auto& physics = engine::PhysicsWorld::Of(*b.world);
    for (auto _ : state) physics.FixedStep(engine::World::fixedDeltaTime);
    state.counters["bodies"] = physics.bodyCount();
    Report(state, b);
}
BENCHMARK(BM_BotBrawlPhysicsStep)->Arg(0)->Arg(7)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Every bot's agent stepping one frame along its path (what the navigation system does for
// them each frame).
void BM_BotBrawlNavigation(benchmark::State& state) {
    Brawl b(7);
    int walking = 0;
    for (auto _ : state) {
        walking = 0;
        for (AnimalAiController* bot : b.bots)
            if (bot->navMeshAgent->isActiveAndEnabled()) {
                bot->navMeshAgent->Step(kFrame);
                ++walking;
            }
    }
    state.counters["walking"] = walking;
    Report(state, b);
}
BENCHMARK(BM_BotBrawlNavigation)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_BotBrawlAnimation(benchmark::State& state) {
    Brawl b(7);
    auto& anim = b.world->GetSystem<engine::anim::AnimationSystem>();
    for (auto _ : state) anim.Animate(kFrame);
    Report(state, b);
}
BENCHMARK(BM_BotBrawlAnimation)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// What each bot does once a second: look at the fighters in its sight volume (a ray each),
// test its brain for an attack, and re-plan its path to the one it chases. items_per_second
// counts bot decisions.
void BM_BotBrawlDecisions(benchmark::State& state) {
    Brawl b(7);
    for (auto _ : state) {
        for (AnimalAiController* bot : b.bots) {
            Controller* quarry = b.player;
            for (const auto& seen : bot->lineOfSight->inRangePlayers)
                if (seen && bot->lineOfSight->CanSeeSpecificKid(seen->transform())) {
                    quarry = seen.get();
                    break;
                }
            benchmark::DoNotOptimize(bot->myAiBrain && bot->myAiBrain->HasProbability(AnimalActions::Attack));
            if (quarry && bot->navMeshAgent->enabled())
                benchmark::DoNotOptimize(bot->navMeshAgent->SetDestination(quarry->transform().position()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.bots.size()));
    Report(state, b);
}
BENCHMARK(BM_BotBrawlDecisions)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
