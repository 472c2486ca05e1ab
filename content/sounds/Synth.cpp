/*
 * Renders sounds by summing layers into one float buffer and scaling the result at the end. Tone,
 * Noise and Voice each add to what is there, stop at the buffer's end and return the synth, so
 * calls can be chained. Noise draws advance one shared generator, so reordering noisy layers
 * changes the waveform. Normalised moves the buffer out, which makes it the last step for a synth.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {

namespace {
constexpr float TwoPi = 6.28318530718f;
}

// A zero seed becomes 1, because the xorshift generator would stay at zero for ever.
Synth::Synth(float seconds, uint32_t seed)
    : buf_(static_cast<size_t>(seconds * Rate), 0.0f), rng_(seed ? seed : 1) {}

float Synth::NextNoise() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Maps the low 24 bits to roughly -1 to 1.
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
}

float Synth::Envelope(float t, float length, float attack, float decay) const {
    if (t < 0 || t > length) return 0;
    const float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    // Exponential decay when given, otherwise a short release at the end.
    const float d = decay > 0 ? std::exp(-decay * t) : std::min(1.0f, (length - t) / 0.01f);
    // The last factor fades the final 4 ms to zero even when the decay has not got there, as a
    // sudden stop would click.
    return a * d * std::min(1.0f, (length - t) / 0.004f);
}

Synth& Synth::Tone(Wave wave, float f0, float f1, float start, float length, float gain, float attack,
                   float decay, float vibratoHz, float vibratoDepth) {
    // Phase is summed sample by sample so that a changing frequency leaves no jumps in the wave; a
    // double keeps the rounding error small.
    double phase = 0;
    const auto s0 = static_cast<size_t>(std::max(0.0f, start) * Rate);
    const auto n = static_cast<size_t>(length * Rate);
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Equal times give equal pitch ratios: 180 to 720 Hz passes 360 Hz halfway. Both
        // frequencies must be above zero for the ratio and its power to make sense.
        float f = f0 * std::pow(f1 / f0, t / length);
        if (vibratoHz > 0) f *= 1.0f + vibratoDepth * std::sin(TwoPi * vibratoHz * t);
        phase += f / Rate;
        const float p = static_cast<float>(phase - std::floor(phase));
        float x = 0;
        switch (wave) {
            case Wave::Sine:
                x = std::sin(TwoPi * p);
                break;
            case Wave::Square:
                x = p < 0.5f ? 0.6f : -0.6f;
                break;
            case Wave::Saw:
                x = 2 * p - 1;
                break;
            case Wave::Triangle:
                // Starts at 1, falls to -1 at half a cycle and climbs back.
                x = 4 * std::abs(p - 0.5f) - 1;
                break;
            case Wave::Noise:
                x = NextNoise();
                break;
        }
        buf_[s0 + i] += gain * x * Envelope(t, length, attack, decay);
    }
    return *this;
}

Synth& Synth::Noise(float c0, float c1, float start, float length, float gain, float attack, float decay) {
    float y = 0;
    const auto s0 = static_cast<size_t>(std::max(0.0f, start) * Rate);
    const auto n = static_cast<size_t>(length * Rate);
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float cutoff = c0 * std::pow(c1 / c0, t / length);
        // One-pole coefficient for the current cut-off: 2500 Hz gives about 0.30, so y moves 30%
        // of the way to each new noise value. Lower cut-offs follow more slowly and sound duller
        // and quieter.
        const float k = 1.0f - std::exp(-TwoPi * cutoff / Rate);
        y += k * (NextNoise() - y);
        buf_[s0 + i] += gain * y * Envelope(t, length, attack, decay) * 1.5f;
    }
    return *this;
}

Synth& Synth::Voice(float f0, float f1, float formant1, float formant2, float start, float length, float gain,
                    float vibratoHz, float vibratoDepth) {
    // Two resonators (state-variable band-passes) over a sawtooth.
    struct Bp {
        float low = 0, band = 0, f, q;
        float Run(float x) {
            // The order matters: low uses the previous band, then high uses the new low. A smaller
            // q damps less and rings more sharply at the formant.
            low += f * band;
            const float high = x - low - q * band;
            band += f * high;
            return band;
        }
    };
    Bp a{0, 0, 2 * std::sin(3.14159f * formant1 / Rate), 0.2f};
    Bp b{0, 0, 2 * std::sin(3.14159f * formant2 / Rate), 0.25f};
    double phase = 0;
    const auto s0 = static_cast<size_t>(std::max(0.0f, start) * Rate);
    const auto n = static_cast<size_t>(length * Rate);
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float f =
            f0 * std::pow(f1 / f0, t / length) * (1.0f + vibratoDepth * std::sin(TwoPi * vibratoHz * t));
        phase += f / Rate;
        const float saw = 2 * static_cast<float>(phase - std::floor(phase)) - 1;
        const float x = a.Run(saw) * 0.6f + b.Run(saw) * 0.4f;
        // Voices have a fixed 20 ms attack and no decay, so they hold their level until the short
        // release.
        buf_[s0 + i] += gain * x * Envelope(t, length, 0.02f, 0);
    }
    return *this;
}

std::vector<float> Synth::Normalised(float peak) {
    float m = 0;
    for (float x : buf_) m = std::max(m, std::abs(x));
    // A silent buffer is left as it is, which avoids dividing by zero. Quiet sounds are scaled up
    // as well as loud ones down.
    if (m > 0)
        for (float& x : buf_) x *= peak / m;
    std::vector<float> out = std::move(buf_);
    buf_.clear();
    return out;
}

engine::audio::AudioClipPtr Synth::Build(const std::string& name, float peak) {
    auto clip = std::make_shared<engine::audio::AudioClip>();
    clip->name = name;
    clip->sampleRate = Rate;
    clip->samples = Normalised(peak);
    return clip;
}

engine::audio::AudioClipPtr Synth::Later(const std::string& name, float seconds, uint32_t seed,
                                         std::function<void(Synth&)> draw, float peak) {
    // The length is given to the clip before its samples exist, so this must truncate just as the
    // constructor does.
    const size_t frames = static_cast<size_t>(seconds * Rate);  // as the constructor sizes it
    return std::make_shared<engine::audio::AudioClip>(name, Rate, frames, [seconds, seed, draw, peak] {
        Synth s(seconds, seed);
        draw(s);
        return s.Normalised(peak);
    });
}

}  // namespace content
