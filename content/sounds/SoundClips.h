#pragma once
// The game's sound effects, synthesised at start-up (no recorded audio in the repository).
#include <string>

#include "engine/audio/AudioClip.h"

class SoundManager;

namespace content {

// Fills every clip field of the sound manager.
void AssignSoundClips(SoundManager& manager);
engine::audio::AudioClipPtr Tone(const std::string& name, float frequency, float seconds, float decay = 6.0f);

}  // namespace content
