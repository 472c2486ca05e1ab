#pragma once
// Routes played clips to the audio device, and keeps a log of the sounds played lately (for
// tests and checks): at least the last `playedLogLength`, so that a long run does not grow.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {
class World;
}

namespace engine::audio {

class AudioSource;

struct PlayedSound {
    std::string clip;
    std::string source;  // name of the source's object
    float volume;
    double time;     // scaled game time
    float gain = 0;  // what reached the device: volume after distance attenuation
    float pan = 0;
};

// What actually makes sound. The null device only logs.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const AudioClipPtr& clip, float gain) = 0;
    // Panned play (-1 left, 1 right); devices without stereo ignore the pan.
    virtual void Play(const AudioClipPtr& clip, float gain, float pan) {
        (void)pan;
        Play(clip, gain);
    }
    // Paused, the device is silent and what it was playing waits where it was.
    virtual void SetPaused(bool paused) { (void)paused; }
};

class AudioSystem : public System {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Sound; }
    explicit AudioSystem(World& world);
    void Play(AudioSource& source, const AudioClipPtr& clip, float volume);
    // The world held (a full-screen ad over the game): its sounds pause with it.
    void Suspended(bool on) override;
    // The sounds played lately, oldest first: the last playedLogLength at least.
    const std::vector<PlayedSound>& played() const { return played_; }
    static constexpr size_t playedLogLength = 1000;
    void SetDevice(std::shared_ptr<AudioDevice> device) {
        device_ = std::move(device);
        if (device_ && suspended_) device_->SetPaused(true);
    }
    // The device every new world's audio system starts with (null: log only).
    static void SetDefaultDevice(std::shared_ptr<AudioDevice> device);
    AudioDevice* device() const { return device_.get(); }

    // Gain of a spatial source at `distance` from the listener: full inside minDistance,
    // falling with the inverse of the distance and tapering to silence at maxDistance.
    static float Attenuation(float distance, float minDistance, float maxDistance);
    // Gain and pan for a source heard from the listener (the active AudioListener; none
    // means every source is heard at full volume, centred).
    void Spatialise(const AudioSource& source, float volume, float& gain, float& pan) const;

private:
    World& world_;
    std::shared_ptr<AudioDevice> device_;
    std::vector<PlayedSound> played_;
    bool suspended_ = false;
};

}  // namespace engine::audio
