// A media item: one entry of the media catalogue with the player of its kind. The media list makes
// them at start-up and the game plays them through the seven operations.
#pragma once
#include <cstdint>

enum : uint16_t {
    xk_MEDIA_MIDI = 0,
    xk_MEDIA_WAV = 1,
    xk_MEDIA_CDAUDIO = 2,
    xk_MEDIA_AVI = 3,
    xk_MEDIA_FLC = 4,
    xk_MEDIA_KINDS = 5,
};

// What plays an item: the media list's poll asks it whether the item has come to its end. A player
// points the list's channel at its device when it starts and clears it when it stops.
class xcMediaDevice {
public:
    virtual ~xcMediaDevice() = default;
    // Played to its end, or not playing at all; a paused device has not stopped.
    virtual bool xIsStopped() = 0;
    // The device's notification that it has played to its end, taken once (false for a device that
    // sends none and is only polled).
    virtual bool xTakeEndNotice() { return false; }
};

class xcMediaItem {
public:
    int32_t nId = 0;
    char szName[256] = {};  // file name without extension; for CD audio the track number as text
    uint32_t nLocation = 0; // file kind of the name
    uint16_t nKind = 0;
    uint32_t bPreload = 0; // open at start-up (WAV only)
    uint32_t bLoop = 0;    // restart when finished
    uint32_t bOpen = 0;    // the item's file is found and ready
    uint32_t bPlaying = 0;
    uint32_t bPaused = 0;

    xcMediaItem() = default;
    virtual ~xcMediaItem() = default;
    xcMediaItem(const xcMediaItem&) = delete;
    xcMediaItem& operator=(const xcMediaItem&) = delete;

    virtual int16_t xPlay() = 0; // 0, or the code of the open that failed
    virtual void xStop() = 0;
    virtual int16_t xOpen() = 0; // 0, or 20 when the file is not found
    virtual void xClose() = 0;
    virtual void xPause() = 0;
    virtual void xResume() = 0;
    virtual void xSetVolume(int32_t volume) = 0;
    // The media list's FLC poll: the animation's next frame when its time has come.
    virtual void xTick() {}
    // Start-up for an item marked preload (a sound loads now, or learns it is too large to).
    virtual int16_t xPreload() { return xOpen(); }
};
