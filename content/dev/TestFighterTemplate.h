#pragma once
// The stand-in fighter used until the animal fighters exist: a capsule body that is also
// `ragdollPlayer`, a jointed ragdoll of nine limbs, the three hold points, a bare-handed hit
// volume, a health bar and name label, and the effect objects the fighter base switches.
#include <string>

class Controller;
namespace engine {
class GameObject;
}

namespace content {

inline constexpr const char* kTestFighterPath = "Fighters/TestFighter";
// The same body as the player's fighter: a PlayerController, tagged "Player", with an animator
// of attack, hit and knock-down clips, a grab sphere and every weapon in its right hand.
inline constexpr const char* kTestPlayerPath = "Fighters/TestPlayer";
inline constexpr const char* kTestFighterHitVfxPath = "Fighters/Vfx/CollisionHit";
void RegisterFighterTemplates();

// Fills `root` with the test fighter's body around an already added fighter component (the
// plain fighter, the player's or a bot's).
void BuildTestFighterBody(engine::GameObject& root, Controller& fighter);
// The test player's template (kTestPlayerPath), for templates that dress it up.
void BuildTestPlayer(engine::GameObject& root);

}  // namespace content
