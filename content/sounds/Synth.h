#pragma once
// A tiny synthesiser for the game's sound effects: oscillators with pitch glides, noise,
// envelopes and a one-pole filter, rendered into 44.1 kHz mono clips.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

class Synth {
public:
    static constexpr int Rate = 44100;
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    explicit Synth(float seconds, uint32_t seed = 1);

    // Adds an oscillator gliding exponentially from f0 to f1 Hz between `start` and
    // `start + length`, shaped by an attack/decay envelope.
    Synth& Tone(Wave wave, float f0, float f1, float start, float length, float gain, float attack = 0.005f,
                float decay = 0, float vibratoHz = 0, float vibratoDepth = 0);
    // Adds noise through a low-pass whose cut-off glides from c0 to c1 Hz.
    Synth& Noise(float c0, float c1, float start, float length, float gain, float attack = 0.002f,
                 float decay = 0);
    // A vowel-like buzz (source at f0..f1 through two formant band-passes): voices.
    Synth& Voice(float f0, float f1, float formant1, float formant2, float start, float length, float gain,
                 float vibratoHz = 5, float vibratoDepth = 0.02f);
    // Normalises the peak to `peak` and returns the clip.
    engine::audio::AudioClipPtr Build(const std::string& name, float peak = 0.8f);
    // The same clip, drawn by `draw` into a synth of `seconds` only when first heard: most clips of
    // a run are never played, and a headless run hears none.
    static engine::audio::AudioClipPtr Later(const std::string& name, float seconds, uint32_t seed,
                                             std::function<void(Synth&)> draw, float peak = 0.8f);

private:
    std::vector<float> Normalised(float peak);
    float Envelope(float t, float length, float attack, float decay) const;
    std::vector<float> buf_;
    uint32_t rng_;
    float NextNoise();
};

}  // namespace content
