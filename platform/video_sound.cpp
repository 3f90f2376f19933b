// Stand-in until the audio device's PCM stream is built: video sound is counted and dropped.
#include <atomic>

#include "platform/video_stream.h"

namespace platform {
namespace {
std::atomic<uint64_t> gFramesOut{0};
} // namespace

void videoSoundOut(const int16_t*, size_t frames) {
    gFramesOut += frames;
}

uint64_t videoSoundFramesOut() {
    return gFramesOut.load();
}

} // namespace platform
