/*
 * Opens an SDL output stream and feeds it from the mixer. Play only adds voices; SDL then calls
 * Callback, which mixes them into its buffer. When opening fails, OpenOrSilent returns null, which
 * AudioSystem accepts as no device.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine::audio {

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // Allowing no changes (the last 0) makes SDL convert where needed, so Callback can rely on
    // stereo floats at 44100 Hz.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL opens devices paused; no callback comes until this.
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

std::shared_ptr<AudioDevice> SdlAudioDevice::OpenOrSilent() {
    std::string error;
    if (auto dev = Open(error)) return dev;
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warn("No audio device available (" + error + "); the game runs silent.");
    }
    return nullptr;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing here stops the callbacks before mixer_ is destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    dev->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

}  // namespace engine::audio
