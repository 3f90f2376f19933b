// The media list: every item of the media catalogue (resource chunk 3, id 0) with the player of its
// kind, the one MIDI, CD track, AVI and FLC that may play at a time, and the poll on the engine's tick
// that restarts looping items and stops finished ones.
#pragma once
#include <cstdint>

#include "engine/list.h"
#include "engine/media_item.h"

// The player of a catalogue kind, or null when the engine has none for it (the record is left out).
xcMediaItem* xMakeMediaItem(uint16_t kind);

// The digital sound the list opens at start-up and services on every poll: gSoundChannels' xOpen and
// xUpdate (tests replace them); null entries do nothing.
struct xcSoundHooks {
    int16_t (*pfnOpen)() = nullptr; // 0, or 32 when there is no sound device
    void (*pfnUpdate)() = nullptr;
};
extern xcSoundHooks gSoundHooks;
xcSoundHooks xDefaultSoundHooks();

// True for no device; else whether the device has played to its end.
bool xIsMciStopped(xcMediaDevice* device);

class xcMediaList : public xcList {
public:
    int32_t nCurrentMidi = 0; // media id of the playing MIDI, 0 when none
    xcMediaDevice* pMidiDevice = nullptr;
    uint32_t bMidiFinished = 0;
    int16_t nSoundChannelLimit = 4;
    int32_t nMasterVolume = 0; // of sounds, in hundredths of a decibel
    uint32_t bSwapStereo = 0;
    int32_t nCurrentCd = 0; // media id of the playing CD track, 0 when none
    xcMediaDevice* pCdDevice = nullptr;
    uint32_t bCdFinished = 0;
    uint32_t nCdVolume = 32768; // 0 to 65,535
    int32_t nCdDrive = 0;       // index among the CD-audio drives
    int32_t nCurrentAvi = 0;
    xcMediaDevice* pAviDevice = nullptr;
    uint32_t bAviFinished = 0;
    int32_t nCurrentFlc = 0;

    xcMediaList();
    ~xcMediaList() override;

    // 0; 30 no catalogue; 31 a record cannot be read (the items made so far stay); 32 no sound device.
    int16_t xInit();
    // Appends an item the list then owns (the catalogue's, and fakes in tests).
    void xAddItem(xcMediaItem* item);
    xcMediaItem* xFind(int32_t id);
    xcMediaItem* xItemAt(int32_t index); // 0 .. xCount() - 1, else null
    // Stops every playing item, deletes every item and forgets what played.
    void xFree();

    // The per-tick poll: MIDI every 100 ms, CD audio every 1,000 ms, AVI every 100 ms, the FLC one
    // frame at most every 400 ms; the sound streams on every call.
    void xUpdate();
    // A player's notification that its device came to an end.
    void xOnMciNotify(uint32_t flags, xcMediaDevice* device);
    void xSetCdVolume(uint32_t volume);
    // An item of a kind with a device (MIDI, CD audio, AVI) started: playing, not paused, the current
    // one of its channel, not finished. Ended: not playing, and its channel has none when it was this.
    void xChannelStarted(xcMediaItem* item, xcMediaDevice* device);
    void xChannelEnded(xcMediaItem* item);
    // Chooses the CD-audio drive: with two or more, the first whose disc's track count the test takes.
    void xSelectCdDrive(bool (*test)(uint16_t tracks));

private:
    // A finished item of a channel: a looping one plays again, any other stops; a paused one stays.
    void xEndOf(int32_t id);
    // One channel's poll: every `period` ms, marks it finished when its device has stopped.
    void xPollChannel(int32_t current, xcMediaDevice* device, uint32_t& finished, uint32_t& nextPoll,
                      uint32_t period, uint32_t now);

    uint32_t dwNextMidiPoll = 0, dwNextCdPoll = 0, dwNextAviPoll = 0, dwNextFlcPoll = 0;
    uint16_t nFlcCounter = 0;
};

extern xcMediaList gMediaList;
