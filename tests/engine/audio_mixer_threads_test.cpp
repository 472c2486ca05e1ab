#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine::audio;

namespace {

// The game thread adds voices while the audio device's thread mixes them.
TEST(AudioMixerThreadsTest, AddingWhileMixingOnAnotherThread) {
    Mixer mixer(44100, 16);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tick";
    clip->samples.assign(300, 0.1f);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!stop) {
            mixer.Mix(out.data(), 256);
            for (float x : out) ASSERT_LE(x, 1.0f);
            ++blocks;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        mixer.Add(clip, 0.5f, (i % 3) - 1.0f);
        EXPECT_LE(mixer.activeVoices(), 16u);
    }
    while (blocks < 20) std::this_thread::yield();
    stop = true;
    device.join();
    // Everything added has been mixed out, or is still within the voice limit.
    EXPECT_LE(mixer.activeVoices(), 16u);
}

}  // namespace
