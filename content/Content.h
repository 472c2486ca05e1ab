#pragma once
namespace content {
// Registers every object template and scene of the game. Safe to call more than once.
void RegisterAll();
}  // namespace content
