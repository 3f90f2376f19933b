// Sliders: the scroll bars and value sliders of the windows, horizontal (type 11) or vertical
// (type 12). A track between a minus and a plus arrow with a thumb, drawn from pictures or, without
// them, from rectangles and bevels. Arrows and the track step the position while held (on the input
// timer), the thumb drags it, keys step it. A slider linked to a list scrolls the list; any other
// reports each new position as event 8.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/control_base.h"

class xcListBox;

#pragma pack(push, 1)
// Types 11 and 12.
struct xcSliderRec {
    int32_t nId, x, y, nUnused1, nUnused2, nWidth, nHeight, nVisible, nMin, nMax, nArrowKeys, nPageKeys,
        nThird;
    int32_t nPlusNormal, nPlusPressed, nPlusDisabled, nMinusNormal, nMinusPressed, nMinusDisabled, nTrack,
        nThumb;
    int32_t nFill, nLight, nDark, nFrame;
};
#pragma pack(pop)
static_assert(sizeof(xcSliderRec) == 100 && offsetof(xcSliderRec, nVisible) == 28 &&
              offsetof(xcSliderRec, nPlusNormal) == 52 && offsetof(xcSliderRec, nThumb) == 80 &&
              offsetof(xcSliderRec, nFrame) == 96);

// The parts of a slider.
enum : int16_t {
    xk_PART_NONE = 0,
    xk_PART_PLUS = 1,      // right or down arrow
    xk_PART_MINUS = 2,     // left or up arrow
    xk_PART_PAGEPLUS = 3,  // the track after the thumb
    xk_PART_PAGEMINUS = 4, // the track before the thumb
    xk_PART_THUMB = 5,
};

class xcSlider : public xcControl {
public:
    // Pictures in record order.
    enum {
        kPlusNormal,
        kPlusPressed,
        kPlusDisabled,
        kMinusNormal,
        kMinusPressed,
        kMinusDisabled,
        kTrack,
        kThumb
    };

    uint32_t bEnabled = 1;
    int16_t nPressedPart = xk_PART_NONE;
    int16_t nPos = 0, nStep = 10, nMin = 0, nMax = 100;
    uint32_t bArrowKeys = 0, bPageKeys = 0, bThird = 0;
    int32_t aPictures[8] = {};
    uint16_t nFill = 0, nLight = 0, nDark = 0, nFrame = 0;
    xcListBox* pList = nullptr; // not owned
    // Along the axis, computed by every draw.
    int32_t nMinusStart = 0, nMinusLen = 0, nTrackStart = 0, nPageMinusLen = 0, nThumbStart = 0,
            nThumbLen = 0, nPagePlusStart = 0, nPagePlusLen = 0, nPlusStart = 0, nPlusLen = 0;

    void xDraw() override;
    bool xLoad(xcFile& file) override;
    // 0 when disabled or outside; else the part under the window point.
    virtual int16_t xHitPart(int32_t x, int32_t y) const;
    virtual void xGetTrackRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
    virtual void xGetThumbRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
    // Clamped; a new position is drawn at once and scrolls the list, or posts event 8.
    virtual void xSetPos(int32_t pos);

    void xEnable();
    void xDisable();
    void xSetPosQuiet(int32_t pos);
    // Reversed bounds are swapped and equal ones become min .. min + 1; the position is kept inside
    // them; then xSetStep.
    void xSetRange(int32_t min, int32_t max, int32_t step);
    // Below 1: (max - min) / 10, at least 1.
    void xSetStep(int32_t step);

    bool xIsVertical() const { return bVertical; }

protected:
    explicit xcSlider(bool vertical) : bVertical(vertical) {}

private:
    // An arrow's picture for its state; 0 when the arrow is not drawn.
    int32_t xArrowPicture(int first, bool active, int16_t part) const;
    void xDrawThumb(int32_t trackX, int32_t trackLen);
    bool bVertical;
};

class xcHSlider : public xcSlider {
public:
    xcHSlider() : xcSlider(false) {}
};

class xcVSlider : public xcSlider {
public:
    xcVSlider() : xcSlider(true) {}
};

// The press, drag, repeat, release and key handlers the view offers mouse and keys to, and the
// drag's cancel for the dialog stack. Points are in view (screen) coordinates.
xcSlider* xSliderAt(int32_t x, int32_t y); // window point; enabled sliders of the top window
bool xOnSliderPress(int32_t x, int32_t y);
bool xOnSliderDrag(int32_t x, int32_t y);
bool xOnSliderRelease(int32_t x, int32_t y);
bool xOnSliderRepeat();
bool xOnSliderKey(int32_t key);
void xCancelSliderDrag();
