/*
 * Draws all random values from one shared generator, so every call advances the same sequence and
 * the order of calls matters for a repeatable run. Each range, shape and chance is built on Next.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64: small, fast, and the same on every platform.
struct Xoshiro {
    uint64_t s[4];
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        // SplitMix advances the local seed on each call, so the four words differ even for seed 0.
        for (auto& v : s) v = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro& Gen() {
    static Xoshiro g = [] {
        Xoshiro x{};
        // A fixed seed makes runs repeat unless InitState is called.
        x.Seed(0x5eed);
        return x;
    }();
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::NextBits() {
    return Gen().Next();
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widening first keeps hi - lo from overflowing for bounds such as INT_MIN and INT_MAX.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection sampling keeps the draw uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // For a span of 6 the remainder is 3, so the top four 64-bit values are drawn again.
    do r = Gen().Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits mapped onto [0, 1], both ends reachable.
    return static_cast<float>(Gen().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Points in the corners of the cube are redrawn, so the number of draws used varies; about
        // 52% of tries pass.
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

bool Random::Chance(float percent) {
    // 0 never passes and 100 always does; 12.5 passes for 0 to 12, which is 13%.
    return static_cast<float>(Range(0, 100)) < percent;
}

}  // namespace engine
