#include "game/bots/AiBotsManager.h"

#include "engine/core/Callables.h"

// Bots are spawned from the roster; without bot templates there is nothing to spawn.
void AiBotsManager::ActivateAnimalBot() {}

ENGINE_CALLABLE(AiBotsManager, ActivateAnimalBot);
