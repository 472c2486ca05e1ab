#pragma once
// A sound: mono float samples at 44.1 kHz. A clip may be made on first use instead of at start-up
// (synthesised sounds): a headless run never hears them and so never pays for them.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // the sound, or empty until Samples() makes a deferred clip

    AudioClip() = default;
    // A clip of `frames` samples made by `make` the first time someone needs its samples.
    AudioClip(std::string clipName, int rate, size_t frames, std::function<std::vector<float>()> make)
        : name(std::move(clipName)), sampleRate(rate), frames_(frames), make_(std::move(make)) {}

    // The samples, made at the first call for a deferred clip (safe from any thread).
    const std::vector<float>& Samples() const {
        if (make_) std::call_once(made_, [this] { const_cast<AudioClip*>(this)->samples = make_(); });
        return samples;
    }
    bool made() const { return !make_ || !samples.empty(); }
    bool deferred() const { return static_cast<bool>(make_); }
    float length() const {
        const size_t n = make_ ? frames_ : samples.size();
        return n == 0 ? 0 : static_cast<float>(n) / static_cast<float>(sampleRate);
    }

private:
    size_t frames_ = 0;
    std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
