#include "content/Content.h"

#include "content/bots/BotTemplates.h"
#include "content/fighters/CombatEffects.h"
#include "content/fighters/TestFighterTemplate.h"
#include "content/hud/HudTemplates.h"
#include "content/nav_test/NavTestTemplates.h"
#include "content/render_test/RenderTestScene.h"
#include "content/scenes/GameScenes.h"
#include "content/weapons/WeaponTemplates.h"

namespace content {

void RegisterAll() {
    RegisterHudTemplates();
    RegisterGameScenes();
    RegisterWeaponTemplates();
    RegisterCombatEffects();
    RegisterFighterTemplates();
    RegisterNavTestTemplates();
    RegisterBotTemplates();
    RegisterRenderTestScene();
}

}  // namespace content
