#pragma once
// The SDL2 audio device: a stereo 44.1 kHz stream fed by the mixer on SDL's audio thread.
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

namespace engine::audio {

class SdlAudioDevice : public AudioDevice {
public:
    // Null when no device can be opened; `error` then says why.
    static std::shared_ptr<SdlAudioDevice> Open(std::string& error);
    // The SDL device, or (once per process saying why) null for a silent game.
    static std::shared_ptr<AudioDevice> OpenOrSilent();
    ~SdlAudioDevice() override;

    void Play(const AudioClipPtr& clip, float gain) override { mixer_.Add(clip, gain, 0); }
    void Play(const AudioClipPtr& clip, float gain, float pan) override { mixer_.Add(clip, gain, pan); }
    void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
    Mixer& mixer() { return mixer_; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int len);
    unsigned int device_ = 0;
    Mixer mixer_;
};

}  // namespace engine::audio
