/*
 * Simulates one emitter on the CPU. Each step ages and moves the live particles, drops the expired
 * ones, then emits what bursts and the steady rate owe for that step. Emit draws its random values
 * from the private generator, so the order of NextFloat calls decides how an effect looks for a
 * given seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::render {

float ParticleSystem::NextFloat() {
    // xorshift32: tiny, fast, and private to this effect.
    if (state_ == 0) state_ = seed ? seed : 0x9E3779B9u;
    // These shifts never turn a nonzero state into zero, so the seed is read once, at the first
    // draw. Play does not reset the state: a replay continues the sequence.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // under 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rot = t.rotation();
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * math::Deg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // A direction within the cone, uniform over the spherical cap.
        const float cosTheta = 1 - NextFloat() * (1 - std::cos(cone));
        // Rounding could push the difference slightly below zero, and the square root would then
        // give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = NextFloat() * 6.2831853f;
        const Vector3 dir = rot * Vector3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Vector3 offset(0);
        // Points are drawn in a cube and retried until one falls inside the unit sphere, which
        // spreads them evenly through its volume.
        if (shapeRadius > 0) {
            do offset = Vector3(NextFloat(), NextFloat(), NextFloat()) * 2.0f - 1.0f;
            while (glm::dot(offset, offset) > 1);
            offset *= shapeRadius;
        }
        p.position = origin + offset;
        // With speed 2 and randomness 0.3 the result lies between 1.4 and 2.
        const float speed = startSpeed * (1 - speedRandomness * NextFloat());
        p.velocity = dir * speed;
        // The floor keeps the age / lifetime division in SizeAt and ColorAt away from zero.
        p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * NextFloat()));
        p.sizeFactor = 0.75f + 0.5f * NextFloat();
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive.
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Clamped so that strong drag or a long step stops a particle instead of reversing it; drag 2
    // over 0.1 s keeps 0.8.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const float cycle = std::max(0.01f, duration);
    const float before = playTime_;
    playTime_ += dt;
    // Bursts due in this step (a looping effect repeats them every cycle).
    std::vector<ParticleBurst> order = bursts;
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // Starts at the cycle that holds the previous time, so a long step still visits each cycle it
    // crosses. The window includes its start but not its end, so a burst on the boundary fires in
    // one step, not two.
    for (float t = std::floor(before / cycle) * cycle; t <= playTime_; t += cycle) {
        if (!looping && t > 0) break;
        for (const ParticleBurst& b : order) {
            const float at = t + b.time;
            if (at >= before && at < playTime_) Emit(b.count);
        }
    }
    // The fraction is carried over: at rate 10 and 0.016 s, each step adds 0.16 and the seventh
    // reaches 1.12, emitting one particle and keeping 0.12.
    emitCarry_ += rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (!looping && playTime_ >= cycle) playing_ = false;
}

float ParticleSystem::SizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With an end factor of 0.2, a particle at half its life has 1 - 0.8 * 0.5 = 0.6 of its
    // starting size.
    return startSize * p.sizeFactor * (1 + (endSizeFactor - 1) * t);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace engine::render
