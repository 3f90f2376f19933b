// Media players for tests: each keeps its channel of gMediaList the way the real players do and
// counts its calls; the device's end is set by the test.
#pragma once
#include <utility>

#include "engine/media_list.h"

class FakeDevice : public xcMediaDevice {
public:
    bool stopped = false;
    bool notice = false; // an end notification waiting to be taken
    bool xIsStopped() override { return stopped; }
    bool xTakeEndNotice() override { return std::exchange(notice, false); }
};

// A player that keeps its channel of the list the way the real ones do and counts its calls.
class FakePlayer : public xcMediaItem {
public:
    FakeDevice device;
    int plays = 0, stops = 0, ticks = 0;

    FakePlayer(int32_t id, uint16_t kind, bool loop) {
        nId = id;
        nKind = kind;
        bLoop = loop ? 1 : 0;
    }
    int16_t xPlay() override {
        ++plays;
        device.stopped = false;
        if (nKind == xk_MEDIA_FLC) gMediaList.nCurrentFlc = nId;
        gMediaList.xChannelStarted(this, &device);
        return 0;
    }
    void xStop() override {
        ++stops;
        if (nKind == xk_MEDIA_FLC && gMediaList.nCurrentFlc == nId) gMediaList.nCurrentFlc = 0;
        gMediaList.xChannelEnded(this);
    }
    int16_t xOpen() override { return 0; }
    void xClose() override {}
    void xPause() override { bPaused = 1; }
    void xResume() override { bPaused = 0; }
    void xSetVolume(int32_t) override {}
    void xTick() override { ++ticks; }
};
