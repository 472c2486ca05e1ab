#pragma once
// The game's sound effects, synthesised at start-up (no recorded audio in the repository).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class SoundManager;

namespace engine {
class World;
}

namespace content {

// Fills every clip field of the sound manager.
void AssignSoundClips(SoundManager& manager);
// Makes deferred clips now where a sound device will play them (a windowed run), so that no first
// play waits for its synthesis; a world without a device (headless) leaves them to be heard.
void PrepareWhereHeard(engine::World& world, const std::vector<engine::audio::AudioClipPtr>& clips);
engine::audio::AudioClipPtr Tone(const std::string& name, float frequency, float seconds, float decay = 6.0f);

}  // namespace content
