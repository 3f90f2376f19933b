/*
 * Loads and draws three kinds of button: a bitmap alone, a bitmap with a label, and one drawn from
 * fills and bevels. Each xLoad reads a control record, copies its fields and finishes with
 * xApplyControlLayout, whose result it returns. Each xDraw goes on only if xBeginActiveDraw allows
 * it, then paints the body before the label so that the text lies on top. The button's nState
 * picks the bitmap row, the bevel and the label colours.
 */
#include "engine/buttons.h"

#include <cstring>

#include "engine/bitmap_list.h"
#include "engine/control_load.h"
#include "engine/control_records.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/window_template.h"

namespace {

constexpr int16_t kBlack = 10;

// Shared by the bitmap and label buttons, which differ in the type passed in. Only the low 16 bits
// of the hotkey are kept: 0x12345 becomes 0x2345.
bool loadBitmapButton(xcBitmapButton& b, uint32_t type, const xcBitmapButtonRec& r) {
    xLoadActiveControl(b, type, r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible, r.szHelpTitle,
                       r.szHelpText);
    b.bTransparent = r.nTransparent != 0;
    b.nBitmap = r.nBitmap;
    b.nSourceX = r.nSourceX;
    b.nSourceY = r.nSourceY;
    b.bDefault = r.nDefault != 0;
    b.nHotkey = static_cast<uint16_t>(r.nHotkey & 0xFFFF);
    return xApplyControlLayout(b);
}

} // namespace

// Draws nothing for font 0 or for a null or empty text. The style is set on the font itself, so it
// must be set before each draw.
void xDrawButtonLabel(const char* text, int32_t font, int32_t centreX, int32_t boxY, int32_t boxHeight,
                      int16_t colour, int16_t outline1, int16_t outline2, uint16_t style) {
    if (!font || !text || !*text) return;
    // The halves are rounded down separately: a box 30 high with text 11 high gives 15 - 5 = 10
    // pixels below boxY.
    const int32_t y = boxHeight / 2 - gFontManager.xTextHeight(text, font) / 2 + boxY;
    gFontManager.xSetStyle(font, colour, outline1, outline2, style);
    gFontManager.xDrawCentred(centreX, y, text);
}

void xcDrawnLook::xCopyLabel(const char (&label)[16]) {
    xCopyText(szLabel, label);
}

bool xcBitmapButton::xLoad(xcFile& file) {
    xcBitmapButtonRec r{};
    if (!xReadControlRecord(file, r)) return false;
    return loadBitmapButton(*this, xk_CTL_BITMAPBUTTON, r);
}

void xcBitmapButton::xDrawFrame() const {
    if (!nBitmap) return;
    xcBmap* bm = gBmapList.xFind(nBitmap);
    if (!bm) return;
    // The bitmap stacks one picture per state, nHeight apart. With a height of 20, state 2 and
    // nSourceY = 5 the row is 45. A default button in its normal state uses the fifth picture, at
    // 80, and there nSourceY is not added.
    const int32_t sy = nState == xk_STATE_NORMAL && bDefault ? 4 * nHeight : nState * nHeight + nSourceY;
    if (bTransparent)
        bm->xTransScr(nSourceX, sy, nWidth, nHeight, x1, y1);
    else
        bm->xBlitScr(nSourceX, sy, nWidth, nHeight, x1, y1);
}

void xcBitmapButton::xDraw() {
    if (xBeginActiveDraw(*this)) xDrawFrame();
}

bool xcLabelButton::xLoad(xcFile& file) {
    xcLabelButtonRec r{};
    if (!xReadControlRecord(file, r)) return false;
    nColourA = static_cast<uint16_t>(r.nColourA);
    nColourB = static_cast<uint16_t>(r.nColourB);
    nColourC = static_cast<uint16_t>(r.nColourC);
    nColourD = static_cast<uint16_t>(r.nColourD);
    nColourE = static_cast<uint16_t>(r.nColourE);
    nFont = r.nFont;
    bShadow = r.nShadow != 0;
    xCopyText(szLabel, r.szLabel);
    // The label's own fields are set first, because this call also applies the layout and ends the
    // load.
    return loadBitmapButton(*this, xk_CTL_LABELBUTTON, r.base);
}

