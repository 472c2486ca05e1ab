/*
 * Reads particle presets from a folder, keeps them in one list for the whole program and sets up
 * particle systems from them. AddParticles joins the steps: it looks the name up, which loads the
 * registry if nothing has been read yet, then adds a component and copies the preset onto it. An
 * empty optional means that the file did not give the setting, and ApplyTo then leaves the
 * system's own value alone. A new setting needs a field, a key in the parser's accepted list, a
 * line that reads it and a line that applies it.
 */
#include "content/looks/ParticlePresets.h"

#include <optional>

#include "content/looks/MeshPieces.h"
#include "engine/asset/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"

namespace content::looks {

namespace {
using engine::asset::Node;
namespace r = engine::render;

// Generous bounds: far past any effect the game shows, short of values that would stall a frame.
constexpr float kMaxSeconds = 600;
constexpr float kMaxRate = 10000;
constexpr int kMaxParticles = 100000;
constexpr float kMaxLength = 1000;

std::optional<float> FloatIn(const Node& root, std::string_view key, float lo, float hi) {
    if (!root.Has(key)) return std::nullopt;
    return root[key].FloatIn(lo, hi);
}

// For settings where zero is refused too. The range check lets 0 through, so the second check
// turns it away; with a limit of 600 the message ends in "at most 600", the cast to int keeping
// decimals out of it.
std::optional<float> Positive(const Node& root, std::string_view key, float hi) {
    if (!root.Has(key)) return std::nullopt;
    const Node n = root[key];
    const float v = n.FloatIn(0, hi);
    if (v <= 0) n.Fail("a number above 0 and at most " + std::to_string(static_cast<int>(hi)));
    return v;
}

std::optional<bool> Flag(const Node& root, std::string_view key) {
    if (!root.Has(key)) return std::nullopt;
    return root[key].Bool();
}

std::optional<engine::Color> Colour(const Node& root, std::string_view key) {
    if (!root.Has(key)) return std::nullopt;
    return ReadColourWithAlpha(root[key]);
}

// An empty list is accepted and still counts as a given setting: ApplyTo then clears the system's
// bursts, whereas leaving the key out keeps them.
std::vector<r::ParticleBurst> Bursts(const Node& list) {
    if (!list.IsArray()) list.Fail("a list of bursts {\"time\": seconds, \"count\": particles}");
    std::vector<r::ParticleBurst> bursts;
    for (const Node& b : list.Items()) {
        if (!b.IsObject()) b.Fail("a burst {\"time\": seconds, \"count\": particles}");
        b.Only({"time", "count"});
        bursts.push_back({b.FloatIn("time", 0, kMaxSeconds), b.IntIn("count", 0, kMaxParticles)});
    }
    return bursts;
}

template <class T>
void Set(const std::optional<T>& v, T& field) {
    if (v) field = *v;
}
}  // namespace

ParticlePreset ParseParticlePreset(const Node& root) {
    if (!root.IsObject()) root.Fail("an object of particle settings");
    root.Only({"about",      "playOnAwake",     "looping",     "duration",      "rateOverTime",
               "bursts",     "maxParticles",    "shapeRadius", "coneAngle",     "startLifetime",
               "startSpeed", "speedRandomness", "startSize",   "endSizeFactor", "startColor",
               "endColor",   "gravityModifier", "drag",        "shape",         "seed"});
    // The note is checked to be text and then dropped; no field of the preset holds it.
    if (auto about = root.Find("about")) about->String();
    ParticlePreset p;
    p.name = std::filesystem::path(root.file()).stem().string();
    p.playOnAwake = Flag(root, "playOnAwake");
    p.looping = Flag(root, "looping");
    p.duration = Positive(root, "duration", kMaxSeconds);
    p.rateOverTime = FloatIn(root, "rateOverTime", 0, kMaxRate);
    if (auto b = root.Find("bursts")) p.bursts = Bursts(*b);
    if (root.Has("maxParticles")) p.maxParticles = root.IntIn("maxParticles", 1, kMaxParticles);
    p.shapeRadius = FloatIn(root, "shapeRadius", 0, kMaxLength);
    p.coneAngle = FloatIn(root, "coneAngle", 0, 180);
    p.startLifetime = Positive(root, "startLifetime", kMaxSeconds);
    p.startSpeed = FloatIn(root, "startSpeed", 0, kMaxLength);
    p.speedRandomness = FloatIn(root, "speedRandomness", 0, 1);
    p.startSize = FloatIn(root, "startSize", 0, kMaxLength);
    p.endSizeFactor = FloatIn(root, "endSizeFactor", 0, kMaxLength);
    p.startColor = Colour(root, "startColor");
    p.endColor = Colour(root, "endColor");
    p.gravityModifier = FloatIn(root, "gravityModifier", -kMaxLength, kMaxLength);
    p.drag = FloatIn(root, "drag", 0, kMaxLength);
    if (root.Has("shape"))
        p.shape = root.Enum<r::ParticleShape>("shape", {{"Soft", r::ParticleShape::Soft},
                                                        {"Spark", r::ParticleShape::Spark},
                                                        {"Star", r::ParticleShape::Star},
                                                        {"Ring", r::ParticleShape::Ring}});
    if (root.Has("seed")) p.seed = root.IntIn("seed", 0, 2147483647);
    return p;
}

void ParticlePreset::ApplyTo(r::ParticleSystem& ps) const {
    Set(playOnAwake, ps.playOnAwake);
    Set(looping, ps.looping);
    Set(duration, ps.duration);
    Set(rateOverTime, ps.rateOverTime);
    Set(bursts, ps.bursts);
    Set(maxParticles, ps.maxParticles);
    Set(shapeRadius, ps.shapeRadius);
    Set(coneAngle, ps.coneAngle);
    Set(startLifetime, ps.startLifetime);
    Set(startSpeed, ps.startSpeed);
    Set(speedRandomness, ps.speedRandomness);
    Set(startSize, ps.startSize);
    Set(endSizeFactor, ps.endSizeFactor);
    Set(startColor, ps.startColor);
    Set(endColor, ps.endColor);
    Set(gravityModifier, ps.gravityModifier);
    Set(drag, ps.drag);
    Set(shape, ps.shape);
    // Set needs the same type on both sides, so the int is converted by hand. The parser allows
    // nothing below 0, so the cast does not change the value.
    if (seed) ps.seed = static_cast<uint32_t>(*seed);
}

std::vector<ParticlePreset> LoadParticlePresets(const std::filesystem::path& dir) {
    std::vector<ParticlePreset> presets;
    for (const Node& file : engine::asset::LoadFolder(dir)) presets.push_back(ParseParticlePreset(file));
    return presets;
}

namespace {
struct Registry {
    std::filesystem::path dir;
    std::vector<ParticlePreset> presets;
};
// An empty optional means that nothing has been read yet. A folder without presets still fills it,
// so it is not read again at each lookup.
std::optional<Registry>& TheRegistry() {
    static std::optional<Registry> registry;
    return registry;
}
}  // namespace

void LoadParticleRegistry() {
    const std::filesystem::path dir = engine::platform::AssetsDir() / "particles";
    // The folder is read and checked in full before the assignment, so when a file fails, the
    // presets loaded earlier stay in place. A successful reload replaces them, and references
    // handed out by ParticlePresetNamed must not be used after it.
    TheRegistry() = Registry{dir, LoadParticlePresets(dir)};
}

const ParticlePreset& ParticlePresetNamed(const std::string& name) {
    if (!TheRegistry()) LoadParticleRegistry();
    const Registry& registry = *TheRegistry();
    std::string known;
    // The names passed over are gathered on the way, so that the error below can list what there
    // is to choose from.
    for (const ParticlePreset& p : registry.presets) {
        if (p.name == name) return p;
        known += (known.empty() ? "" : ", ") + p.name;
    }
    throw engine::asset::AssetError(
        registry.dir.string(), "",
        "no file declares the particle preset \"" + name + "\" (there are " + known + ")");
}

r::ParticleSystem* AddParticles(engine::GameObject& on, const std::string& name) {
    // Looked up first, so that an unknown name throws before a component has been added to the
    // object.
    const ParticlePreset& preset = ParticlePresetNamed(name);
    auto* ps = on.AddComponent<r::ParticleSystem>();
    preset.ApplyTo(*ps);
    return ps;
}

}  // namespace content::looks
