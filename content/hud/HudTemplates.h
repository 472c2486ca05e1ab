#pragma once
namespace content {
// "Hud/GameplayHUD" and "Hud/TutorialHUD".
void RegisterHudTemplates();
}  // namespace content
