// The push buttons: the bitmap button (type 1, its frames one under the other in a bitmap), the
// label button (type 21, a bitmap button with a text) and the drawn text button (type 2). Each
// draws the state it is in: 0 normal, 1 pressed, 2 disabled, 3 highlighted.
#pragma once
#include <cstdint>

#include "engine/control_base.h"

class xcBitmapButton : public xcActiveControl {
public:
    int32_t nBitmap = 0;
    int32_t nSourceX = 0, nSourceY = 0;
    uint32_t bTransparent = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;

protected:
    // The frame of the state: row state x height below the source point; a default button's normal
    // frame is the fifth, from the top of the bitmap.
    void xDrawFrame() const;
};

class xcLabelButton : public xcBitmapButton {
public:
    uint32_t bShadow = 0;
    uint16_t nColourA = 0, nColourB = 0, nColourC = 0, nColourD = 0, nColourE = 0;
    int32_t nFont = 0;
    char szLabel[16] = {};

    bool xLoad(xcFile& file) override;
    void xDraw() override;
    // A different label is copied (at most 15 characters) and the button marked dirty.
    void xSetLabel(const char* text);
};

// The look of the drawn controls (text buttons, check boxes, radio buttons): bevel colours, the
// label and its colours.
struct xcDrawnLook {
    uint16_t nLight = 0, nDark = 0, nFill = 0, nTextColour = 0, nActiveTextColour = 0;
    int32_t nFont = 0;
    char szLabel[16] = {};

    template <class Rec>
    void xLoadLook(const Rec& r) {
        nLight = static_cast<uint16_t>(r.nLight);
        nDark = static_cast<uint16_t>(r.nDark);
        nFill = static_cast<uint16_t>(r.nFill);
        nTextColour = static_cast<uint16_t>(r.nText);
        nActiveTextColour = static_cast<uint16_t>(r.nActiveText);
        nFont = r.nFont;
        xCopyLabel(r.szLabel);
    }

private:
    void xCopyLabel(const char (&label)[16]);
};

class xcTextButton : public xcActiveControl, public xcDrawnLook {
public:
    uint32_t bShadow = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;
};

// A button's label centred on x in its style: y is the top of the box the text is centred in.
void xDrawButtonLabel(const char* text, int32_t font, int32_t centreX, int32_t boxY, int32_t boxHeight,
                      int16_t colour, int16_t outline1, int16_t outline2, uint16_t style);
