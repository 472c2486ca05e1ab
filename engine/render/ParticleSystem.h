#pragma once
// A simple CPU particle effect: continuous emission and bursts, particles with lifetime,
// velocity (a cone around the emitter's up axis), gravity, and colour and size over their
// life. Dust, hit sparks, splashes and the crown sparkle are made from it.
//
// Activating the object starts it when `playOnAwake` is set; deactivating it stops it and
// clears its particles. Particles use a generator of their own so that effects never
// change the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

enum class ParticleShape { Soft = 0, Spark = 1, Star = 2, Ring = 3 };

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float sizeFactor = 1;
};

class ParticleSystem : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Rendering; }
    // Emission.
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;       // one cycle; bursts repeat every cycle while looping
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 256;
    float shapeRadius = 0;  // particles start in a sphere of this radius
    float coneAngle = 25;   // degrees around the emitter's up axis
    // Particles.
    float startLifetime = 1;
    float startSpeed = 2;
    float speedRandomness = 0.3f;  // fraction of the speed that varies per particle
    float startSize = 0.2f;
    float endSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float gravityModifier = 0;  // multiples of 9.81 m/s² downwards
    float drag = 0;             // fraction of the speed lost per second
    ParticleShape shape = ParticleShape::Soft;
    uint32_t seed = 12345;

    void Play();
    // Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;
    // Advances the effect; Update calls it with the frame time.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float NextFloat();  // [0, 1)
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
    uint32_t state_ = 0;
};

}  // namespace engine::render
