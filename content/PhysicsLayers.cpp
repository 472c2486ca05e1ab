#include "content/PhysicsLayers.h"

#include <cstddef>

#include "engine/physics/PhysicsWorld.h"

namespace content {
namespace {

struct NamedLayer {
    int layer;
    const char* name;
};

constexpr NamedLayer kLayers[] = {
    {kFighterLayer, "Fighter"},
    {kLimbLayer, "Limb"},
    {kHitVolumeLayer, "HitVolume"},
    {kSenseLayer, "Sense"},
    {kFighterVolumeLayer, "FighterVolume"},
};

// The pairs of layers that never meet; every other pair does.
struct IgnoredPair {
    int a;
    int b;
};

constexpr IgnoredPair kIgnored[] = {
    // Arena volumes are for capsules only: never worth a contact test with the arena's own
    // floor, walls, props and traps, which the safe circle holds all match long.
    {kFighterVolumeLayer, engine::Layers::Default},
    {kFighterVolumeLayer, kLimbLayer},
    {kFighterVolumeLayer, kSenseLayer},
    {kFighterVolumeLayer, kFighterVolumeLayer},
    // A ragdoll never pushes its own capsule, nor its limbs one another.
    {kFighterLayer, kLimbLayer},
    {kLimbLayer, kLimbLayer},
    // Hit volumes land on capsules only.
    {kHitVolumeLayer, kLimbLayer},
    {kHitVolumeLayer, kHitVolumeLayer},
    // Senses look for fighters only, whose capsules are on the fighter layer: limbs, other
    // senses and the arena's floor, walls and props are never worth a contact test.
    {kSenseLayer, kLimbLayer},
    {kSenseLayer, kSenseLayer},
    {kSenseLayer, engine::Layers::Default},
};

}  // namespace

const char* LayerName(int layer) {
    for (const NamedLayer& l : kLayers)
        if (l.layer == layer) return l.name;
    return nullptr;
}

void ApplyCollisionMatrix(engine::PhysicsWorld& physics) {
    for (const IgnoredPair& p : kIgnored) physics.IgnoreLayerCollision(p.a, p.b);
}

}  // namespace content
