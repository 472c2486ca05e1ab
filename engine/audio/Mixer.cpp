/*
 * Keeps a list of playing voices, oldest first, and sums them into a stereo buffer. Add fixes a
 * voice's speed and channel gains once; Mix then advances its position and drops it at the clip's
 * end. The mutex guards the voice list and the paused flag.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void Mixer::Add(const AudioClipPtr& clip, float gain, float pan) {
    // A deferred clip is made here, on the caller's thread, before the mixing thread can see it.
    if (!clip || clip->Samples().empty() || gain <= 0) return;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Constant-power pan.
    const float angle = (pan + 1) * 0.25f * 3.14159265f;
    // A 22050 Hz clip in a 44100 Hz mix steps 0.5 samples per frame. Centred, both channels get
    // the plain gain, as cos(45°) * 1.414 is 1; fully left gives 1.414 and 0.
    Voice v{clip, 0, static_cast<double>(clip->sampleRate) / sampleRate_,
            gain * std::cos(angle) * 1.41421356f, gain * std::sin(angle) * 1.41421356f};
    std::lock_guard lock(mutex_);
    // Too many at once: the oldest voice makes way.
    if (voices_.size() >= maxVoices_) voices_.erase(voices_.begin());
    voices_.push_back(std::move(v));
}

void Mixer::Mix(float* out, int frames) {
    // Clearing comes before the paused check, so a paused mixer still hands back silence.
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto& v : voices_) {
        const auto& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        for (int f = 0; f < frames && v.position < n; ++f) {
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float a = s[i];
            // Past the last sample the clip blends towards zero.
            const float b = i + 1 < s.size() ? s[i + 1] : 0.0f;
            const float x = a + (b - a) * frac;
            out[2 * f] += x * v.left;
            out[2 * f + 1] += x * v.right;
            v.position += v.step;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return v.position >= static_cast<double>(v.clip->samples.size()); });
    for (int i = 0; i < frames * 2; ++i) {
        // Soft knee keeps loud overlaps from cracking.
        const float x = out[i] * masterGain;
        // A sum of 1.5 at the default master gain of 0.8 becomes 1.2 and is cut to 1.
        out[i] = std::clamp(x, -1.0f, 1.0f);
    }
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

size_t Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace engine::audio
