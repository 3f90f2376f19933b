/*
 * Owns the media items, fills itself from the resource catalogue and stops or restarts items that
 * finish. Players report to it: xChannelStarted records the id and device of a MIDI, CD or AVI
 * channel, and xChannelEnded forgets them. xUpdate watches those channels; a device's own notice
 * and the timed poll both set the channel's finished flag, and xPollChannel then hands the item to
 * xEndOf. The FLC is only ticked, with no device or finished flag.
 */
#include "engine/media_list.h"

#include "engine/res_file.h"
#include "engine/res_records.h"
#include "engine/result_codes.h"
#include "engine/sound_channels.h"
#include "platform/cd_player.h"
#include "platform/clock.h"
#include "platform/disc_tracks.h"
#include "platform/music_output.h"

xcSoundHooks xDefaultSoundHooks() {
    return {[] { return gSoundChannels.xOpen(); }, [] { gSoundChannels.xUpdate(); }};
}

xcSoundHooks gSoundHooks = xDefaultSoundHooks();
xcMediaList gMediaList;

// No device counts as stopped, so a channel with an id but no device is finished at its next poll.
bool xIsMciStopped(xcMediaDevice* device) {
    return !device || device->xIsStopped();
}

// The items are pointers to the players.
xcMediaList::xcMediaList() : xcList(static_cast<int16_t>(sizeof(uintptr_t)), 50) {}

xcMediaList::~xcMediaList() {
    xFree();
}

void xcMediaList::xAddItem(xcMediaItem* item) {
    if (item) xAppend(&item);
}

xcMediaItem* xcMediaList::xItemAt(int32_t index) {
    if (index < 0 || index >= xCount()) return nullptr;
    auto* slot = static_cast<xcMediaItem**>(xGoTo(index));
    return slot ? *slot : nullptr;
}

xcMediaItem* xcMediaList::xFind(int32_t id) {
    for (auto* slot = static_cast<xcMediaItem**>(xFirst()); slot; slot = static_cast<xcMediaItem**>(xNext(1)))
        if (*slot && (*slot)->nId == id) return *slot;
    return nullptr;
}

void xcMediaList::xFree() {
    const int32_t count = xCount();
    // A player's xStop can call back into the list (xcMidi's calls xChannelEnded), so no item is
    // deleted until all have stopped.
    for (int32_t i = 0; i < count; ++i)
        if (xcMediaItem* item = xItemAt(i); item && item->bPlaying) item->xStop();
    for (int32_t i = 0; i < count; ++i) delete xItemAt(i);
    xClear();
    nCurrentMidi = nCurrentCd = nCurrentAvi = nCurrentFlc = 0;
    pMidiDevice = pCdDevice = pAviDevice = nullptr;
    bMidiFinished = bCdFinished = bAviFinished = 0;
    dwNextMidiPoll = dwNextCdPoll = dwNextAviPoll = dwNextFlcPoll = 0;
    nFlcCounter = 0;
}

int16_t xcMediaList::xInit() {
    if (gSoundHooks.pfnOpen && gSoundHooks.pfnOpen() != xk_OK) return xk_ERROR_NOSOUND;
    xcChunkHeader header{};
    if (!gResFile.xFindChunk(xk_CHUNK_MEDIA, 0, &header)) return xk_ERROR_NOMEDIACHUNK;
    // Record 0 is passed over, so a count of 0 or 1 makes no items.
    for (uint32_t i = 1; i < header.dwCount; ++i) {
        xcMediaRec rec{};
        if (!gResFile.xReadRecord(xk_CHUNK_MEDIA, 0, i, &rec, sizeof rec)) return xk_ERROR_MEDIARECORD;
        if (rec.nKind < 0 || rec.nKind >= xk_MEDIA_KINDS) continue;
        xcMediaItem* item = xMakeMediaItem(static_cast<uint16_t>(rec.nKind));
        if (!item) continue;
        item->nId = rec.nId;
        static_assert(sizeof item->szName > sizeof rec.szName);
        // Stops one short of the record's field; the longer szName starts zeroed, so the name
        // stays terminated.
        for (size_t c = 0; c + 1 < sizeof rec.szName && rec.szName[c]; ++c) item->szName[c] = rec.szName[c];
        item->nLocation = static_cast<uint32_t>(rec.nLocation);
        item->nKind = static_cast<uint16_t>(rec.nKind);
        item->bPreload = rec.nPreload ? 1 : 0;
        item->bLoop = rec.nLoop ? 1 : 0;
        xAddItem(item);
        // A sound marked preload loads now.
        if (item->nKind == xk_MEDIA_WAV && item->bPreload) item->xPreload();
    }
    return xk_OK;
}

void xcMediaList::xEndOf(int32_t id) {
    xcMediaItem* item = xFind(id);
    if (!item || item->bPaused) return;
    // Stop comes before play because a player may do nothing while its id is still current, as
    // xcMidi does; xStop clears that id.
    item->xStop();
    if (item->bLoop) item->xPlay();
}

