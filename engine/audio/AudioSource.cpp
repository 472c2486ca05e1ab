/*
 * Hands a source's clip to the world's AudioSystem at the source's volume times the call's scale;
 * a null clip plays nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::audio {

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    world().GetSystem<AudioSystem>().Play(*this, c, volume * volumeScale);
}

void AudioSource::Awake() {
    world().GetSystem<AudioSystem>();
}

void AudioSource::Play() {
    PlayOneShot(clip);
}

}  // namespace engine::audio
