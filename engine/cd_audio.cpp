#include "engine/cd_audio.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/debug_log.h"
#include "engine/media_list.h"
#include "engine/result_codes.h"
#include "platform/cd_player.h"
#include "platform/disc_tracks.h"

namespace {

class xcCdDevice : public xcMediaDevice {
public:
    bool xIsStopped() override { return platform::cdTrackStopped(); }
    bool xTakeEndNotice() override { return platform::takeCdTrackEnd(); } // a loop starts again at once
} gCdDevice;

} // namespace

int16_t xcCdAudio::xOpen() {
    // A disc has at most 99 tracks: a larger number names none (and cannot overflow).
    char* end = nullptr;
    const long track = std::strtol(szName, &end, 10);
    if (end != szName) nTrack = static_cast<int32_t>(std::clamp(track, 0L, 100L));
    bOpen = 1;
    return xk_OK;
}

int16_t xcCdAudio::xPlay() {
    if (gMediaList.nCurrentCd)
        if (xcMediaItem* current = gMediaList.xFind(gMediaList.nCurrentCd)) current->xStop();
    xOpen();
    // Errors of the CD player are not reported: the track simply does not play.
    const std::vector<char> drives = platform::cdAudioDrives();
    const auto drive = static_cast<size_t>(gMediaList.nCdDrive);
    if (drive >= drives.size()) return xk_OK;
    const auto file = platform::discTrackFile(drives[drive], nTrack);
    std::string error;
    if (!file || !platform::playCdTrack(*file, error)) return xk_OK;
    xDebugLog(xk_LOG_TRACE, "CD audio: track %d of drive %c plays\n", static_cast<int>(nTrack),
              drives[drive]);
    gMediaList.xChannelStarted(this, &gCdDevice);
    return xk_OK;
}

void xcCdAudio::xStop() {
    if (!bPlaying) return;
    platform::stopCdTrack();
    gMediaList.xChannelEnded(this);
}

void xcCdAudio::xClose() {
    xStop();
    bOpen = 0;
}
