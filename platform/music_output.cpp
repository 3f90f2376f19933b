#include "platform/music_output.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/audio_device.h"
#include "platform/cd_player.h"
#include "platform/display.h"
#include "platform/midi_synth.h"

namespace platform {
namespace {

AudioStreamId gStream = 0;
bool gOutputOn = true;
bool gOpenedDevice = false; // the music opened the device itself, once

size_t pull(int16_t* frames, size_t count) {
    std::lock_guard<std::mutex> lock(musicLock());
    renderMusic(frames, static_cast<int>(count));
    return count;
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
    if (!gOutputOn) return false;
    AudioDevice& device = audio();
    if (gStream && device.streamStatus(gStream).exists) return currentAudioBackend() == AudioBackend::Sdl;
    // The sound device is the digital sound's to open and close (it is closed around a video). When
    // nobody has opened it yet, the music does, once, on the window's backend when there is a window.
    if (!device.isOpen()) {
        if (gOpenedDevice) return false;
        gOpenedDevice = true;
        if (currentBackend() == Backend::Sdl && currentAudioBackend() == AudioBackend::Null)
            selectAudioBackend(AudioBackend::Sdl);
        if (!openAudioOrSilence()) std::fprintf(stderr, "No sound device: the game is silent.\n");
    }
    gStream = audio().openStream(kMusicRate, pull);
    return gStream != 0 && currentAudioBackend() == AudioBackend::Sdl;
}

void stopMusicOutput() {
    if (gStream) audio().closeStream(gStream);
    gStream = 0;
}

void setMusicOutputForTest(bool on) {
    if (!on) stopMusicOutput();
    gOutputOn = on;
}

} // namespace platform
