#include "content/sounds/SoundClips.h"

#include <cmath>

#include "game/interface/SoundManager.h"

namespace content {

engine::audio::AudioClipPtr Tone(const std::string& name, float frequency, float seconds, float decay) {
    auto clip = std::make_shared<engine::audio::AudioClip>();
    clip->name = name;
    const int n = static_cast<int>(seconds * static_cast<float>(clip->sampleRate));
    clip->samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(clip->sampleRate);
        clip->samples[static_cast<size_t>(i)] =
            0.5f * std::sin(2.0f * 3.14159265f * frequency * t) * std::exp(-decay * t);
    }
    return clip;
}

void AssignSoundClips(SoundManager& m) {
    m.countDown = Tone("countDown", 880, 0.15f, 12);
    m.fight = Tone("fight", 523, 0.6f, 3);
    m.LeaderBoardShown = Tone("LeaderBoardShown", 660, 1.2f, 2);
    m.achivementSound = Tone("achivementSound", 1046, 0.5f, 4);
    m.simpleAttackAudio = Tone("simpleAttackAudio", 180, 0.12f, 20);
    m.flyingAttackAudio = Tone("flyingAttackAudio", 140, 0.25f, 10);
    m.RollBackHit = Tone("RollBackHit", 90, 0.3f, 8);
    m.CollisionSfx = Tone("CollisionSfx", 70, 0.3f, 8);
    m.screamAudio = Tone("screamAudio", 740, 0.6f, 3);
    m.springTrapSound = Tone("springTrapSound", 300, 0.35f, 6);
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        m.jumpAudios.push_back(Tone("jumpAudios" + std::to_string(i), 400 + 60 * k, 0.2f, 10));
        m.getHitAudio.push_back(Tone("getHitAudio" + std::to_string(i), 220 + 30 * k, 0.25f, 9));
        m.tauntSounds.push_back(Tone("tauntSounds" + std::to_string(i), 500 + 80 * k, 0.5f, 4));
        m.diveIn.push_back(Tone("diveIn" + std::to_string(i), 120 + 20 * k, 0.5f, 4));
        m.diveOut.push_back(Tone("diveOut" + std::to_string(i), 160 + 20 * k, 0.5f, 4));
        m.sharkBite.push_back(Tone("sharkBite" + std::to_string(i), 100 + 15 * k, 0.3f, 8));
    }
}

}  // namespace content
