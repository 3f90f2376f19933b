/*
 * Plays the transitions between a side's icon looks from a small queue per side. Queueing only
 * records a transition; each call of animateSideIcons moves the waiting sides on by one step and
 * marks their controls for redrawing, and drawSideIcon then reads the same state to choose the
 * frame. The strips must be loaded for an icon to appear; without one, drawSideIcon can still draw
 * the marker.
 */
#include "setup/side_icons.h"

#include <cstdio>

#include "engine/bitmap.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"

namespace {

constexpr int kSides = 8;
constexpr int kQueue = 8;
constexpr int32_t kFirstIcon = 33; // the page's icon controls, 33 + side

// queue[0] is the transition being played; row only counts while running is set.
struct SideIconAnim {
    uint16_t queue[kQueue] = {};
    int16_t count = 0;
    uint8_t running = 0;
    int16_t row = 0;
};
SideIconAnim gAnim[kSides];
// Plain pointers: the page's window may close during the program's exit, after static objects.
xcBmap* gStrip[kSides] = {};

} // namespace

// The index in the table is also the strip's column, so the order of the steps must match the
// pictures.
int16_t sideIconTransition(int16_t from, int16_t to) {
    struct Step {
        int16_t from, to;
    };
    constexpr Step kSteps[kQueue] = {{0, 1},
                                     {1, 2},
                                     {2, kIconOff},
                                     {kIconOff, kIconOwnPerson},
                                     {kIconOff, kIconOtherPerson},
                                     {kIconOff, 0},
                                     {kIconOwnPerson, 0},
                                     {kIconOtherPerson, 0}};
    for (int16_t t = 0; t < kQueue; ++t)
        if (kSteps[t].from == from && kSteps[t].to == to) return t;
    return -1;
}

void resetSideIcons() {
    for (auto& a : gAnim) a = SideIconAnim{};
}

void queueSideIconTransition(int16_t side, int16_t from, int16_t to) {
    if (side < 0 || side >= kSides) return;
    const int16_t t = sideIconTransition(from, to);
    SideIconAnim& a = gAnim[side];
    // With nothing to play, the control is only marked, so that it is redrawn with its still look.
    if (t < 0) {
        xMarkControlDirty(kFirstIcon + side);
        return;
    }
    if (a.count < kQueue)
        a.queue[a.count++] = static_cast<uint16_t>(t);
    else
        a.queue[kQueue - 1] = static_cast<uint16_t>(t);
}

void animateSideIcons() {
    bool drawn = false;
    for (int16_t s = 0; s < kSides; ++s) {
        SideIconAnim& a = gAnim[s];
        if (!a.count) continue;
        if (!a.running) {
            a.running = 1;
            // The step below adds 2, so the first frame shown is row 1, followed by 3, 5 and 7.
            a.row = -1;
        }
        if (a.row < 7) {
            a.row = static_cast<int16_t>(a.row + 2);
        } else if (a.count == 1) {
            // The control is still marked below, which replaces the last frame with the still
            // look.
            a.count = 0;
            a.running = 0;
        } else {
            for (int i = 1; i < a.count; ++i) a.queue[i - 1] = a.queue[i];
            --a.count;
            // The next transition shows its first frame in this same tick, so no still look
            // appears in between.
            a.row = 1;
        }
        xMarkControlDirty(kFirstIcon + s);
        drawn = true;
    }
    if (drawn) gDialogStack.xDrawDirty();
}

// On false the outputs stay untouched; drawSideIcon relies on this to keep row 0 and the still
// column it set beforehand.
bool sideIconRunning(int16_t side, int16_t* row, int16_t* transition) {
    if (side < 0 || side >= kSides || !gAnim[side].running) return false;
    if (row) *row = gAnim[side].row;
    if (transition) *transition = static_cast<int16_t>(gAnim[side].queue[0]);
    return true;
}

void drawSideIcon(int16_t side, int16_t still, int32_t x, int32_t y, bool marker) {
    if (side < 0 || side >= kSides) return;
    int16_t row = 0, column = still;
    sideIconRunning(side, &row, &column);
    if (xcBmap* strip = gStrip[side]; strip && strip->xIsLoaded())
        strip->xBlitScr(column * kSideIconSize, row * kSideIconSize, kSideIconSize, kSideIconSize, x, y);
    if (marker) xDrawPicture(kPictureSetMarker, x, y);
}

void loadSideIconStrips() {
    for (int s = 0; s < kSides; ++s) {
        char name[24];
        std::snprintf(name, sizeof name, "PICTS\\LTRANS%d", s);
        delete gStrip[s];
        gStrip[s] = new xcBmap;
        gStrip[s]->xSet(0, name, 0, false, 0, 0, 0);
        gStrip[s]->xLoad();
    }
}

void releaseSideIconStrips() {
    for (auto& strip : gStrip) {
        // Clearing the pointer lets drawSideIcon skip the strip and makes a second release or a
        // later load harmless.
        delete strip;
        strip = nullptr;
    }
}
