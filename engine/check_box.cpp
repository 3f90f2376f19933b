/*
 * Loads, draws and switches the two square-box controls. Both record kinds end up in xLoadFields,
 * the radio record after being reshaped and its group set aside. xDraw then serves both: it takes
 * the box from a bitmap or builds it from lines and fills, and leaves only the mark of a drawn box
 * to the virtual xDrawMark. Checking a radio button clears its group through gInput before the
 * shared setter stores the value.
 */
#include "engine/check_box.h"

#include <algorithm>
#include <iterator>

#include "engine/bitmap_list.h"
#include "engine/control_load.h"
#include "engine/control_records.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/window_template.h"

namespace {

constexpr int16_t kBlack = 10;

// The radio record is the check box record with the group inserted after the source point.
xcCheckBoxRec asCheckBox(const xcRadioButtonRec& r) {
    xcCheckBoxRec c{};
    c.nId = r.nId, c.x = r.x, c.y = r.y, c.nVisible = r.nVisible, c.nWidth = r.nWidth, c.nHeight = r.nHeight;
    // The copies below take their length from the source arrays, so a longer source would run past
    // the target.
    static_assert(sizeof c.szHelpTitle == sizeof r.szHelpTitle && sizeof c.szHelpText == sizeof r.szHelpText);
    std::copy(std::begin(r.szHelpTitle), std::end(r.szHelpTitle), c.szHelpTitle);
    std::copy(std::begin(r.szHelpText), std::end(r.szHelpText), c.szHelpText);
    c.nHotkey = r.nHotkey, c.nTransparent = r.nTransparent, c.nBitmap = r.nBitmap;
    c.nSourceX = r.nSourceX, c.nSourceY = r.nSourceY;
    c.nLight = r.nLight, c.nDark = r.nDark, c.nFill = r.nFill, c.nText = r.nText;
    c.nActiveText = r.nActiveText, c.nFont = r.nFont, c.n3D = r.n3D;
    std::copy(std::begin(r.szLabel), std::end(r.szLabel), c.szLabel);
    return c;
}

} // namespace

bool xcCheckBox::xLoadFields(const xcCheckBoxRec& r, uint32_t type) {
    xLoadActiveControl(*this, type, r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible, r.szHelpTitle,
                       r.szHelpText);
    // Only the low 16 bits are the key code the control keeps.
    nHotkey = static_cast<uint16_t>(r.nHotkey & 0xFFFF);
    bTransparent = r.nTransparent != 0;
    nBitmap = r.nBitmap;
    nSourceX = r.nSourceX;
    nSourceY = r.nSourceY;
    xLoadLook(r);
    b3D = r.n3D != 0;
    return xApplyControlLayout(*this);
}

bool xcCheckBox::xLoad(xcFile& file) {
    xcCheckBoxRec r{};
    // The && keeps a failed read from storing anything in the control.
    return xReadControlRecord(file, r) && xLoadFields(r, xk_CTL_CHECKBOX);
}

bool xcRadioButton::xLoad(xcFile& file) {
    xcRadioButtonRec r{};
    if (!xReadControlRecord(file, r)) return false;
    // asCheckBox drops the group, so it is taken from the record here.
    nGroup = static_cast<uint16_t>(r.nGroup);
    return xLoadFields(asCheckBox(r), xk_CTL_RADIO);
}

// The value is stored as given, not reduced to 0 or 1, so readers test for nonzero. The box is
// marked dirty even when the value is unchanged.
void xcCheckBox::xSetChecked(int32_t value) {
    bChecked = value;
    bDirty = 1;
}

void xcRadioButton::xSetChecked(int32_t value) {
    // The group is cleared first; in the other order this button would be deselected with the
    // rest. A zero value skips the step.
    if (value) gInput.xUncheckRadioGroup(nGroup);
    xcCheckBox::xSetChecked(value);
}

