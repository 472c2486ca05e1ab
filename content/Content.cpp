/*
 * Puts the registration of the game's content behind one call, so that a caller needs none of the
 * headers below. RegisterAll runs the steps one after another, from particle presets through
 * interface, weapons, fighters, bots, traps and levels to the tutorial. No values are passed
 * between the steps here, so a step can build on an earlier one only through what that one left
 * registered.
 */
#include "content/Content.h"

#include "content/arenas/TrapTemplates.h"
#include "content/bots/BotTemplates.h"
#include "content/dev/AutopilotDuelScene.h"
#include "content/dev/BotBrawlScene.h"
#include "content/dev/CameraFollowScene.h"
#include "content/dev/NavTestTemplates.h"
#include "content/dev/RenderTestScene.h"
#include "content/dev/TestFighterTemplate.h"
#include "content/fighters/AnimalBody.h"
#include "content/fighters/CombatEffects.h"
#include "content/fighters/CombatScenes.h"
#include "content/fighters/FighterLineupScene.h"
#include "content/hud/HudTemplates.h"
#include "content/levels/LevelCatalog.h"
#include "content/looks/ParticlePresets.h"
#include "content/menu/MenuTemplates.h"
#include "content/menu/TutorialLessons.h"
#include "content/scenes/GameScenes.h"
#include "content/weapons/WeaponTemplates.h"

namespace content {

// Keeps no flag of its own: a second call runs the whole list again, so every function added here
// has to tolerate being repeated.
void RegisterAll() {
    // First: the templates below ask for particle presets by name.
    looks::LoadParticleRegistry();
    RegisterHudTemplates();
    RegisterMenuTemplates();
    RegisterGameScenes();
    RegisterWeaponTemplates();
    RegisterCombatEffects();
    RegisterCombatScenes();
    RegisterFighterTemplates();
    RegisterAnimalTemplates();
    RegisterFighterScenes();
    RegisterNavTestTemplates();
    RegisterBotTemplates();
    RegisterBotBrawlScene();
    RegisterRenderTestScene();
    RegisterTrapTemplates();
    RegisterLevelTemplates();
    RegisterCameraFollowScene();
    RegisterAutopilotDuelScene();
    // Last: it dresses the tutorial level templates registered above.
    RegisterTutorialLessons();
}

}  // namespace content
