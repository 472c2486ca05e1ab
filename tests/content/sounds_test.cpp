// The sound effects are synthesised when first heard, not when the sound manager is made: a headless
// run (which hears nothing) never pays for them, and a played clip is the same sound as ever.
#include <gtest/gtest.h>

#include <vector>

#include "content/sounds/SoundClips.h"
#include "content/sounds/Synth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "game/interface/SoundManager.h"

namespace {

using content::Synth;
using W = Synth::Wave;

void Draw(Synth& s) {
    s.Tone(W::Saw, 300, 500, 0, 0.3f, 0.5f, 0.01f, 4).Noise(2000, 800, 0.1f, 0.2f, 0.4f);
}

TEST(Sounds, ADeferredClipIsTheSameSoundMadeOnlyWhenNeeded) {
    Synth eager(0.45f, 9);
    Draw(eager);
    const auto now = eager.Build("same", 0.7f);
    const auto later = Synth::Later("same", 0.45f, 9, Draw, 0.7f);
    EXPECT_FALSE(later->made());
    EXPECT_FLOAT_EQ(later->length(), now->length());  // known before it is made
    EXPECT_FALSE(later->made());
    EXPECT_EQ(later->Samples(), now->samples);  // bit for bit
    EXPECT_TRUE(later->made());
}

TEST(Sounds, TheManagersClipsAreMadeWhenFirstPlayedThroughADevice) {
    engine::World world;
    auto* o = world.CreateGameObject("SoundManager");
    o->AddComponent<engine::audio::AudioSource>();
    auto* manager = o->AddComponent<SoundManager>();
    content::AssignSoundClips(*manager);

    // Nothing synthesised yet, and a headless device that hears nothing does not make them either.
    std::vector<engine::audio::AudioClipPtr> all = {manager->countDown, manager->fight, manager->CollisionSfx,
                                                    manager->screamAudio};
    for (const auto& v : {manager->jumpAudios, manager->getHitAudio, manager->sharkBite})
        all.insert(all.end(), v.begin(), v.end());
    engine::audio::NullAudioDevice headless;
    for (const auto& c : all) {
        EXPECT_FALSE(c->made()) << c->name;
        headless.Play(c, 1.0f, 0);
        EXPECT_FALSE(c->made()) << c->name;
    }

    // The mixer of a real device makes a clip as it takes it, and only that one.
    engine::audio::Mixer mixer(44100);
    mixer.Add(manager->fight, 1.0f, 0);
    EXPECT_TRUE(manager->fight->made());
    EXPECT_FALSE(manager->countDown->made());
    std::vector<float> out(2 * 512);
    mixer.Mix(out.data(), 512);
    float loudest = 0;
    for (float x : out) loudest = std::max(loudest, std::abs(x));
    EXPECT_GT(loudest, 0.01f);
}

}  // namespace
