// The video window: the rectangle above the game screen where a playing video shows in true
// colour. The display composes it over the 8-bit frame until the window is destroyed.
#pragma once
#include <cstdint>

class xcVideoWindow {
public:
    // At x, y (screen pixels) with the video's size; a negative size means the whole screen's, a
    // negative position centres it on that axis.
    void xCreateVideo(int32_t x, int32_t y, int32_t w, int32_t h);
    // The picture of w x h pixels of 0xRRGGBB in the window.
    void xShow(const uint32_t* rgb) const;
    void xDestroy();

    bool bCreated = false;
    int32_t nX = 0, nY = 0, nW = 0, nH = 0;
};

extern xcVideoWindow gMciWindow;
