/*
 * Holds the recipes for the sound effects and hands the set of clips to a sound manager. Recipes
 * layer tones, noise and voices in a Synth; apart from the plain Tone they go through
 * Synth::Later, so drawing waits until the samples are asked for. AssignSoundClips keeps one set
 * for the process, has PrepareWhereHeard draw it early where there is a device, then copies the
 * pointers into the manager. Gains inside a recipe only balance its layers, as the peak given to
 * the synth fixes the final level. Recipes capture by value, because they run after the function
 * that made them has returned.
 */
#include "content/sounds/SoundClips.h"

#include <cmath>

#include "content/sounds/Synth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/shared/SoundManager.h"

namespace content {

using W = Synth::Wave;
using Clip = engine::audio::AudioClipPtr;

void PrepareWhereHeard(engine::World& world, const std::vector<engine::audio::AudioClipPtr>& clips) {
    if (!world.GetSystem<engine::audio::AudioSystem>().device()) return;
    // Samples() is called for its effect alone, which is to have a deferred clip drawn now; null
    // entries are skipped.
    for (const auto& c : clips)
        if (c) c->Samples();
}

// Drawn at once, not deferred, so the caller pays for the synthesis. Equal start and end
// frequencies mean no glide, and the peak comes out at 0.5 whatever the decay. With a decay of 6,
// a tone has fallen to about 5% after half a second.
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
    // Variants 0, 1 and 2 scale the pitch by 1, 1.12 and 1.24, so the chirp runs from 260 to 720
    // Hz in the first and from about 322 to 893 Hz in the last.
    const float k = 1.0f + 0.12f * static_cast<float>(i);
    return Synth::Later(Nth("jumpAudios", i), 0.28f, 11 + i, [k](Synth& s) {
        s.Tone(W::Triangle, 260 * k, 720 * k, 0, 0.22f, 0.7f, 0.005f, 6).Noise(1500, 4000, 0, 0.08f, 0.15f);
    });
}

// A pained "oof": a falling vowel with a body thump.
Clip GetHit(int i) {
    const float k = 1.0f + 0.15f * static_cast<float>(i);
    return Synth::Later(Nth("getHitAudio", i), 0.4f, 21 + i, [k](Synth& s) {
        // Only the voice's pitch follows k. The formants stay at 700 and 1150 Hz, so the variants
        // keep the same vowel.
        s.Voice(320 * k, 170 * k, 700, 1150, 0.0f, 0.34f, 0.9f, 7, 0.03f)
            .Tone(W::Sine, 120, 60, 0, 0.12f, 0.6f, 0.002f, 25)
            .Noise(2500, 600, 0, 0.05f, 0.3f);
    });
}

// "Ha-ha-ha": bursts of a bright vowel stepping in pitch.
Clip Taunt(int i) {
    return Synth::Later(Nth("tauntSounds", i), 0.9f, 31 + i, [i](Synth& s) {
        const float base = 300 + 45 * static_cast<float>(i);
        for (int h = 0; h < 4; ++h) {
            // The bursts start at 0.05, 0.23, 0.41 and 0.59 s; the last ends at 0.72 s, inside the
            // 0.9 s clip. Layers that run past the clip's end are cut off.
            const float start = 0.05f + 0.18f * static_cast<float>(h);
            // Variant 1 steps down by 4% of its base per burst (345, 331, 317, 304 Hz), while the
            // others step up by 5% (300, 315, 330, 345 Hz for variant 0).
            const float f = base * (1.0f + (i == 1 ? -0.04f : 0.05f) * static_cast<float>(h));
            s.Voice(f * 1.1f, f, 850, 1350, start, 0.13f, 0.8f, 9, 0.04f);
            s.Noise(3000, 2000, start, 0.03f, 0.12f);
        }
    });
}

// The shark going under: a falling splash and a low gulp.
Clip DiveIn(int i) {
    return Synth::Later(Nth("diveIn", i), 0.9f, 41 + i, [i](Synth& s) {
        // A higher variant number makes the splash die away faster and starts the gulp 20 Hz
        // lower.
        s.Noise(6000, 300, 0, 0.7f, 0.8f, 0.005f, 3.5f + static_cast<float>(i))
            .Tone(W::Sine, 220 - 20 * static_cast<float>(i), 70, 0.05f, 0.45f, 0.5f, 0.01f, 4);
    });
}

