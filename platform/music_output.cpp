/*
 * Mixes the MIDI and CD music into one stream that the sound device pulls. The device asks pull
 * for frames, which holds musicLock while renderMusic adds both sources and clamps the sum.
 */
#include "platform/music_output.h"

#include <algorithm>
#include <vector>

#include "platform/audio_device.h"
#include "platform/cd_player.h"
#include "platform/midi_synth.h"

namespace platform {
namespace {

AudioStreamId gStream = 0;
bool gOutputOn = true;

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
    // Summed in 32 bits from silence: 30000 + 10000 stays 40000 until the clamp makes it 32767.
    mix.assign(static_cast<size_t>(count) * 2, 0);
    mixMidi(mix.data(), count);
    mixCdTrack(mix.data(), count);
    for (size_t i = 0; i < mix.size(); ++i)
        frames[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
}

bool startMusicOutput() {
    if (!gOutputOn) return false;
    AudioDevice& device = audio();
    // The id can outlive its stream when the device was closed; a new stream is then opened.
    if (gStream && device.streamStatus(gStream).exists) return currentAudioBackend() == AudioBackend::Sdl;
    // The sound device is the digital sound's to open (at the media list's start-up) and close.
    if (!device.isOpen()) return false;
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
