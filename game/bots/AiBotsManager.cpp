/*
 * Populates the arena for a match and holds the bots back until the count-down ends. Awake picks
 * the name and brain data, which ActivateAnimalBot then relies on, so it has to run first. Each
 * spawned bot gets its own BrainAssigningDelay routine, which waits and then gives it a brain and
 * its sight.
 */
#include "game/bots/AiBotsManager.h"

#include <algorithm>

#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/BotEvents.h"
#include "game/bots/LineOfSight.h"
#include "game/shared/Constant.h"

ENGINE_CALLABLE(AiBotsManager, ActivateAnimalBot);

void AiBotsManager::Awake() {
    if (!animalBotBrain) animalBotBrain = AnimalAiBotBrain::Default();
    if (!botNames) botNames = BotNames::Default();
    totalBotNames = static_cast<int>(botNames->names.size());
}

void AiBotsManager::Start() {
    if (const BotMatchView match = AskBotMatch(); match.inMatch)
        brainAssigningDelay = match.totalCountDownDelay;
}

void AiBotsManager::ActivateAnimalBot() {
    activatedAnimalBots.clear();
    Logger::Log("Ai Bot Manager");
    // A new match draws its names afresh.
    Constant::assignedBotNames->clear();
    // The driver may have been switched on after this component's start (menu, tutorial).
    const BotMatchView match = AskBotMatch();
    if (match.inMatch) brainAssigningDelay = match.totalCountDownDelay;
    BotArena* env = match.arena;
    for (int i = 0; i < totalNoOfBots; ++i) {
        engine::Transform* point = env ? env->GetBotAnimalRandomSpawnPoint() : nullptr;
        if (!point) break;  // fewer spawn points than bots: the arena is full
        engine::GameObject* bot = SpawnObjAndBack(animalBots, point);
        // Null here means an empty prefab list, which would fail for the remaining bots too.
        if (!bot) break;
        auto* controller = bot->GetComponent<AnimalAiController>();
        if (!controller) continue;
        bot->transform().SetPosition(controller->StandingAt(point->position()));
        activatedAnimalBots.emplace_back(controller);
        controller->roster = this;
        // Set before the bot goes active: while it is true the controller takes no decisions and
        // ignores fighters in sight or reach. AssignBrain clears it.
        controller->awaitingBrain = true;
        const int name = GetRandomNameForBot();
        if (name >= 0) bot->name = botNames->names[static_cast<size_t>(name)];
        engine::Raise(BotEntered{*controller});
        // Runs on the manager, so a bot stopping its own routines after a trap hit does not cancel
        // it.
        StartRoutine(BrainAssigningDelay(controller));
        bot->SetActive(true);
        if (!weapons.empty()) {
            if (engine::GameObject* weapon = SpawnObjAndBack(weapons, point)) weapon->SetActive(true);
        }
    }
}

engine::GameObject* AiBotsManager::SpawnObjAndBack(const std::vector<engine::Prefab>& obj,
                                                   engine::Transform* spawnTransform) {
    if (obj.empty() || !spawnTransform) return nullptr;
    const int pick = engine::Random::Range(0, static_cast<int>(obj.size()));
    return engine::Instantiate(obj[static_cast<size_t>(pick)], spawnTransform->position(),
                               spawnTransform->rotation());
}

int AiBotsManager::GetRandomNameForBot() {
    if (totalBotNames <= 0) return -1;
    std::vector<int>& taken = Constant::assignedBotNames;
    int n = engine::Random::Range(0, totalBotNames);
    // The redraws are capped so that more bots than names cannot loop forever: with 3 names all
    // taken, a fourth bot redraws 50 times and then shares one.
    for (int redraw = 0; redraw < 50 && std::find(taken.begin(), taken.end(), n) != taken.end(); ++redraw)
        n = engine::Random::Range(0, totalBotNames);
    taken.push_back(n);
    return n;
}

engine::Routine AiBotsManager::BrainAssigningDelay(engine::Ref<AnimalAiController> animalBotController) {
    // AssignBrain puts off the first decision by another second, so a delay of 11 waits 10 here
    // and the bot moves at 11.
    const float wait = brainAssigningDelay - 1;
    if (wait > 0)
        co_await engine::WaitForSeconds(wait);
    else
        co_await engine::NextFrame();
    // The bot may have been destroyed during the wait.
    if (!animalBotController || !animalBotBrain) co_return;
    animalBotController->AssignBrain(animalBotBrain->GetRandomAiBotBrain());
    // Sight comes after the brain, since a sighting reported while the bot still awaits one is
    // dropped.
    if (animalBotController->lineOfSight) animalBotController->lineOfSight->EnableLineOfSight();
}