// A flag set by a notice is acted on without waiting for the period. It is cleared before xEndOf,
// so one end is handled once, and current is a copy, so the id outlives xStop clearing the
// channel. With now 5,000 and period 100, the device is next asked at 5,100.
void xcMediaList::xPollChannel(int32_t current, xcMediaDevice* device, uint32_t& finished, uint32_t& nextPoll,
                               uint32_t period, uint32_t now) {
    if (current && platform::msReached(now, nextPoll)) {
        nextPoll = now + period;
        if (xIsMciStopped(device)) finished = 1;
    }
    if (!finished) return;
    finished = 0;
    xEndOf(current);
}

void xcMediaList::xUpdate() {
    const uint32_t now = platform::msClock();
    if (nCurrentMidi || nCurrentCd) platform::startMusicOutput(); // again after a video closed the device
    // The notifications of the devices reach the main thread here, as the main window's would.
    for (xcMediaDevice* device : {pMidiDevice, pCdDevice, pAviDevice})
        if (device && device->xTakeEndNotice()) xOnMciNotify(0, device);
    xPollChannel(nCurrentMidi, pMidiDevice, bMidiFinished, dwNextMidiPoll, 100, now);
    xPollChannel(nCurrentCd, pCdDevice, bCdFinished, dwNextCdPoll, 1000, now);
    xPollChannel(nCurrentAvi, pAviDevice, bAviFinished, dwNextAviPoll, 100, now);
    if (nCurrentFlc && platform::msReached(now, dwNextFlcPoll)) {
        dwNextFlcPoll = now + 100;
        // The count runs 1, 2, 3, 0, so one poll in four ticks: 4 times 100 ms. Starting an
        // animation does not reset it, so a first tick may come sooner.
        nFlcCounter = static_cast<uint16_t>((nFlcCounter + 1) % 4);
        if (nFlcCounter == 0)
            if (xcMediaItem* flc = xFind(nCurrentFlc)) flc->xTick();
    }
    if (gSoundHooks.pfnUpdate) gSoundHooks.pfnUpdate();
}

// Only marks the channel; the next xPollChannel acts on it. A notice from a device that is not the
// channel's current one is ignored.
void xcMediaList::xOnMciNotify(uint32_t, xcMediaDevice* device) {
    if (!device) return;
    if (nCurrentMidi && device == pMidiDevice) bMidiFinished = 1;
    if (nCurrentCd && device == pCdDevice) bCdFinished = 1;
    if (nCurrentAvi && device == pAviDevice) bAviFinished = 1;
}

void xcMediaList::xChannelStarted(xcMediaItem* item, xcMediaDevice* device) {
    item->bPlaying = 1;
    item->bPaused = 0;
    const uint16_t kind = item->nKind;
    auto start = [&](int32_t& current, xcMediaDevice*& d, uint32_t& finished) {
        current = item->nId;
        d = device;
        finished = 0;
    };
    if (kind == xk_MEDIA_MIDI) start(nCurrentMidi, pMidiDevice, bMidiFinished);
    if (kind == xk_MEDIA_CDAUDIO) start(nCurrentCd, pCdDevice, bCdFinished);
    if (kind == xk_MEDIA_AVI) start(nCurrentAvi, pAviDevice, bAviFinished);
}

void xcMediaList::xChannelEnded(xcMediaItem* item) {
    item->bPlaying = item->bPaused = 0;
    const uint16_t kind = item->nKind;
    auto end = [&](int32_t& current, xcMediaDevice*& d) {
        // A late end of an earlier item must not clear the channel of the one now playing.
        if (current != item->nId) return;
        current = 0;
        d = nullptr;
    };
    if (kind == xk_MEDIA_MIDI) end(nCurrentMidi, pMidiDevice);
    if (kind == xk_MEDIA_CDAUDIO) end(nCurrentCd, pCdDevice);
    if (kind == xk_MEDIA_AVI) end(nCurrentAvi, pAviDevice);
}

void xcMediaList::xSetCdVolume(uint32_t volume) {
    // Without the limit the 16-bit cast would wrap, turning 65,536 into 0.
    nCdVolume = volume > 65535 ? 65535 : volume;
    platform::setCdVolume(static_cast<uint16_t>(nCdVolume));
}

// Fewer than two drives, or no disc that passes, leave drive 0; the first match ends the search.
void xcMediaList::xSelectCdDrive(bool (*test)(uint16_t tracks)) {
    nCdDrive = 0;
    if (!test) return;
    const std::vector<char> drives = platform::cdAudioDrives();
    if (drives.size() < 2) return;
    for (size_t i = 0; i < drives.size(); ++i) {
        const auto tracks = platform::discTrackCount(drives[i]);
        if (tracks && test(static_cast<uint16_t>(*tracks))) {
            nCdDrive = static_cast<int32_t>(i);
            return;
        }
    }
}
