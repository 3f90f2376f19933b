// An FLC animation of the media catalogue: opened by name and file kind, played at a screen
// position (negative: centred) one frame per frame time, and played again from its first frame
// when it loops. One FLC plays at a time.
//
// The media manager drives it: xTick(now) from its poll, which runs at most every 400 ms, so an
// animation shows at most 2.5 frames a second whatever its own speed.
#pragma once
#include <cstdint>

#include "engine/flc_decoder.h"
#include "engine/media_entry.h"

class xcFlic : public xcMediaEntry {
public:
    xcFlic(int32_t id = 0, const char* name = "", uint32_t location = 0, bool loop = false);
    ~xcFlic() override;

    // Finds "%s.FLC" through the file kind and reads its size and speed: 0, or 20 when missing.
    int16_t xOpen() override;
    // Stops the FLC that plays, opens this one and shows its first frame; x or y below 0 centres it
    // on the screen. Relative to the current dialog. Nothing plays when the file does not open.
    int16_t xPlayAt(int32_t x, int32_t y); // 0, or the code of the open that failed
    int16_t xPlay() override { return xPlayAt(-1, -1); }
    // Ends the play and puts the game palette's colours back.
    void xStop() override;
    void xResume() override { (void)xPlayAt(nAskX, nAskY); }
    // The next frame once its frame time has passed since the last; at the end it stops, or plays
    // again at the position last asked for when it loops.
    void xTick(uint32_t now);
    void xTick() override; // now from the platform clock

    xcFlicDecoder decoder;
    int32_t nX = 0, nY = 0;              // where the last play showed it, on the screen
    int32_t nWidth = 320, nHeight = 200; // from the file
    uint32_t nFrameTime = 50;            // milliseconds, from the file
    uint32_t nLastFrameTime = 0;
    int32_t nAskX = -1, nAskY = -1; // the position the last play asked for
};

// The FLC that plays, or null; the media list's current FLC is its id.
xcFlic* xCurrentFlic();
