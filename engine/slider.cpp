/*
 * Draws a slider along either axis, finds the part under the mouse and turns presses, drags, timer
 * repeats and keys into positions. xDraw also measures the arrows, track and thumb; xHitPart and
 * the rectangle getters read those spans, so a slider takes no press before its first draw. A
 * press fills gDrag, which drag, repeat and release share until xCancelSliderDrag empties it.
 * Drags, repeats and keys all move the slider through xSetPos, which clamps, redraws and then
 * scrolls the linked list or posts an event.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cstdint>

#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/list_control.h"
#include "engine/pictures.h"
#include "engine/window_template.h"

namespace {

enum : int32_t {
    kKeyUp = 0x80,
    kKeyDown = 0x81,
    kKeyLeft = 0x82,
    kKeyRight = 0x83,
    kKeyPageUp = 0x84,
    kKeyPageDown = 0x85,
    kKeyHome = 0x88,
    kKeyEnd = 0x89,
};

// Coordinates along and across a slider's axis.
struct Axis {
    bool bVertical;
    int32_t along(int32_t x, int32_t y) const { return bVertical ? y : x; }
    int32_t across(int32_t x, int32_t y) const { return bVertical ? x : y; }
    // (x, y) of a point given along and across; the same turns a length and a breadth into w, h.
    void point(int32_t a, int32_t b, int32_t* x, int32_t* y) const {
        *x = bVertical ? b : a;
        *y = bVertical ? a : b;
    }
};

// Picture id 0 stands for no picture, and callers then fall back to plain shapes or leave the part
// out.
const xcPicture* findPicture(int32_t id) {
    return id ? gPictureList.xFind(id) : nullptr;
}

// The one slider being pressed, engine-wide.
struct SliderDrag {
    xcSlider* pSlider = nullptr;
    int16_t nPart = xk_PART_NONE;
    int32_t nPressX = 0, nPressY = 0;
    int32_t nLastX = 0, nLastY = 0; // window coordinates
    int32_t nLow = 0, nHigh = 0;    // the thumb's allowed mouse coordinate along the axis
} gDrag;

bool isSlider(const xcControl* c) {
    return c->nType == static_cast<int32_t>(xk_CTL_HSLIDER) ||
           c->nType == static_cast<int32_t>(xk_CTL_VSLIDER);
}

} // namespace

bool xcSlider::xLoad(xcFile& file) {
    xcSliderRec r{};
    nType = bVertical ? xk_CTL_VSLIDER : xk_CTL_HSLIDER;
    if (!xReadControlRecord(file, r)) return false;
    nId = r.nId;
    xSetControlRect(*this, r.x, r.y, r.nWidth, r.nHeight);
    // One record field sets both flags, so a slider loaded hidden also ignores mouse and keys
    // until it is enabled.
    bVisible = bEnabled = r.nVisible != 0;
    // A record whose bounds leave no range gets one, so no position divides by zero.
    const int16_t step = nStep;
    // The record's fields read here include no step, so the present one is handed back; a value
    // below 1 would make xSetStep derive one from the range.
    xSetRange(r.nMin, r.nMax, step);
    bArrowKeys = r.nArrowKeys != 0;
    bPageKeys = r.nPageKeys != 0;
    bThird = r.nThird != 0;
    const int32_t pictures[8] = {r.nPlusNormal,   r.nPlusPressed,   r.nPlusDisabled, r.nMinusNormal,
                                 r.nMinusPressed, r.nMinusDisabled, r.nTrack,        r.nThumb};
    // The array above must keep the order of the picture enum, since aPictures is indexed by it.
    std::copy(std::begin(pictures), std::end(pictures), aPictures);
    nFill = static_cast<uint16_t>(r.nFill);
    nLight = static_cast<uint16_t>(r.nLight);
    nDark = static_cast<uint16_t>(r.nDark);
    nFrame = static_cast<uint16_t>(r.nFrame);
    return xApplyControlLayout(*this);
}

// Relies on each arrow's pictures lying in the order normal, pressed, disabled from first. If one
// of the three is missing the arrow is not drawn at all and takes up no length.
int32_t xcSlider::xArrowPicture(int first, bool active, int16_t part) const {
    if (!aPictures[first] || !aPictures[first + 1] || !aPictures[first + 2]) return 0;
    if (!bEnabled || !active) return aPictures[first + 2];
    return aPictures[nPressedPart == part ? first + 1 : first];
}

void xcSlider::xDraw() {
    if (!bVisible) return;
    bDirty = 0;
    const Axis ax{bVertical};
    const int32_t a0 = ax.along(x1, y1), b0 = ax.across(x1, y1);
    const int32_t len = ax.along(nWidth, nHeight), breadth = ax.across(nWidth, nHeight);
    int32_t px = 0, py = 0, pw = 0, ph = 0;

    nMinusStart = a0;
    nMinusLen = 0;
    // The minus arrow shows disabled at nMin, as the plus arrow does at nMax, because a step that
    // way would change nothing.
    if (const xcPicture* p = findPicture(xArrowPicture(kMinusNormal, nPos > nMin, xk_PART_MINUS))) {
        p->xGetSize(&pw, &ph);
        nMinusLen = ax.along(pw, ph);
        p->xDraw(x1, y1, nId);
    }
    nPlusLen = 0;
    nPlusStart = a0 + len;
    if (const xcPicture* p = findPicture(xArrowPicture(kPlusNormal, nPos < nMax, xk_PART_PLUS))) {
        p->xGetSize(&pw, &ph);
        nPlusLen = ax.along(pw, ph);
        nPlusStart = a0 + len - nPlusLen;
        ax.point(nPlusStart, b0, &px, &py);
        p->xDraw(px, py, nId);
    }
    // No track until it is drawn: a slider too short for one takes no track or thumb presses.
    nTrackStart = nThumbStart = nPagePlusStart = a0 + nMinusLen;
    nPageMinusLen = nThumbLen = nPagePlusLen = 0;
    // With two arrows of 16, a length of 40 stops here (16 + 16 + 8 = 40), while 41 leaves a track
    // of 9.
    if (nMinusLen + nPlusLen + 8 >= len) return;

    const int32_t trackX = a0 + nMinusLen, trackLen = len - nMinusLen - nPlusLen;
    ax.point(trackX, b0, &px, &py);
    if (const xcPicture* track = findPicture(aPictures[kTrack])) {
        track->xDraw(px, py, nId);
    } else {
        ax.point(trackLen, breadth, &pw, &ph);
        xRect(px, py, pw, ph, static_cast<int16_t>(nFrame));
        xFill(px + 1, py + 1, pw - 2, ph - 2, static_cast<int16_t>(nFill));
    }
    // The usable track starts one pixel inside and is two shorter than the drawn one, which keeps
    // the thumb off the frame at both ends.
    nTrackStart = trackX + 1;
    xDrawThumb(trackX, trackLen - 2);
}

void xcSlider::xDrawThumb(int32_t trackX, int32_t trackLen) {
    const Axis ax{bVertical};
    const int32_t b0 = ax.across(x1, y1), breadth = ax.across(nWidth, nHeight);
    const xcPicture* thumb = findPicture(aPictures[kThumb]);
    int32_t tw = 0, th = 0;
    if (thumb) thumb->xGetSize(&tw, &th);
    const int32_t size = thumb ? ax.along(tw, th) : breadth - 2;
    const int32_t range = nMax - nMin;
    // The thumb's free travel is shared out over the range. With trackX 16, trackLen 68, size 10
    // and range 0 to 100, position 50 gives 58 * 50 / 100 + 17 = 46; position 100 gives 75, so the
    // thumb ends on the track's last pixel, 84.
    const int32_t at = (range > 0 ? (trackLen - size) * (nPos - nMin) / range : 0) + trackX + 1;
    // A disabled slider shows an empty track, but the spans below are still computed.
    if (bEnabled) {
        int32_t px = 0, py = 0;
        if (thumb) {
            // A thumb picture is centred across the track: breadth 18 and a picture 12 across put
            // it 1 + 8 - 6 = 3 pixels in.
            ax.point(at, b0 + 1 + (breadth - 2) / 2 - ax.across(tw, th) / 2, &px, &py);
            thumb->xDraw(px, py, nId);
        } else {
            const auto light = static_cast<int16_t>(nLight), dark = static_cast<int16_t>(nDark);
            ax.point(at, b0 + 1, &px, &py);
            xBevel(px, py, size, size, light, dark);
            xBevel(px + 1, py + 1, size - 2, size - 2, light, dark);
            xFill(px + 2, py + 2, size - 4, size - 4, static_cast<int16_t>(nFill));
        }
    }
    // The thumb splits the track into three adjoining spans. In the example above, 29 pixels lie
    // before it, 10 under it and 68 - 29 - 10 = 29 after it.
    nPageMinusLen = at - nTrackStart;
    nThumbStart = at;
    nThumbLen = size;
    nPagePlusStart = at + size;
    nPagePlusLen = trackLen - nPageMinusLen - nThumbLen;
}

// Only the coordinate along the axis picks the part, once the point is known to be inside the
// control. A part that was not drawn has length 0 and can't match, and the frame pixels at the
// track's ends belong to no part.
int16_t xcSlider::xHitPart(int32_t x, int32_t y) const {
    if (!bEnabled || !xContains(x, y)) return xk_PART_NONE;
    const int32_t v = Axis{bVertical}.along(x, y);
    const struct {
        int32_t start, len;
        int16_t part;
    } spans[] = {{nMinusStart, nMinusLen, xk_PART_MINUS},
                 {nTrackStart, nPageMinusLen, xk_PART_PAGEMINUS},
                 {nThumbStart, nThumbLen, xk_PART_THUMB},
                 {nPagePlusStart, nPagePlusLen, xk_PART_PAGEPLUS},
                 {nPlusStart, nPlusLen, xk_PART_PLUS}};
    for (const auto& s : spans)
        if (v >= s.start && v <= s.start + s.len - 1) return s.part;
    return xk_PART_NONE;
}

void xcSlider::xGetTrackRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    const Axis ax{bVertical};
    ax.point(nTrackStart, ax.across(x1, y1), x, y);
    // The three spans add up to the usable track, without its frame pixels.
    ax.point(nPageMinusLen + nThumbLen + nPagePlusLen, ax.across(nWidth, nHeight), w, h);
}

void xcSlider::xGetThumbRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    const Axis ax{bVertical};
    ax.point(nThumbStart, ax.across(x1, y1), x, y);
    ax.point(nThumbLen, ax.across(nWidth, nHeight), w, h);
}

// Setting the position it already has does nothing, so holding an arrow at the end of the range
// posts no further events. A linked list is scrolled and drawn directly, and then no event is
// posted.
void xcSlider::xSetPos(int32_t pos) {
    pos = std::clamp<int32_t>(pos, nMin, nMax);
    if (pos == nPos) return;
    nPos = static_cast<int16_t>(pos);
    xDraw();
    if (pList) {
        pList->xScrollTo(nPos);
        pList->xDraw();
        return;
    }
    xcEvent ev;
    ev.xSet(xk_EV_SLIDER, nId, nPos, -1, -1, -1, -1);
    ev.xPost();
}

void xcSlider::xEnable() {
    if (bEnabled) return;
    bEnabled = 1;
    bDirty = 1;
}

void xcSlider::xDisable() {
    if (!bEnabled) return;
    bEnabled = 0;
    bDirty = 1;
}

// Only stores the position and marks the slider dirty: the linked list is not scrolled and no
// event is posted.
void xcSlider::xSetPosQuiet(int32_t pos) {
    nPos = static_cast<int16_t>(std::clamp<int32_t>(pos, nMin, nMax));
    bDirty = 1;
}

void xcSlider::xSetRange(int32_t min, int32_t max, int32_t step) {
    min = std::clamp<int32_t>(min, INT16_MIN, INT16_MAX);
    max = std::clamp<int32_t>(max, INT16_MIN, INT16_MAX);
    if (max < min) std::swap(min, max);
    // Bounds 5 and 5 become 5 to 6; at the top of the 16-bit range, 32767 twice becomes 32766 to
    // 32767.
    if (max == min) {
        if (max < INT16_MAX)
            ++max;
        else
            --min;
    }
    nMin = static_cast<int16_t>(min);
    nMax = static_cast<int16_t>(max);
    // A position outside the range would draw the thumb outside the track.
    nPos = std::clamp(nPos, nMin, nMax);
    // Has to follow the new bounds, because a derived step is computed from them.
    xSetStep(step);
    bDirty = 1;
}

// Step 0 gives 10 on a range of 0 to 100; on 0 to 5 the division gives 0, which the clamp raises
// to 1.
void xcSlider::xSetStep(int32_t step) {
    if (step < 1) step = (nMax - nMin) / 10;
    nStep = static_cast<int16_t>(std::clamp<int32_t>(step, 1, INT16_MAX));
}

xcSlider* xSliderAt(int32_t x, int32_t y) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return nullptr;
    return static_cast<xcSlider*>(top->xFindIf([=](xcControl* c) {
        return isSlider(c) && static_cast<xcSlider*>(c)->bEnabled && c->xContains(x, y);
    }));
}

// Records the press and redraws but leaves the position alone; for arrows and track the steps come
// from xOnSliderRepeat. Returns false when no part was hit, leaving gDrag as it was.
bool xOnSliderPress(int32_t x, int32_t y) {
    gDialogStack.xToLocal(&x, &y);
    xcSlider* s = xSliderAt(x, y);
    const int16_t part = s ? s->xHitPart(x, y) : int16_t{xk_PART_NONE};
    if (part == xk_PART_NONE) return false;
    gDrag = SliderDrag{s, part, x, y, x, y, 0, 0};
    s->nPressedPart = part;
    if (part == xk_PART_THUMB) {
        int32_t tx, ty, tw, th, mx, my, mw, mh;
        s->xGetTrackRect(&tx, &ty, &tw, &th);
        s->xGetThumbRect(&mx, &my, &mw, &mh);
        const Axis ax{s->xIsVertical()};
        const int32_t press = ax.along(x, y), track = ax.along(tx, ty), thumb = ax.along(mx, my);
        // The limits are mouse coordinates, so the thumb keeps its offset from the pointer. With
        // the track at 17, length 68, and a thumb of 10 at 46 pressed at 50, nLow is 50 + 17 - 46
        // = 21 and nHigh is 50 + (17 + 68 - 10 - 46) - 1 = 78.
        gDrag.nLow = press + (track - thumb);
        gDrag.nHigh = press + (track + ax.along(tw, th) - ax.along(mw, mh) - thumb) - 1;
    }
    s->xDraw(); // the arrow shows pressed
    return true;
}

bool xOnSliderDrag(int32_t x, int32_t y) {
    xcSlider* s = gDrag.pSlider;
    if (!s) return false;
    gDialogStack.xToLocal(&x, &y);
    // Kept for every part, since xOnSliderRepeat gets no point of its own.
    gDrag.nLastX = x;
    gDrag.nLastY = y;
    // A thumb with no room to move (an empty range) does not drag.
    if (gDrag.nPart == xk_PART_THUMB && gDrag.nHigh > gDrag.nLow) {
        const int32_t v = std::clamp(Axis{s->xIsVertical()}.along(x, y), gDrag.nLow, gDrag.nHigh);
        // Maps nLow exactly to nMin and nHigh exactly to nMax; between them the division rounds
        // the offset down.
        s->xSetPos(s->nMin + (s->nMax - s->nMin) * (v - gDrag.nLow) / (gDrag.nHigh - gDrag.nLow));
    }
    return true;
}

bool xOnSliderRepeat() {
    xcSlider* s = gDrag.pSlider;
    if (!s) return false;
    if (gDrag.nPart == xk_PART_THUMB) return true;
    // Stepping pauses while the pointer is off the pressed part and resumes when it returns. As
    // each step redraws the spans, paging also stops once the thumb arrives under the pointer.
    if (s->xHitPart(gDrag.nLastX, gDrag.nLastY) != gDrag.nPart) return false;
    switch (gDrag.nPart) {
    case xk_PART_PLUS:
        s->xSetPos(s->nPos + 1);
        break;
    case xk_PART_MINUS:
        s->xSetPos(s->nPos - 1);
        break;
    case xk_PART_PAGEPLUS:
        s->xSetPos(s->nPos + s->nStep);
        break;
    case xk_PART_PAGEMINUS:
        s->xSetPos(s->nPos - s->nStep);
        break;
    default:
        break;
    }
    return true;
}

bool xOnSliderRelease(int32_t, int32_t) {
    if (!gDrag.pSlider) return false;
    xCancelSliderDrag();
    return true;
}

// gDrag holds a plain pointer that is drawn through here, so this must run while the slider still
// exists. The pressed part is cleared before the draw, or the arrow would stay pressed on screen.
void xCancelSliderDrag() {
    xcSlider* s = gDrag.pSlider;
    if (!s) return;
    s->nPressedPart = xk_PART_NONE;
    s->xDraw();
    gDrag = SliderDrag{};
}

bool xOnSliderKey(int32_t key) {
    // Codes 0x86 and 0x87 lie between the handled keys but are not slider keys.
    if (key < kKeyUp || key > kKeyEnd || key == 0x86 || key == 0x87) return false;
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return false;
    // The first enabled slider that accepts the key takes it. Arrow keys must match the slider's
    // axis; the page, Home and End keys work on either axis.
    xcControl* taker = top->xFindIf([key](xcControl* c) {
        if (!isSlider(c)) return false;
        auto* s = static_cast<xcSlider*>(c);
        if (!s->bEnabled) return false;
        if (key == kKeyUp || key == kKeyDown) return s->bArrowKeys && s->xIsVertical();
        if (key == kKeyLeft || key == kKeyRight) return s->bArrowKeys && !s->xIsVertical();
        return s->bPageKeys != 0;
    });
    if (!taker) return false;
    auto* s = static_cast<xcSlider*>(taker);
    switch (key) {
    case kKeyUp:
    case kKeyLeft:
        s->xSetPos(s->nPos - 1);
        break;
    case kKeyDown:
    case kKeyRight:
        s->xSetPos(s->nPos + 1);
        break;
    case kKeyPageUp:
        s->xSetPos(s->nPos - s->nStep);
        break;
    case kKeyPageDown:
        s->xSetPos(s->nPos + s->nStep);
        break;
    case kKeyHome:
        s->xSetPos(s->nMin);
        break;
    // Only End can arrive here, as the test at the top let no other key through.
    default:
        s->xSetPos(s->nMax);
        break;
    }
    return true;
}
