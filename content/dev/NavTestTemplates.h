#pragma once
namespace content {
// "NavTest/Arena": two platforms across a 2 m gap joined by an off-mesh link, with a wall on
// the east platform; "NavTest/Agent": a walking test agent that crosses links with
// AgentLinkMover. Safe to call more than once.
void RegisterNavTestTemplates();

// Where things are in the test arena.
namespace navtest {
constexpr float kGapHalfWidth = 1.0f;  // the gap spans x in [-1, 1]
constexpr float kLinkStartX = -2.0f;   // the link's ends, on the walkable floor (y = 0), z = 0
constexpr float kLinkEndX = 2.0f;
constexpr float kPlatformCentreX = 5.0f;  // platforms centred at x = -5 and x = 5, 8 m square
constexpr float kWallHalfLength = 2.5f;   // wall on the east platform at x = 5, z in [-2.5, 2.5]
}  // namespace navtest
}  // namespace content
