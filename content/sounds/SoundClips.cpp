#include "content/sounds/SoundClips.h"

#include <cmath>

#include "content/sounds/Synth.h"
#include "game/shared/SoundManager.h"

namespace content {

using W = Synth::Wave;
using Clip = engine::audio::AudioClipPtr;

engine::audio::AudioClipPtr Tone(const std::string& name, float frequency, float seconds, float decay) {
    return Synth(seconds)
        .Tone(W::Sine, frequency, frequency, 0, seconds, 0.5f, 0.003f, decay)
        .Build(name, 0.5f);
}

namespace {

std::string Nth(const char* base, int i) {
    return std::string(base) + std::to_string(i);
}

// A springy upward "hup": a quick rising chirp over a breath of noise.
Clip Jump(int i) {
    const float k = 1.0f + 0.12f * static_cast<float>(i);
    return Synth(0.28f, 11 + i)
        .Tone(W::Triangle, 260 * k, 720 * k, 0, 0.22f, 0.7f, 0.005f, 6)
        .Noise(1500, 4000, 0, 0.08f, 0.15f)
        .Build(Nth("jumpAudios", i));
}

// A pained "oof": a falling vowel with a body thump.
Clip GetHit(int i) {
    const float k = 1.0f + 0.15f * static_cast<float>(i);
    return Synth(0.4f, 21 + i)
        .Voice(320 * k, 170 * k, 700, 1150, 0.0f, 0.34f, 0.9f, 7, 0.03f)
        .Tone(W::Sine, 120, 60, 0, 0.12f, 0.6f, 0.002f, 25)
        .Noise(2500, 600, 0, 0.05f, 0.3f)
        .Build(Nth("getHitAudio", i));
}

// "Ha-ha-ha": bursts of a bright vowel stepping in pitch.
Clip Taunt(int i) {
    Synth s(0.9f, 31 + i);
    const float base = 300 + 45 * static_cast<float>(i);
    for (int h = 0; h < 4; ++h) {
        const float start = 0.05f + 0.18f * static_cast<float>(h);
        const float f = base * (1.0f + (i == 1 ? -0.04f : 0.05f) * static_cast<float>(h));
        s.Voice(f * 1.1f, f, 850, 1350, start, 0.13f, 0.8f, 9, 0.04f);
        s.Noise(3000, 2000, start, 0.03f, 0.12f);
    }
    return s.Build(Nth("tauntSounds", i));
}

// The shark going under: a falling splash and a low gulp.
Clip DiveIn(int i) {
    return Synth(0.9f, 41 + i)
        .Noise(6000, 300, 0, 0.7f, 0.8f, 0.005f, 3.5f + static_cast<float>(i))
        .Tone(W::Sine, 220 - 20 * static_cast<float>(i), 70, 0.05f, 0.45f, 0.5f, 0.01f, 4)
        .Build(Nth("diveIn", i));
}

// The shark breaking the surface: a rising wash with bubbles.
Clip DiveOut(int i) {
    Synth s(0.9f, 51 + i);
    s.Noise(400, 5000, 0, 0.6f, 0.7f, 0.12f, 2);
    for (int b = 0; b < 5; ++b) {
        const float f = 500 + 130 * static_cast<float>((b * 3 + i) % 5);
        s.Tone(W::Sine, f, f * 1.8f, 0.1f + 0.1f * static_cast<float>(b), 0.06f, 0.25f, 0.002f, 30);
    }
    return s.Build(Nth("diveOut", i));
}

// Jaws: two hard crunches over a growl.
Clip Bite(int i) {
    return Synth(0.6f, 61 + i)
        .Tone(W::Saw, 75 + 8 * static_cast<float>(i), 55, 0, 0.5f, 0.4f, 0.02f, 3)
        .Noise(5000, 900, 0.02f, 0.09f, 0.9f, 0.001f, 20)
        .Noise(4000, 700, 0.17f, 0.11f, 0.9f, 0.001f, 18)
        .Build(Nth("sharkBite", i));
}

}  // namespace

namespace {

// Every clip of the sound manager, synthesised once per process: the main scene is built
// again for every match, and the clips never change.
struct ClipSet {
    Clip countDown, fight, LeaderBoardShown, achivementSound, simpleAttackAudio, flyingAttackAudio,
        RollBackHit, CollisionSfx, screamAudio, springTrapSound;
    std::vector<Clip> jumpAudios, getHitAudio, tauntSounds, diveIn, diveOut, sharkBite;
};

template <class M>
void Synthesise(M& m) {
    // Match-wide cues.
    m.countDown = Synth(0.2f).Tone(W::Square, 880, 880, 0, 0.14f, 0.5f, 0.002f, 10).Build("countDown", 0.6f);
    {
        Synth s(1.0f, 3);
        for (float f : {261.6f, 329.6f, 392.0f, 523.3f})
            s.Tone(W::Saw, f, f, 0, 0.8f, 0.25f, 0.01f, 2.2f, 5, 0.006f);
        s.Noise(3000, 500, 0, 0.25f, 0.35f, 0.002f, 8);
        m.fight = s.Build("fight");
    }
    {
        // A trumpet-like arpeggio up to a held chord.
        Synth s(1.6f, 4);
        const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
        for (int n = 0; n < 4; ++n)
            s.Tone(W::Saw, notes[n], notes[n], 0.14f * static_cast<float>(n), n == 3 ? 1.0f : 0.16f, 0.35f,
                   0.01f, n == 3 ? 1.5f : 0, 6, 0.008f);
        s.Tone(W::Triangle, 523.3f, 523.3f, 0.42f, 1.0f, 0.25f, 0.02f, 1.5f);
        s.Tone(W::Triangle, 659.3f, 659.3f, 0.42f, 1.0f, 0.2f, 0.02f, 1.5f);
        m.LeaderBoardShown = s.Build("LeaderBoardShown");
    }
    {
        // Shimmering bell sparkle climbing up.
        Synth s(1.2f, 5);
        const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f, 2637.0f};
        for (int n = 0; n < 5; ++n) {
            const float t = 0.07f * static_cast<float>(n);
            s.Tone(W::Sine, notes[n], notes[n], t, 0.8f, 0.4f, 0.002f, 4);
            s.Tone(W::Sine, notes[n] * 2.76f, notes[n] * 2.76f, t, 0.3f, 0.12f, 0.001f, 12);
        }
        m.achivementSound = s.Build("achivementSound");
    }

