#include "platform/cd_player.h"

#include <sndfile.h>

#include <utility>
#include <vector>

#include "platform/music_output.h"

namespace platform {
namespace {

// A track being played.
struct Track {
    SNDFILE* file = nullptr;
    int channels = 0;
    int64_t rateStep = 0;        // source frames per output frame, in 1/65536
    int64_t position = 0;        // in the source, in 1/65536 frames
    std::vector<int16_t> window; // the source frames around the position
    int64_t windowStart = 0;     // its first frame
    bool endOfFile = false;
    bool ended = false;      // played to the end
    bool endNoticed = false; // and the end was taken as a notification
    bool cut = false;        // cut off, fading out
    int32_t fadeLeft = 0;    // frames of the fade still to play
};
// Under musicLock; never destroyed, like the lock. The track cut off fades while the next one starts.
Track& gTrack = *new Track;
Track& gFading = *new Track;
uint32_t gVolume = 32768;

constexpr int32_t kCutFadeFrames = kMusicRate / 25; // 40 ms

void closeTrack(Track& track) {
    if (track.file) sf_close(track.file);
    track = Track{};
}

// The playing track becomes the fading one (a track that has ended needs no fade).
void cutTrack() {
    closeTrack(gFading);
    if (gTrack.file && !gTrack.ended) {
        std::swap(gTrack, gFading);
        gFading.cut = true;
        gFading.fadeLeft = kCutFadeFrames;
    }
    closeTrack(gTrack);
}

// Source frame `frame` (left, right), reading on as the position moves; false past the file's end.
bool sourceFrame(Track& track, int64_t frame, int32_t& left, int32_t& right) {
    const int64_t ch = track.channels;
    for (;;) {
        const int64_t have = static_cast<int64_t>(track.window.size()) / ch;
        if (frame < track.windowStart) return false;
        if (frame < track.windowStart + have) break;
        if (track.endOfFile) return false;
        // The last frame stays: the step between two reads needs it.
        std::vector<int16_t> next;
        if (have > 0) next.assign(track.window.end() - ch, track.window.end());
        const size_t keep = next.size();
        next.resize(keep + static_cast<size_t>(4096 * ch));
        const sf_count_t got = sf_readf_short(track.file, next.data() + keep, 4096);
        if (got <= 0) {
            track.endOfFile = true;
            return false;
        }
        next.resize(keep + static_cast<size_t>(got * ch));
        track.windowStart += have > 0 ? have - 1 : 0;
        track.window.swap(next);
    }
    const int16_t* f = &track.window[static_cast<size_t>((frame - track.windowStart) * ch)];
    left = f[0];
    right = ch > 1 ? f[1] : f[0];
    return true;
}

// Adds the track's next `count` frames at `volume` (0-65,536), the fading track's under its ramp.
void mixTrack(Track& track, int32_t* mix, int count, int64_t volume) {
    if (!track.file || track.ended) return;
    for (int i = 0; i < count; ++i) {
        // Linear steps between source frames when the file's rate is not the output's.
        const int64_t frame = track.position >> 16;
        const int32_t frac = static_cast<int32_t>(track.position & 0xFFFF);
        int32_t l0, r0, l1, r1;
        if (!sourceFrame(track, frame, l0, r0)) {
            track.ended = true;
            return;
        }
        if (frac == 0 || !sourceFrame(track, frame + 1, l1, r1)) {
            l1 = l0;
            r1 = r0;
        }
        int64_t gain = volume;
        if (track.cut) gain = gain * --track.fadeLeft / kCutFadeFrames;
        const int32_t left = l0 + static_cast<int32_t>((static_cast<int64_t>(l1 - l0) * frac) >> 16);
        const int32_t right = r0 + static_cast<int32_t>((static_cast<int64_t>(r1 - r0) * frac) >> 16);
        int32_t* out = mix + 2 * static_cast<ptrdiff_t>(i);
        out[0] += static_cast<int32_t>((left * gain) >> 16);
        out[1] += static_cast<int32_t>((right * gain) >> 16);
        track.position += track.rateStep;
        if (track.cut && track.fadeLeft == 0) {
            closeTrack(track);
            return;
        }
    }
}

} // namespace

bool playCdTrack(const std::string& hostPath, std::string& error) {
    startMusicOutput(); // without one, nothing renders: the track plays silently and never ends
    std::lock_guard<std::mutex> lock(musicLock());
    cutTrack();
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
    cutTrack();
}

bool cdTrackStopped() {
    std::lock_guard<std::mutex> lock(musicLock());
    return !gTrack.file || gTrack.ended;
}

bool takeCdTrackEnd() {
    std::lock_guard<std::mutex> lock(musicLock());
    if (!gTrack.file || !gTrack.ended || gTrack.endNoticed) return false;
    gTrack.endNoticed = true;
    return true;
}

void setCdVolume(uint16_t volume) {
    std::lock_guard<std::mutex> lock(musicLock());
    gVolume = volume;
}

void mixCdTrack(int32_t* mix, int count) {
    mixTrack(gFading, mix, count, gVolume);
    mixTrack(gTrack, mix, count, gVolume);
}

} // namespace platform
