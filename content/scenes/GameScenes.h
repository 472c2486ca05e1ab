#pragma once
namespace content {
// The start-up scene (build index 0) and "MainScene" (build index 1).
void RegisterGameScenes();
}  // namespace content
