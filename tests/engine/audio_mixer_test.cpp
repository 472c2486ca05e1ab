#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"

using namespace engine::audio;

namespace {

AudioClipPtr Constant(const char* name, float value, int samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(static_cast<size_t>(samples), value);
    return c;
}

TEST(AudioMixerTest, TwoOneShotsOverlapAndEndOnTheirOwn) {
    Mixer m;
    m.masterGain = 1;
    m.Add(Constant("a", 0.25f, 100), 1.0f);
    m.Add(Constant("b", 0.25f, 50), 1.0f);
    EXPECT_EQ(m.activeVoices(), 2u);
    std::vector<float> out(2 * 80);
    m.Mix(out.data(), 80);
    // Centred pan keeps the gain on both sides.
    EXPECT_NEAR(out[0], 0.5f, 1e-4);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);
    // Frame 49 is the last one of the 50-sample clip: 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(out[2 * 49], 0.5f, 1e-4);   // both still playing
    EXPECT_NEAR(out[2 * 60], 0.25f, 1e-4);  // the short one has ended
    EXPECT_EQ(m.activeVoices(), 1u);
    m.Mix(out.data(), 80);
    EXPECT_EQ(m.activeVoices(), 0u);
    // The second call had 100 - 80 = 20 samples left to play. Frame 30 lies past them and reads
    // zero, so Mix overwrites the old buffer contents rather than adding to them.
    EXPECT_NEAR(out[2 * 30], 0.0f, 1e-6);
}

TEST(AudioMixerTest, PanAndClipping) {
    Mixer m;
    m.masterGain = 1;
    m.Add(Constant("r", 0.5f, 10), 1.0f, 1.0f);
    std::vector<float> out(20);
    m.Mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0, 1e-4);
    EXPECT_GT(out[1], 0.5f);
    // The first clip ended with the previous block, so five voices of 0.9 sum to 4.5 and must be
    // held within 1.
    for (int i = 0; i < 5; ++i) m.Add(Constant("loud", 0.9f, 10), 1.0f);
    m.Mix(out.data(), 10);
    for (float x : out) EXPECT_LE(std::abs(x), 1.0f);
}

TEST(AudioAttenuationTest, FallsWithDistanceToSilenceAtTheEnd) {
    struct Case {
        float distance;
        float lo, hi;
    };
    const Case cases[] = {{0, 1, 1}, {2, 1, 1}, {4, 0.4f, 0.5f}, {20, 0.04f, 0.06f}, {40, 0, 0}, {100, 0, 0}};
    // Starts above any gain the table allows, so the first case passes the check that gain does
    // not rise with distance.
    float last = 2;
    for (const auto& c : cases) {
        const float g = AudioSystem::Attenuation(c.distance, 2, 40);
        EXPECT_GE(g, c.lo) << c.distance;
        EXPECT_LE(g, c.hi) << c.distance;
        EXPECT_LE(g, last);
        last = g;
    }
}

TEST(AudioSystemTest, TwoOneShotsOnOneSourceBothReachTheDeviceWithDistanceGain) {
    engine::World world;
    auto device = std::make_shared<NullAudioDevice>();
    world.GetSystem<AudioSystem>().SetDevice(device);
    auto* listener = world.CreateGameObject("Camera");
    listener->AddComponent<AudioListener>();
    auto* fighter = world.CreateGameObject("Fighter");
    fighter->transform().SetPosition({4, 0, 0});  // to the listener's right
    auto* source = fighter->AddComponent<AudioSource>();
    source->spatial = true;
    source->PlayOneShot(Constant("punch", 0.1f, 10));
    source->PlayOneShot(Constant("oof", 0.1f, 10));
    auto& sys = world.GetSystem<AudioSystem>();
    ASSERT_EQ(sys.played().size(), 2u);
    EXPECT_EQ(sys.played()[0].clip, "punch");
    EXPECT_EQ(sys.played()[1].clip, "oof");
    ASSERT_EQ(device->log.size(), 2u);
    // The camera was not moved, so the distance is 4. The source keeps its default range, so 2 and
    // 40 here must match those defaults.
    EXPECT_NEAR(device->log[0].gain, AudioSystem::Attenuation(4, 2, 40), 1e-5);
    EXPECT_GT(device->log[0].pan, 0);
    // A non-spatial source is heard at its volume wherever it is.
    source->spatial = false;
    source->volume = 0.5f;
    source->PlayOneShot(Constant("tick", 0.1f, 10));
    EXPECT_FLOAT_EQ(device->log.back().gain, 0.5f);
    EXPECT_FLOAT_EQ(device->log.back().pan, 0.0f);
}

}  // namespace

namespace {
// A world lives for the whole run: its log of what played keeps the latest sounds, not all.
TEST(AudioSystemTest, LogOfPlayedSoundsKeepsTheLatestAndStaysBounded) {
    engine::World world;
    auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    auto& sys = world.GetSystem<AudioSystem>();
    std::vector<AudioClipPtr> clips;
    for (const char* name : {"a", "b", "c"}) clips.push_back(Constant(name, 0.1f, 1));
    // Enough plays to pass the bound of twice the log length more than once; the extra 7 ends the
    // run off a multiple of it.
    const size_t plays = 5 * AudioSystem::playedLogLength + 7;
    for (size_t i = 0; i < plays; ++i) {
        source->PlayOneShot(clips[i % 3]);
        ASSERT_LE(sys.played().size(), 2 * AudioSystem::playedLogLength);
    }
    ASSERT_GE(sys.played().size(), AudioSystem::playedLogLength);
    // The last entries are the last plays, in order.
    for (size_t k = 0; k < AudioSystem::playedLogLength; ++k) {
        // k counts back from the newest play; its clip is found again by play % 3, the rule used
        // when playing.
        const size_t play = plays - 1 - k;
        EXPECT_EQ(sys.played()[sys.played().size() - 1 - k].clip, clips[play % 3]->name) << k;
    }
}
}  // namespace

namespace {
// A held world (an ad over the game) holds its sound: the device is silent, and a sound cut off
// by the pause plays on from where it was once the world goes on.
TEST(AudioSystemTest, ASuspendedWorldPausesItsSoundWhereItWas) {
    Mixer m;
    m.masterGain = 1;
    m.Add(Constant("a", 0.25f, 100), 1.0f);
    std::vector<float> out(2 * 60);
    m.Mix(out.data(), 60);
    m.SetPaused(true);
    m.Mix(out.data(), 60);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0; }));
    EXPECT_EQ(m.activeVoices(), 1u);
    m.SetPaused(false);
    m.Mix(out.data(), 60);
    EXPECT_NEAR(out[2 * 39], 0.25f, 1e-4);  // the 100th sample: still the clip
    EXPECT_NEAR(out[2 * 40], 0.0f, 1e-4);   // over
    EXPECT_EQ(m.activeVoices(), 0u);

    engine::World world;
    auto device = std::make_shared<NullAudioDevice>();
    world.GetSystem<AudioSystem>().SetDevice(device);
    world.SetSuspended(true);
    EXPECT_TRUE(device->paused);
    auto later = std::make_shared<NullAudioDevice>();
    world.GetSystem<AudioSystem>().SetDevice(later);  // a device set while held starts paused
    EXPECT_TRUE(later->paused);
    world.SetSuspended(false);
    EXPECT_FALSE(later->paused);
}
}  // namespace
