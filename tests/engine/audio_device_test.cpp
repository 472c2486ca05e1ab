/*
 * Checks opening the SDL audio device with and without a usable driver. SDL_AUDIODRIVER picks the
 * driver, so each test sets it before opening and afterwards shuts the audio subsystem down and
 * clears the variable, which keeps one test's choice out of the next.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

using namespace engine::audio;

namespace {

AudioClipPtr Beep() {
    auto c = std::make_shared<AudioClip>();
    c->name = "beep";
    c->samples.assign(4410, 0.3f);
    return c;
}

TEST(AudioDeviceTest, TheSdlDeviceMixesWhatIsPlayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto dev = SdlAudioDevice::Open(error);
    ASSERT_TRUE(dev) << error;
    dev->Play(Beep(), 1.0f);
    dev->Play(Beep(), 0.5f, -1.0f);
    EXPECT_LE(dev->mixer().activeVoices(), 2u);
    EXPECT_GE(dev->mixer().activeVoices(), 1u);  // the device thread may already be mixing
    dev.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, WithoutADeviceTheGameIsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level l, std::string_view m) {
        if (l == engine::Log::Level::Warn) warnings.emplace_back(m);
    });
    EXPECT_FALSE(SdlAudioDevice::OpenOrSilent());
    EXPECT_FALSE(SdlAudioDevice::OpenOrSilent());
    // The sink holds a reference to the local warnings list, so it has to be removed before this
    // test returns and the list is gone.
    engine::Log::SetSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("runs silent"), std::string::npos) << warnings[0];
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
