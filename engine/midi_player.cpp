/*
 * Plays one MIDI file at a time through the platform's synthesiser. xPlay stops the current tune,
 * finds the host file, starts it and reports to the media list, whose current id keeps playback
 * single; xStop ends the sound and gives the channel back.
 */
#include "engine/midi_player.h"

#include "engine/debug_log.h"
#include "engine/file.h"
#include "engine/media_list.h"
#include "engine/result_codes.h"
#include "platform/message_box.h"
#include "platform/midi_synth.h"

namespace {

class xcMidiDevice : public xcMediaDevice {
public:
    bool xIsStopped() override { return platform::midiStopped(); }
} gMidiDevice;

void showMciError(const char* text) {
    platform::showMessageBox("MCI Error", text);
}

// The host file of a game file name of the kind, when it is a file.
bool resolveFile(const std::string& name, int32_t kind, std::string& host) {
    xcFile file(name.c_str(), xcFile::kRead, kind);
    if (!file.xExists()) return false;
    auto path = platform::hostPath(file.xGetName());
    if (!path) return false;
    host = *path;
    return true;
}

} // namespace

void (*gMidiErrorBox)(const char* text) = showMciError;

int16_t xcMidi::xOpen() {
    std::string host;
    if (!resolveFile(std::string(szName) + ".MID", static_cast<int32_t>(nLocation), host))
        return xk_ERROR_FILEOPEN;
    sFullName = host;
    bOpen = 1;
    return xk_OK;
}

int16_t xcMidi::xPlay() {
    // The current tune is left as it is, even when paused; a restart needs xStop first.
    if (gMediaList.nCurrentMidi == nId) return xk_OK;
    if (gMediaList.nCurrentMidi)
        if (xcMediaItem* other = gMediaList.xFind(gMediaList.nCurrentMidi)) other->xStop();
    if (int16_t result = xOpen()) return result;
    std::string error;
    if (!platform::playMidi(sFullName, error)) {
        // A playback failure is only shown in the box: the result is still 0, and the item stays
        // open but not playing.
        gMidiErrorBox(error.c_str());
        return xk_OK;
    }
    xDebugLog(xk_LOG_TRACE, "MIDI: %s plays\n", szName);
    gMediaList.xChannelStarted(this, &gMidiDevice);
    return xk_OK;
}

void xcMidi::xStop() {
    if (!bPlaying) return;
    platform::stopMidi();
    gMediaList.xChannelEnded(this);
    // xClose calls xStop again; xChannelEnded has already cleared bPlaying, so that inner call
    // returns at once instead of recursing without end.
    xClose();
}

void xcMidi::xClose() {
    xStop();
    bOpen = 0;
}

void xcMidi::xPause() {
    if (!bPlaying || bPaused) return;
    bPaused = 1;
    platform::pauseMidi();
}

void xcMidi::xResume() {
    if (!bPlaying || !bPaused) return;
    bPaused = 0;
    platform::resumeMidi();
}
