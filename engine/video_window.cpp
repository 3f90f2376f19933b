/*
 * Resolves the video's rectangle when the window is created, then passes pictures to the display's
 * overlay only until it is destroyed.
 */
#include "engine/video_window.h"

#include "engine/screen.h"
#include "platform/display.h"

xcVideoWindow gMciWindow;

void xcVideoWindow::xCreateVideo(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t sw = gScreen ? gScreen->xGetWidth() : 0, sh = gScreen ? gScreen->xGetHeight() : 0;
    if (w < 0) w = sw;
    if (h < 0) h = sh;
    // Uses the width resolved above: a 320-pixel video on a 640-pixel screen starts at 160.
    nX = x < 0 ? (sw - w) / 2 : x;
    nY = y < 0 ? (sh - h) / 2 : y;
    nW = w;
    nH = h;
    bCreated = true;
}

void xcVideoWindow::xShow(const uint32_t* rgb) const {
    if (bCreated) platform::display().setOverlay(nX, nY, nW, nH, rgb);
}

void xcVideoWindow::xDestroy() {
    if (!bCreated) return;
    platform::display().clearOverlay();
    bCreated = false;
}