// The shark breaking the surface: a rising wash with bubbles.
Clip DiveOut(int i) {
    return Synth::Later(Nth("diveOut", i), 0.9f, 51 + i, [i](Synth& s) {
        s.Noise(400, 5000, 0, 0.6f, 0.7f, 0.12f, 2);
        for (int b = 0; b < 5; ++b) {
            // Since 3 and 5 share no factor, the five bubbles take five different pitches in a
            // scattered order: 500, 890, 630, 1020 and 760 Hz for variant 0. Adding i starts the
            // same cycle at another point.
            const float f = 500 + 130 * static_cast<float>((b * 3 + i) % 5);
            s.Tone(W::Sine, f, f * 1.8f, 0.1f + 0.1f * static_cast<float>(b), 0.06f, 0.25f, 0.002f, 30);
        }
    });
}

// Jaws: two hard crunches over a growl.
Clip Bite(int i) {
    return Synth::Later(Nth("sharkBite", i), 0.6f, 61 + i, [i](Synth& s) {
        // The growl lasts 0.5 s, so it lies under both crunches, which start at 0.02 and 0.17 s.
        s.Tone(W::Saw, 75 + 8 * static_cast<float>(i), 55, 0, 0.5f, 0.4f, 0.02f, 3)
            .Noise(5000, 900, 0.02f, 0.09f, 0.9f, 0.001f, 20)
            .Noise(4000, 700, 0.17f, 0.11f, 0.9f, 0.001f, 18);
    });
}

}  // namespace

namespace {

// Every clip of the sound manager, made once per process (each synthesised when first heard): the main scene
// is built again for every match, and the clips never change.
struct ClipSet {
    Clip countDown, fight, LeaderBoardShown, achivementSound, simpleAttackAudio, flyingAttackAudio,
        RollBackHit, CollisionSfx, screamAudio, springTrapSound;
    std::vector<Clip> jumpAudios, getHitAudio, tauntSounds, diveIn, diveOut, sharkBite;
};

// Works on whatever type has fields of these names; AssignSoundClips passes a ClipSet. The seeds
// are fixed numbers, so a clip's noise is the same in each run.
template <class M>
void Synthesise(M& m) {
    // Match-wide cues.
    m.countDown = Synth::Later(
        "countDown", 0.2f, 1, [](Synth& s) { s.Tone(W::Square, 880, 880, 0, 0.14f, 0.5f, 0.002f, 10); },
        0.6f);
    m.fight = Synth::Later("fight", 1.0f, 3, [](Synth& s) {
        // C, E, G and the C above, struck together as a major chord.
        for (float f : {261.6f, 329.6f, 392.0f, 523.3f})
            s.Tone(W::Saw, f, f, 0, 0.8f, 0.25f, 0.01f, 2.2f, 5, 0.006f);
        s.Noise(3000, 500, 0, 0.25f, 0.35f, 0.002f, 8);
    });
    // A trumpet-like arpeggio up to a held chord.
    m.LeaderBoardShown = Synth::Later("LeaderBoardShown", 1.6f, 4, [](Synth& s) {
        const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
        // Notes start 0.14 s apart and the first three last 0.16 s, so each overlaps the next
        // slightly and leaves no gap. The fourth starts at 0.42 s and is held for a second.
        for (int n = 0; n < 4; ++n)
            s.Tone(W::Saw, notes[n], notes[n], 0.14f * static_cast<float>(n), n == 3 ? 1.0f : 0.16f, 0.35f,
                   0.01f, n == 3 ? 1.5f : 0, 6, 0.008f);
        // These two enter with the held top note at 0.42 s and fill in the chord beneath it.
        s.Tone(W::Triangle, 523.3f, 523.3f, 0.42f, 1.0f, 0.25f, 0.02f, 1.5f);
        s.Tone(W::Triangle, 659.3f, 659.3f, 0.42f, 1.0f, 0.2f, 0.02f, 1.5f);
    });
    // Shimmering bell sparkle climbing up.
    m.achivementSound = Synth::Later("achivementSound", 1.2f, 5, [](Synth& s) {
        const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f, 2637.0f};
        for (int n = 0; n < 5; ++n) {
            const float t = 0.07f * static_cast<float>(n);
            s.Tone(W::Sine, notes[n], notes[n], t, 0.8f, 0.4f, 0.002f, 4);
            // An overtone at 2.76 times the note is not a harmonic, which gives the metallic ring
            // of a bell. It fades three times as fast as the note itself.
            s.Tone(W::Sine, notes[n] * 2.76f, notes[n] * 2.76f, t, 0.3f, 0.12f, 0.001f, 12);
        }
    });

