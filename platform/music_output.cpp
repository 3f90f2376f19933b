#include "platform/music_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/cd_player.h"
#include "platform/display.h"
#include "platform/midi_synth.h"

namespace platform {
namespace {

SDL_AudioDeviceID gDevice = 0;
bool gTried = false;

void pull(void*, Uint8* stream, int bytes) {
    std::lock_guard<std::mutex> lock(musicLock());
    renderMusic(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

} // namespace

std::mutex& musicLock() {
    static auto* lock = new std::mutex; // never destroyed: players may stop during the program's exit
    return *lock;
}

void renderMusic(int16_t* frames, int count) {
    static thread_local std::vector<int32_t> mix;
    mix.assign(static_cast<size_t>(count) * 2, 0);
    mixMidi(mix.data(), count);
    mixCdTrack(mix.data(), count);
    for (size_t i = 0; i < mix.size(); ++i)
        frames[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
}

bool startMusicOutput() {
    if (gTried) return gDevice != 0;
    gTried = true;
    if (currentBackend() != Backend::Sdl) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No sound device (%s): the music is silent.\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kMusicRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pull;
    SDL_AudioSpec have{};
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to the device's format
    if (!gDevice) {
        std::fprintf(stderr, "No sound device (%s): the music is silent.\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void stopMusicOutput() {
    if (!gDevice) return;
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform
