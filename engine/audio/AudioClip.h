#pragma once
// A sound: mono float samples at 44.1 kHz, made at start-up.
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return samples.empty() ? 0 : static_cast<float>(samples.size()) / sampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
