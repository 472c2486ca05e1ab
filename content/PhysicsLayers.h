#pragma once
// The game's physics layers and the one collision matrix between them. Layers 0-8 are the
// engine's (Default, IgnoreRaycast, ...); the game's own start at 9. Every builder that puts an
// object on one of these layers calls ApplyCollisionMatrix first, so a world holds the whole
// matrix before its first step, whichever templates it happens to build.
namespace engine {
class PhysicsWorld;
}

namespace content {

// A fighter's capsule, the body that walks, is pushed and meets hit volumes and arena volumes.
inline constexpr int kFighterLayer = 9;
// The ragdoll's limbs: they never touch capsules or each other, so the ragdoll cannot push its
// own body around.
inline constexpr int kLimbLayer = 10;
// The stand-in fighter's bare-handed hit volume: it meets fighters' capsules only, never limbs,
// never another hit volume.
inline constexpr int kHitVolumeLayer = 11;
// Bots' sight and interaction volumes: nothing solid meets them, rays pass them.
inline constexpr int kSenseLayer = 12;
// The arena's volumes that only fighters' capsules enter (safe circle, death zones, shark
// spawner, throw points): limbs and bots' senses never meet them, which spares the contact
// tests of a dozen limbs per fighter sitting inside the safe circle all match long.
inline constexpr int kFighterVolumeLayer = 13;

// The name of one of the game's layers above ("Fighter", "Limb", ...), or nullptr.
const char* LayerName(int layer);

// Puts every pair of the matrix into `physics`; pairs already there are left alone, so
// calling it again is free and changes nothing.
void ApplyCollisionMatrix(engine::PhysicsWorld& physics);

}  // namespace content
