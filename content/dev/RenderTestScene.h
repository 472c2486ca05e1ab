#pragma once
// The render test scene: a floating arena floor over water, three primitive fighters with
// ink outlines (one highlighted as the leader), emoji and star sprites, dust and sparkle
// particles. Screenshots and the rendering tests use it.
namespace content {

constexpr const char* RenderTestSceneName = "RenderTest";
constexpr int RenderTestSceneIndex = 100;

// Registers the scene (safe to call more than once).
void RegisterRenderTestScene();

}  // namespace content
