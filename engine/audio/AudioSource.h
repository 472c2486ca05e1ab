#pragma once
// Plays clips at its object's position; one-shots overlap.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Sound; }
    float volume = 1.0f;
    bool spatial = false;    // attenuated with the distance to the listener
    float minDistance = 2;   // metres heard at full volume
    float maxDistance = 40;  // metres beyond which the source is silent
    AudioClipPtr clip;

    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Play();

protected:
    // The audio system exists before anything plays (plays may come from inside a frame
    // phase, such as animation events, where a system cannot be added).
    void Awake() override;
};

}  // namespace engine::audio