void xcCheckBox::xDrawMark(int32_t x, int32_t y, int32_t s) const {
    if (b3D) {
        xLine(x + 1, y + 1, x + s - 2, y + s - 2, kBlack);
        xLine(x + 1, y + s - 2, x + s - 2, y + 1, kBlack);
    } else {
        xLine(x, y, x + s - 1, y + s - 1, kBlack);
        xLine(x, y + s - 1, x + s - 1, y, kBlack);
    }
}

// Three nested squares make the raised mark: with s = 16 their sides are 8, 6 and 4, at offsets 4,
// 5 and 6. The innermost needs s above 12 to have any size.
void xcRadioButton::xDrawMark(int32_t x, int32_t y, int32_t s) const {
    if (b3D && nState != xk_STATE_DISABLED) {
        xRect(x + 4, y + 4, s - 8, s - 8, kBlack);
        xBevel(x + 5, y + 5, s - 10, s - 10, static_cast<int16_t>(nLight), static_cast<int16_t>(nDark));
        xFill(x + 6, y + 6, s - 12, s - 12, static_cast<int16_t>(nFill));
    } else {
        xFill(x + 4, y + 4, s - 8, s - 8, kBlack);
    }
}

void xcCheckBox::xDraw() {
    if (!xBeginActiveDraw(*this)) return;
    const int32_t x = x1, y = y1, s = nHeight;
    const auto light = static_cast<int16_t>(nLight), dark = static_cast<int16_t>(nDark);
    // Any state above 3, such as xk_STATE_UNSET, is drawn as normal.
    const uint16_t state = nState <= xk_STATE_HIGHLIGHT ? nState : uint16_t{xk_STATE_NORMAL};
    // While pressed the box shows the value the release will give.
    const bool marked = (bChecked != 0) != (state == xk_STATE_PRESSED);
    if (nBitmap) {
        if (xcBmap* bm = gBmapList.xFind(nBitmap)) {
            // The frame follows the stored value, not marked: pressed is frame 1 unchecked and 5
            // checked. With s = 16, frame 5 starts 80 rows below nSourceY.
            const int32_t frame = state + (bChecked ? 4 : 0);
            if (bTransparent)
                bm->xTransScr(nSourceX, frame * s + nSourceY, s, s, x, y);
            else
                bm->xBlitScr(nSourceX, frame * s + nSourceY, s, s, x, y);
        }
    } else {
        // Pressed and highlighted boxes both get the light colour.
        const int16_t inside = state == xk_STATE_NORMAL     ? static_cast<int16_t>(nFill)
                               : state == xk_STATE_DISABLED ? dark
                                                            : light;
        if (b3D) {
            xBevel(x, y, s, s, dark, light);
            xRect(x + 1, y + 1, s - 2, s - 2, kBlack);
            xFill(x + 2, y + 2, s - 4, s - 4, inside);
        } else {
            xRect(x, y, s, s, kBlack);
            xFill(x + 1, y + 1, s - 2, s - 2, inside);
        }
        if (marked) xDrawMark(x, y, s);
    }
    // A bitmap that is not found leaves out the box but still reaches the label.
    if (!nFont || !szLabel[0]) return;
    // Centres the text on the box: s = 20 and a text height of 9 give y + 6.
    const int32_t ty = s / 2 - gFontManager.xTextHeight(szLabel, nFont) / 2 + y;
    if (state == xk_STATE_DISABLED) {
        if (b3D)
            gFontManager.xSetStyle(nFont, static_cast<int16_t>(nTextColour), dark, dark, xk_STYLE_EMBOSSED);
        else
            gFontManager.xSetStyle(nFont, dark, 0, 0, xk_STYLE_PLAIN);
    } else {
        const auto colour = static_cast<int16_t>(state == xk_STATE_NORMAL ? nTextColour : nActiveTextColour);
        gFontManager.xSetStyle(nFont, colour, dark, light, b3D ? xk_STYLE_EMBOSSED : xk_STYLE_PLAIN);
    }
    // The draw call takes no font or colour, so the style must be set before it. The label starts
    // 8 pixels after the box.
    gFontManager.xDrawLeft(x + s + 8, ty, szLabel);
}
