// The sound effects are synthesised when first heard, not when the sound manager is made: a headless
// run (which hears nothing) never pays for them, and a played clip is the same sound as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/sounds/SoundClips.h"
#include "content/sounds/Synth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "game/shared/SoundManager.h"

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

TEST(Sounds, TheManagersClipsWaitToBeHeardAndAMixerMakesTheOneItTakes) {
    engine::World world;
    auto* o = world.CreateGameObject("SoundManager");
    o->AddComponent<engine::audio::AudioSource>();
    auto* manager = o->AddComponent<SoundManager>();
    content::AssignSoundClips(*manager);
    std::vector<engine::audio::AudioClipPtr> all = {manager->countDown, manager->fight, manager->CollisionSfx,
                                                    manager->screamAudio};
    for (const auto& v : {manager->jumpAudios, manager->getHitAudio, manager->sharkBite})
        all.insert(all.end(), v.begin(), v.end());
    for (const auto& c : all) EXPECT_TRUE(c->deferred()) << c->name;

    // The mixer of a real device makes a clip as it takes it.
    engine::audio::Mixer mixer(44100);
    mixer.Add(manager->fight, 1.0f, 0);
    EXPECT_TRUE(manager->fight->made());
    std::vector<float> out(2 * 512);
    mixer.Mix(out.data(), 512);
    float loudest = 0;
    for (float x : out) loudest = std::max(loudest, std::abs(x));
    EXPECT_GT(loudest, 0.01f);
}

// Headless, nothing is made until heard; where a device will play them, all are made at once so
// that no first play waits for its synthesis.
TEST(Sounds, ClipsAreMadeAheadOnlyWhereADeviceWillPlayThem) {
    const auto fresh = [] {
        return std::vector<engine::audio::AudioClipPtr>{Synth::Later("a", 0.3f, 1, Draw),
                                                        Synth::Later("b", 0.2f, 2, Draw)};
    };
    engine::World headless;
    const auto quiet = fresh();
    content::PrepareWhereHeard(headless, quiet);
    engine::audio::NullAudioDevice log;
    log.Play(quiet[0], 1.0f, 0);
    for (const auto& c : quiet) EXPECT_FALSE(c->made()) << c->name;

    engine::World windowed;
    windowed.GetSystem<engine::audio::AudioSystem>().SetDevice(
        std::make_shared<engine::audio::NullAudioDevice>());
    const auto heard = fresh();
    content::PrepareWhereHeard(windowed, heard);
    for (const auto& c : heard) EXPECT_TRUE(c->made()) << c->name;
}

}  // namespace