    // Blows.
    m.simpleAttackAudio = Synth(0.18f, 6)
                              .Noise(7000, 800, 0, 0.12f, 0.8f, 0.001f, 30)
                              .Tone(W::Sine, 180, 70, 0, 0.12f, 0.8f, 0.001f, 28)
                              .Build("simpleAttackAudio");
    m.flyingAttackAudio = Synth(0.5f, 7)
                              .Noise(400, 3500, 0, 0.3f, 0.6f, 0.1f, 0)  // whoosh
                              .Noise(6000, 700, 0.28f, 0.12f, 0.9f, 0.001f, 25)
                              .Tone(W::Sine, 150, 55, 0.28f, 0.18f, 0.9f, 0.001f, 18)
                              .Build("flyingAttackAudio");
    m.RollBackHit = Synth(0.7f, 8)
                        .Tone(W::Sine, 110, 35, 0, 0.6f, 1.0f, 0.001f, 6)
                        .Noise(3000, 150, 0, 0.5f, 0.7f, 0.001f, 7)
                        .Tone(W::Square, 60, 40, 0, 0.2f, 0.2f, 0.001f, 12)
                        .Build("RollBackHit");
    m.CollisionSfx = Synth(0.45f, 9)
                         .Tone(W::Sine, 85, 40, 0, 0.35f, 1.0f, 0.001f, 11)
                         .Noise(1200, 200, 0, 0.25f, 0.6f, 0.001f, 14)
                         .Build("CollisionSfx");
    m.screamAudio = Synth(1.0f, 10).Voice(620, 900, 800, 1250, 0, 0.95f, 1.0f, 6, 0.05f).Build("screamAudio");
    // Boing: a wobbling pitch drop.
    m.springTrapSound = Synth(0.7f, 12)
                            .Tone(W::Triangle, 520, 180, 0, 0.6f, 0.8f, 0.002f, 3, 18, 0.12f)
                            .Noise(4000, 1500, 0, 0.03f, 0.5f)
                            .Build("springTrapSound");

    for (int i = 0; i < 3; ++i) {
        m.jumpAudios.push_back(Jump(i));
        m.getHitAudio.push_back(GetHit(i));
        m.tauntSounds.push_back(Taunt(i));
        m.diveIn.push_back(DiveIn(i));
        m.diveOut.push_back(DiveOut(i));
        m.sharkBite.push_back(Bite(i));
    }
}

}  // namespace

void AssignSoundClips(SoundManager& m) {
    static const ClipSet clips = [] {
        ClipSet c;
        Synthesise(c);
        return c;
    }();
    m.countDown = clips.countDown;
    m.fight = clips.fight;
    m.LeaderBoardShown = clips.LeaderBoardShown;
    m.achivementSound = clips.achivementSound;
    m.simpleAttackAudio = clips.simpleAttackAudio;
    m.flyingAttackAudio = clips.flyingAttackAudio;
    m.RollBackHit = clips.RollBackHit;
    m.CollisionSfx = clips.CollisionSfx;
    m.screamAudio = clips.screamAudio;
    m.springTrapSound = clips.springTrapSound;
    m.jumpAudios = clips.jumpAudios;
    m.getHitAudio = clips.getHitAudio;
    m.tauntSounds = clips.tauntSounds;
    m.diveIn = clips.diveIn;
    m.diveOut = clips.diveOut;
    m.sharkBite = clips.sharkBite;
}

}  // namespace content
