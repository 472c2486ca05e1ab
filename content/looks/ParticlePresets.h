#pragma once
// Particle effects as data: every file of assets/particles/ is a preset named after the file
// (Dust.json is "Dust"), holding the particle system settings it changes, e.g.
//   {"looping": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 14}],
//    "startLifetime": 0.3, "shape": "Spark", "startColor": [1, 0.95, 0.6, 1]}
// The keys are the settings of `engine::render::ParticleSystem`; a setting a file leaves out keeps
// the particle system's own value. The builders ask for a preset by name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace content::looks {

struct ParticlePreset {
    std::string name;
    std::optional<bool> playOnAwake;
    std::optional<bool> looping;
    std::optional<float> duration;
    std::optional<float> rateOverTime;
    std::optional<std::vector<engine::render::ParticleBurst>> bursts;
    std::optional<int> maxParticles;
    std::optional<float> shapeRadius;
    std::optional<float> coneAngle;
    std::optional<float> startLifetime;
    std::optional<float> startSpeed;
    std::optional<float> speedRandomness;
    std::optional<float> startSize;
    std::optional<float> endSizeFactor;
    std::optional<engine::Color> startColor;
    std::optional<engine::Color> endColor;
    std::optional<float> gravityModifier;
    std::optional<float> drag;
    std::optional<engine::render::ParticleShape> shape;
    std::optional<int> seed;

    // Sets on `ps` every setting this preset holds.
    void ApplyTo(engine::render::ParticleSystem& ps) const;
};

// One preset file, checked: an unknown key, a value of the wrong kind or out of its range is an
// AssetError naming the file, the key and the value.
ParticlePreset ParseParticlePreset(const engine::asset::Node& root);
// Every preset of a folder, in the order of the file names.
std::vector<ParticlePreset> LoadParticlePresets(const std::filesystem::path& dir);

// The preset of that name from assets/particles/, as last read by LoadParticleRegistry (or on first
// use). A name that no file declares is an AssetError naming it.
const ParticlePreset& ParticlePresetNamed(const std::string& name);
// Reads assets/particles/ afresh.
void LoadParticleRegistry();

// Adds a particle system to `on`, set up by the preset `name`.
engine::render::ParticleSystem* AddParticles(engine::GameObject& on, const std::string& name);

}  // namespace content::looks
