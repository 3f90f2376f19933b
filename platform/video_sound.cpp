// A playing video's sound: one PCM stream of the audio device, open while the video plays.
#include <atomic>

#include "platform/audio_device.h"
#include "platform/video_stream.h"

namespace platform {
namespace {
std::atomic<AudioStreamId> gStream{0};
std::atomic<uint64_t> gFramesOut{0};
} // namespace

bool openVideoSound() {
    closeVideoSound();
    // The game's own sounds are closed for the video; the device stays for its stream.
    if (!audio().isOpen()) audio().open();
    gStream = audio().openStream(kVideoSoundRate);
    return gStream != 0;
}

void closeVideoSound() {
    if (const AudioStreamId id = gStream.exchange(0)) audio().closeStream(id);
}

AudioStreamId videoSoundStream() {
    return gStream;
}

void videoSoundOut(const int16_t* samples, size_t frames) {
    gFramesOut += frames;
    if (const AudioStreamId id = gStream) audio().pushStream(id, samples, frames);
}

uint64_t videoSoundFramesOut() {
    return gFramesOut.load();
}

} // namespace platform
