/*
 * Turns a play request into a gain and pan, logs it, then hands it to the device. Play runs
 * Spatialise, which uses Attenuation for distance, and logs the result even when no device is set.
 * Each system copies the default device when constructed, so changing the default later reaches
 * only systems built afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine::audio {

namespace {
std::shared_ptr<AudioDevice>& DefaultDevice() {
    static std::shared_ptr<AudioDevice> d;
    return d;
}
}  // namespace

void AudioSystem::SetDefaultDevice(std::shared_ptr<AudioDevice> device) {
    DefaultDevice() = std::move(device);
}

// The world may already be suspended when this system is created, so the device is paused here
// rather than waiting for the next change.
AudioSystem::AudioSystem(World& world) : world_(world), device_(DefaultDevice()) {
    if (world_.suspended()) Suspended(true);
}

// With minDistance 2 and maxDistance 40, a distance of 21 gives 2/21 * 0.5, about 0.048. If
// maxDistance is not above minDistance, the two early returns cover every distance and the
// division by their difference is never reached.
float AudioSystem::Attenuation(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 0.01f);
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    const float inverse = minDistance / distance;
    const float taper = 1.0f - (distance - minDistance) / (maxDistance - minDistance);
    return inverse * taper;
}

void AudioSystem::Spatialise(const AudioSource& source, float volume, float& gain, float& pan) const {
    gain = volume;
    pan = 0;
    if (!source.spatial) return;
    // The listener component where there is one, otherwise the main camera.
    const Transform* ear = nullptr;
    if (AudioListener* l = world_.FindObjectOfType<AudioListener>(); l && l->enabled()) ear = &l->transform();
    if (!ear)
        if (render::Camera* cam = render::Camera::main()) ear = &cam->transform();
    if (!ear) return;
    const Vector3 offset = source.transform().position() - ear->position();
    const float d = math::Magnitude(offset);
    gain = volume * Attenuation(d, source.minDistance, source.maxDistance);
    // A source almost on top of the listener has no usable direction and stays centred. The 0.8
    // leaves some sound in the far ear even for a source directly to one side.
    if (d > 1e-4f) pan = std::clamp(glm::dot(offset / d, ear->right()), -1.0f, 1.0f) * 0.8f;
}

void AudioSystem::Suspended(bool on) {
    suspended_ = on;
    if (device_) device_->SetPaused(on);
}

// The clip must not be null, since its name is read for the log.
void AudioSystem::Play(AudioSource& source, const AudioClipPtr& clip, float volume) {
    float gain = volume, pan = 0;
    Spatialise(source, volume, gain, pan);
    // A world lives for the whole run: the oldest half goes once the log is twice its length.
    if (played_.size() >= 2 * playedLogLength)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(playedLogLength));
    played_.push_back(PlayedSound{clip->name, source.gameObject().name, volume, world_.time(), gain, pan});
    Transcript::Say("sound", clip->name);
    if (device_) device_->Play(clip, gain, pan);
}

}  // namespace engine::audio
