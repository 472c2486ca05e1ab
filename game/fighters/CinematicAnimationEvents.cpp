/*
 * Turns the index carried by an animation event into a one-shot on the audio source, checking it
 * against the list first; without a source, even a bad index goes unreported.
 */
#include "game/fighters/CinematicAnimationEvents.h"

#include <string>

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void CinematicAnimationEvents::PlaySound(int i) {
    if (!sfxAudioSource) return;
    // With three sounds, 0 to 2 pass while -1 and 3 stop here.
    if (i < 0 || i >= static_cast<int>(cinematicSounds.size())) {
        if (!reported_) {
            reported_ = true;
            engine::Log::Warn("cinematic \"" + gameObject().name + "\" has no sound " + std::to_string(i) +
                              " (it has " + std::to_string(cinematicSounds.size()) +
                              "): the event plays nothing");
        }
        return;
    }
    sfxAudioSource->PlayOneShot(cinematicSounds[static_cast<size_t>(i)]);
}

ENGINE_CALLABLE(CinematicAnimationEvents, PlaySound);
