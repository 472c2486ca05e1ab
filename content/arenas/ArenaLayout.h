#pragma once
// An arena environment as authored in assets/arenas/*.json: its ground pieces, ramps, walls and
// props, the points the match hands out, the safe circle's timing and the traps that come with
// it. Loaded and checked once; a bad file stops the game with a message naming the field.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::asset {
class Node;
}

namespace content {

enum class TrapKind { GroundPunchers, SpringTrap, PuncherRoller, Bouncer, Spinner };
const char* TrapKindName(TrapKind kind);

// One trap of a trap set or of an environment's generic traps. A placement read from a file
// starts from its kind's defaults (assets/traps/, TrapDefaults); the values here are only where a
// trap made in code starts.
struct TrapPlacement {
    TrapKind kind = TrapKind::Bouncer;
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;
    std::vector<engine::Vector3> points;  // ground punchers: one glove per point
    float springForce = 40;               // punchers and spring traps
    float activationDelay = 3;            // punchers
    float period = 3;                     // spring trap: seconds between two rises
    int arms = 4;                         // puncher roller
    float speedUp = 0;                    // puncher roller
    float radius = 1;                     // bouncer
    float bounceForce = 100;              // bouncer
    float length = 7;                     // spinner bar
    float spinSpeed = 50;                 // spinner, degrees per second
};

enum class GroundShape { Disc, Box };

struct GroundPiece {
    GroundShape shape = GroundShape::Disc;
    engine::Vector3 at{0, 0, 0};    // centre of the top face
    float radius = 1;               // disc
    engine::Vector3 size{1, 1, 1};  // box: the top face is size.x by size.z, size.y deep
    float yaw = 0;
};

struct Ramp {
    engine::Vector3 from{0, 0, 0};  // centre of the low edge
    engine::Vector3 to{0, 0, 0};    // centre of the high edge
    float width = 3;
};

struct Wall {
    engine::Vector3 at{0, 0, 0};  // centre of the foot
    engine::Vector3 size{1, 1, 1};
    float yaw = 0;
};

struct Prop {
    std::string kind;  // a file of assets/props/ (PropKinds.h)
    engine::Vector3 at{0, 0, 0};
    float scale = 1;
    float yaw = 0;
    engine::Color tint{1, 1, 1, 1};
};

struct SmallProp {
    std::string kind;  // a file of assets/smallprops/ (PropKinds.h)
    engine::Vector3 at{0, 0, 0};
};

struct Link {
    engine::Vector3 start{0, 0, 0};
    engine::Vector3 end{0, 0, 0};
};

struct ThrowPointPlacement {
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;  // facing out of the arena
};

struct Palette {
    engine::Color top{0.4f, 0.8f, 0.3f, 1};
    engine::Color topPattern{0.5f, 0.9f, 0.4f, 1};
    engine::Color side{0.6f, 0.45f, 0.3f, 1};
    engine::Color rock{0.5f, 0.42f, 0.36f, 1};
    engine::Color accent{0.95f, 0.45f, 0.25f, 1};
    engine::Color accent2{1, 0.85f, 0.3f, 1};
    engine::Color foliage{0.25f, 0.7f, 0.3f, 1};
    engine::Color water{0.12f, 0.55f, 0.88f, 1};
    engine::Color waterLight{0.7f, 0.92f, 1, 1};
    engine::Color sky{0.55f, 0.82f, 0.98f, 1};
    std::string topTexture = "Checker";  // None, Checker, Stripes, Noise
    float topTextureScale = 8;
};

struct ZoneTiming {
    float scale = 20;
    float startDelay = 20;
    float interval = 8;
    float step = 3;
};

struct ArenaLayout {
    std::string file;
    std::string environment;  // what levels call it ("One"); "Random" is the levels' own
    int number = 0;           // its place among the arenas, from 1
    std::string name;
    Palette palette;
    std::vector<GroundPiece> ground;
    std::vector<Ramp> ramps;
    std::vector<Wall> walls;
    std::vector<Prop> props;
    std::vector<Link> links;
    std::vector<engine::Vector3> spawnPoints;
    std::vector<ThrowPointPlacement> throwPoints;
    engine::Vector2 weaponX{-6, 6};
    engine::Vector2 weaponZ{-6, 6};
    ZoneTiming zone;
    std::vector<TrapPlacement> genericTraps;
    std::vector<SmallProp> smallProps;
    int circlingSharks = 2;
    float sharkRadius = 24;
    float sharkSpeed = 10;
    bool duck = false;

    // The height of the walkable top under (x, z), if any ground piece or ramp is there.
    std::optional<float> GroundHeightAt(float x, float z) const;
};

// The smallest distance below which a point counts as standing on the ground.
constexpr float kOnGroundTolerance = 0.6f;

// Reads one trap entry; shared by the layouts and the level list.
TrapPlacement ParseTrap(const engine::asset::Node& node);
// Fails on `node` when the point does not stand on the layout's ground.
void RequireOnGround(const ArenaLayout& layout, const engine::asset::Node& node, const engine::Vector3& p);

ArenaLayout ParseArenaLayout(const engine::asset::Node& root);
ArenaLayout LoadArenaLayout(const std::filesystem::path& file);
// Every arena file of `dir`, in the order of their numbers; numbers must count 1, 2, 3 ... once
// each and environment names must differ, else the later file's field is the error.
std::vector<ArenaLayout> LoadArenaLayouts(const std::filesystem::path& dir);
// assets/arenas/, loaded once: every file there is an arena, and its index is the level's
// `EnvironmentNo` (One is the first).
const std::vector<ArenaLayout>& ArenaLayouts();

}  // namespace content