void xcLabelButton::xDraw() {
    if (!xBeginActiveDraw(*this)) return;
    xDrawFrame();
    // The offset and the shadow style are read from gInput at each draw, so a change there shows
    // at the next one.
    const int32_t boxY = y1 + gInput.nLabelTextOffset;
    const auto style = bShadow ? static_cast<uint16_t>(gInput.nLabelTextStyle) : uint16_t{xk_STYLE_PLAIN};
    const auto b = static_cast<int16_t>(nColourB), a = static_cast<int16_t>(nColourA);
    const int32_t cx = x1 + nWidth / 2;
    switch (nState) {
    case xk_STATE_PRESSED:
        // One pixel lower, so the label moves with the press.
        xDrawButtonLabel(szLabel, nFont, cx, boxY + 1, nHeight, static_cast<int16_t>(nColourE), b, a, style);
        break;
    case xk_STATE_DISABLED:
        // Disabled, the text takes the colour of its first outline and loses any shadow.
        xDrawButtonLabel(szLabel, nFont, cx, boxY, nHeight, b, b, a, xk_STYLE_PLAIN);
        break;
    case xk_STATE_HIGHLIGHT:
        xDrawButtonLabel(szLabel, nFont, cx, boxY, nHeight, static_cast<int16_t>(nColourE), b, a, style);
        break;
    default:
        xDrawButtonLabel(szLabel, nFont, cx, boxY, nHeight, static_cast<int16_t>(nColourD), b, a, style);
        break;
    }
}

void xcLabelButton::xSetLabel(const char* text) {
    // Marked for redrawing only when xReplaceText returns true.
    if (xReplaceText(szLabel, text)) bDirty = 1;
}

bool xcTextButton::xLoad(xcFile& file) {
    xcTextButtonRec r{};
    if (!xReadControlRecord(file, r)) return false;
    xLoadActiveControl(*this, xk_CTL_TEXTBUTTON, r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible,
                       r.szHelpTitle, r.szHelpText);
    bDefault = r.nDefault != 0;
    nHotkey = static_cast<uint16_t>(r.nHotkey & 0xFFFF);
    xLoadLook(r);
    bShadow = r.nShadow != 0;
    return xApplyControlLayout(*this);
}

void xcTextButton::xDraw() {
    if (!xBeginActiveDraw(*this)) return;
    const int32_t x = x1, y = y1, w = nWidth, h = nHeight;
    const auto light = static_cast<int16_t>(nLight), dark = static_cast<int16_t>(nDark);
    // Leaves a border two pixels wide: a 100 x 30 button is filled over 96 x 26. The two rings
    // drawn next fill that border.
    xFill(x + 2, y + 2, w - 4, h - 4, static_cast<int16_t>(nFill));
    // The black outer ring marks the default button. A disabled one goes without, since its outer
    // ring is drawn dark.
    if (bDefault && nState != xk_STATE_DISABLED) xRect(x, y, w, h, kBlack);
    if (nState == xk_STATE_DISABLED) {
        xRect(x + 1, y + 1, w - 2, h - 2, dark);
        xRect(x, y, w, h, dark);
    } else {
        // Pressed, the button looks sunk.
        const bool sunk = nState == xk_STATE_PRESSED;
        // Swapping the light and dark edges is what turns a raised button into a sunk one.
        const int16_t top = sunk ? dark : light, bottom = sunk ? light : dark;
        xBevel(x + 1, y + 1, w - 2, h - 2, top, bottom);
        // Skipped for a default button, as it would paint over the black ring.
        if (!bDefault) xBevel(x, y, w, h, top, bottom);
    }
    const uint16_t style = bShadow ? uint16_t{xk_STYLE_EMBOSSED} : uint16_t{xk_STYLE_PLAIN};
    const int32_t cx = x + w / 2;
    switch (nState) {
    case xk_STATE_PRESSED:
        xDrawButtonLabel(szLabel, nFont, cx, y + 1, h, static_cast<int16_t>(nActiveTextColour), dark, light,
                         style);
        break;
    case xk_STATE_DISABLED:
        // Text and both outlines share the dark colour, so the label looks flat and greyed.
        xDrawButtonLabel(szLabel, nFont, cx, y, h, dark, dark, dark, xk_STYLE_PLAIN);
        break;
    case xk_STATE_HIGHLIGHT:
        xDrawButtonLabel(szLabel, nFont, cx, y, h, static_cast<int16_t>(nActiveTextColour), dark, light,
                         style);
        break;
    default:
        xDrawButtonLabel(szLabel, nFont, cx, y, h, static_cast<int16_t>(nTextColour), dark, light, style);
        break;
    }
}
