#pragma once
// Plays the numbered sounds of a cinematic: its clip's animation events call PlaySound(i).
// An event naming no sound of the list plays nothing and the first such event is reported (an authoring slip
// in the clip, not something to crash or go quiet over).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class CinematicAnimationEvents : public engine::Behaviour {
public:
    std::vector<engine::audio::AudioClipPtr> cinematicSounds;
    bool delayAudiosWithTimeScale = true;
    engine::Ref<engine::audio::AudioSource> sfxAudioSource;

    void PlaySound(int i);

private:
    bool reported_ = false;  // the first bad event is reported, the rest are not
};
