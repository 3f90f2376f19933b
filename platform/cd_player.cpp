#include "platform/cd_player.h"

#include <sndfile.h>

#include <vector>

#include "platform/music_output.h"

namespace platform {
namespace {

// The playing track, under musicLock.
struct Track {
    SNDFILE* file = nullptr;
    int channels = 0;
    int64_t rateStep = 0;        // source frames per output frame, in 1/65536
    int64_t position = 0;        // in the source, in 1/65536 frames
    std::vector<int16_t> window; // the source frames around the position
    int64_t windowStart = 0;     // its first frame
    bool endOfFile = false;
    bool ended = false; // played to the end
};
Track& gTrack = *new Track; // under musicLock; never destroyed, like the lock
uint32_t gVolume = 32768;

void closeTrack() {
    if (gTrack.file) sf_close(gTrack.file);
    gTrack = Track{};
}

// Source frame `frame` (left, right), reading on as the position moves; false past the file's end.
bool sourceFrame(int64_t frame, int32_t& left, int32_t& right) {
    const int64_t ch = gTrack.channels;
    for (;;) {
        const int64_t have = static_cast<int64_t>(gTrack.window.size()) / ch;
        if (frame < gTrack.windowStart) return false;
        if (frame < gTrack.windowStart + have) break;
        if (gTrack.endOfFile) return false;
        // The last frame stays: the step between two reads needs it.
        std::vector<int16_t> next;
        if (have > 0) next.assign(gTrack.window.end() - ch, gTrack.window.end());
        const size_t keep = next.size();
        next.resize(keep + static_cast<size_t>(4096 * ch));
        const sf_count_t got = sf_readf_short(gTrack.file, next.data() + keep, 4096);
        if (got <= 0) {
            gTrack.endOfFile = true;
            return false;
        }
        next.resize(keep + static_cast<size_t>(got * ch));
        gTrack.windowStart += have > 0 ? have - 1 : 0;
        gTrack.window.swap(next);
    }
    const int16_t* f = &gTrack.window[static_cast<size_t>((frame - gTrack.windowStart) * ch)];
    left = f[0];
    right = ch > 1 ? f[1] : f[0];
    return true;
}

} // namespace

bool playCdTrack(const std::string& hostPath, std::string& error) {
    startMusicOutput(); // without one, nothing renders: the track plays silently and never ends
    std::lock_guard<std::mutex> lock(musicLock());
    closeTrack();
    SF_INFO info{};
    SNDFILE* file = sf_open(hostPath.c_str(), SFM_READ, &info);
    if (!file || info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000) {
        error = hostPath + " is not a sound file the CD player reads";
        if (file) sf_close(file);
        return false;
    }
    gTrack.file = file;
    gTrack.channels = info.channels;
    gTrack.rateStep = (static_cast<int64_t>(info.samplerate) << 16) / kMusicRate;
    return true;
}

void stopCdTrack() {
    std::lock_guard<std::mutex> lock(musicLock());
    closeTrack();
}

bool cdTrackStopped() {
    std::lock_guard<std::mutex> lock(musicLock());
    return !gTrack.file || gTrack.ended;
}

void setCdVolume(uint16_t volume) {
    std::lock_guard<std::mutex> lock(musicLock());
    gVolume = volume;
}

void mixCdTrack(int32_t* mix, int count) {
    if (!gTrack.file || gTrack.ended) return;
    for (int i = 0; i < count; ++i) {
        // Linear steps between source frames when the file's rate is not the output's.
        const int64_t frame = gTrack.position >> 16;
        const int32_t frac = static_cast<int32_t>(gTrack.position & 0xFFFF);
        int32_t l0, r0, l1, r1;
        if (!sourceFrame(frame, l0, r0)) {
            gTrack.ended = true;
            return;
        }
        if (frac == 0 || !sourceFrame(frame + 1, l1, r1)) {
            l1 = l0;
            r1 = r0;
        }
        const int32_t left = l0 + static_cast<int32_t>((static_cast<int64_t>(l1 - l0) * frac) >> 16);
        const int32_t right = r0 + static_cast<int32_t>((static_cast<int64_t>(r1 - r0) * frac) >> 16);
        int32_t* out = mix + 2 * static_cast<ptrdiff_t>(i);
        out[0] += static_cast<int32_t>((static_cast<int64_t>(left) * gVolume) >> 16);
        out[1] += static_cast<int32_t>((static_cast<int64_t>(right) * gVolume) >> 16);
        gTrack.position += gTrack.rateStep;
    }
}

} // namespace platform
