#pragma once
// The headless device: plays nothing and keeps a log of what it was asked to play.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine::audio {

class NullAudioDevice : public AudioDevice {
public:
    struct Entry {
        std::string clip;
        float gain;
        float pan;
    };
    void Play(const AudioClipPtr& clip, float gain) override { Play(clip, gain, 0); }
    void Play(const AudioClipPtr& clip, float gain, float pan) override {
        log.push_back(Entry{clip ? clip->name : std::string(), gain, pan});
    }
    void SetPaused(bool p) override { paused = p; }
    std::vector<Entry> log;
    bool paused = false;
};

}  // namespace engine::audio
