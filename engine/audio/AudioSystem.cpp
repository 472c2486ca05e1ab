#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::audio {

namespace {
std::shared_ptr<AudioDevice>& DefaultDevice() {
    static std::shared_ptr<AudioDevice> d;
    return d;
}
}  // namespace

void AudioSystem::SetDefaultDevice(std::shared_ptr<AudioDevice> device) { DefaultDevice() = std::move(device); }

AudioSystem::AudioSystem(World& world) : world_(world), device_(DefaultDevice()) {}

void AudioSystem::Play(AudioSource& source, const AudioClipPtr& clip, float volume) {
    played_.push_back(PlayedSound{clip->name, source.gameObject().name, volume, world_.time()});
    Transcript::Say("sound", clip->name);
    if (device_) device_->Play(clip, volume);
}

}  // namespace engine::audio
