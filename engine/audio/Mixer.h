#pragma once
// Mixes one-shot voices into a stereo stream. Every Add starts a new voice, so two
// one-shots on one source overlap instead of cutting each other off. Thread-safe: the
// game thread adds voices while the audio device's thread mixes.
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class Mixer {
public:
    explicit Mixer(int sampleRate = 44100, size_t maxVoices = 48)
        : sampleRate_(sampleRate), maxVoices_(maxVoices) {}

    // pan in [-1 (left), 1 (right)].
    void Add(const AudioClipPtr& clip, float gain, float pan = 0);
    // Writes `frames` interleaved stereo frames (overwriting `out`), clipped to [-1, 1].
    void Mix(float* out, int frames);
    size_t activeVoices() const;
    // Paused, Mix writes silence and every voice stays where it was.
    void SetPaused(bool paused);
    bool paused() const;
    float masterGain = 0.8f;

private:
    struct Voice {
        AudioClipPtr clip;
        double position;  // in clip samples
        double step;      // clip samples per output frame
        float left, right;
    };
    int sampleRate_;
    size_t maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    bool paused_ = false;
};

}  // namespace engine::audio