    // Blows.
    m.simpleAttackAudio = Synth::Later("simpleAttackAudio", 0.18f, 6, [](Synth& s) {
        s.Noise(7000, 800, 0, 0.12f, 0.8f, 0.001f, 30).Tone(W::Sine, 180, 70, 0, 0.12f, 0.8f, 0.001f, 28);
    });
    m.flyingAttackAudio = Synth::Later("flyingAttackAudio", 0.5f, 7, [](Synth& s) {
        s.Noise(400, 3500, 0, 0.3f, 0.6f, 0.1f, 0)  // whoosh
            .Noise(6000, 700, 0.28f, 0.12f, 0.9f, 0.001f, 25)
            .Tone(W::Sine, 150, 55, 0.28f, 0.18f, 0.9f, 0.001f, 18);
    });
    m.RollBackHit = Synth::Later("RollBackHit", 0.7f, 8, [](Synth& s) {
        s.Tone(W::Sine, 110, 35, 0, 0.6f, 1.0f, 0.001f, 6)
            .Noise(3000, 150, 0, 0.5f, 0.7f, 0.001f, 7)
            .Tone(W::Square, 60, 40, 0, 0.2f, 0.2f, 0.001f, 12);
    });
    m.CollisionSfx = Synth::Later("CollisionSfx", 0.45f, 9, [](Synth& s) {
        s.Tone(W::Sine, 85, 40, 0, 0.35f, 1.0f, 0.001f, 11).Noise(1200, 200, 0, 0.25f, 0.6f, 0.001f, 14);
    });
    m.screamAudio = Synth::Later("screamAudio", 1.0f, 10,
                                 [](Synth& s) { s.Voice(620, 900, 800, 1250, 0, 0.95f, 1.0f, 6, 0.05f); });
    // Boing: a wobbling pitch drop.
    m.springTrapSound = Synth::Later("springTrapSound", 0.7f, 12, [](Synth& s) {
        // The wobble moves the pitch 12% either way, 18 times a second, while it falls from 520 to
        // 180 Hz.
        s.Tone(W::Triangle, 520, 180, 0, 0.6f, 0.8f, 0.002f, 3, 18, 0.12f).Noise(4000, 1500, 0, 0.03f, 0.5f);
    });

    // Three variants of each; the index sets both the pitch or decay changes and the noise seed.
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
    // Built on the first call only; later calls, one for each new main scene, reuse the same
    // clips.
    static const ClipSet clips = [] {
        ClipSet c;
        Synthesise(c);
        return c;
    }();
    // This list and the assignments below are kept by hand. A clip missing here is not prepared
    // early and waits for its first play; one missing below never reaches the manager.
    std::vector<Clip> all = {clips.countDown,         clips.fight,
                             clips.LeaderBoardShown,  clips.achivementSound,
                             clips.simpleAttackAudio, clips.flyingAttackAudio,
                             clips.RollBackHit,       clips.CollisionSfx,
                             clips.screamAudio,       clips.springTrapSound};
    for (const auto* v : {&clips.jumpAudios, &clips.getHitAudio, &clips.tauntSounds, &clips.diveIn,
                          &clips.diveOut, &clips.sharkBite})
        all.insert(all.end(), v->begin(), v->end());
    PrepareWhereHeard(m.world(), all);
    // Assignment replaces the vectors instead of appending, so assigning twice to one manager
    // leaves no duplicates.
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
