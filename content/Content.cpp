/*
 * Makes the game's content available by handing control to one registration function per content
 * area, in a fixed sequence, so a new area needs its own call here.
 */
#include "content/Content.h"

#include "content/arenas/TrapTemplates.h"
#include "content/bots/BotTemplates.h"
#include "content/fighters/AnimalBody.h"
#include "content/fighters/CombatEffects.h"
#include "content/fighters/CombatScenes.h"
#include "content/fighters/FighterLineupScene.h"
#include "content/fighters/TestFighterTemplate.h"
#include "content/hud/HudTemplates.h"
#include "content/levels/LevelCatalog.h"
#include "content/nav_test/NavTestTemplates.h"
#include "content/render_test/RenderTestScene.h"
#include "content/scenes/GameScenes.h"
#include "content/weapons/WeaponTemplates.h"

namespace content {

// Nothing here remembers an earlier call, so a repeated call is harmless just as far as each
// function below tolerates running twice.
void RegisterAll() {
    RegisterHudTemplates();
    RegisterGameScenes();
    RegisterWeaponTemplates();
    RegisterCombatEffects();
    RegisterCombatScenes();
    RegisterFighterTemplates();
    RegisterAnimalTemplates();
    RegisterFighterScenes();
    RegisterNavTestTemplates();
    RegisterBotTemplates();
    RegisterRenderTestScene();
    RegisterTrapTemplates();
    RegisterLevelTemplates();
}

}  // namespace content
