/*
 * Loads, draws and edits a one-line text field. Accepted keys change szText, redraw the whole
 * field and then post a change event, while setting the text from code only redraws. Drawing,
 * caret placement and the width test all measure the text as shown, so a masked field is laid out
 * by its asterisks. Focus is held both in bFocused and in gInput, and the two are changed
 * together.
 */
#include "engine/edit_field.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/control_load.h"
#include "engine/control_records.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/window_template.h"

namespace {
constexpr int32_t kBackspace = 8, kTab = 9, kEscape = 27;
} // namespace

bool xcEditField::xLoad(xcFile& file) {
    xcEditFieldRec r{};
    nType = xk_CTL_EDITFIELD;
    if (!xReadControlRecord(file, r)) return false;
    xLoadActiveControl(*this, xk_CTL_EDITFIELD, r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible,
                       r.szHelpTitle, r.szHelpText);
    nTabOrder = static_cast<uint16_t>(r.nTabOrder);
    b3D = r.n3D != 0;
    nLight = static_cast<uint16_t>(r.nLight);
    nDark = static_cast<uint16_t>(r.nDark);
    nFill = static_cast<uint16_t>(r.nFill);
    nFrame = static_cast<uint16_t>(r.nFrame);
    nTextColour = static_cast<uint16_t>(r.nText);
    nCaretA = static_cast<uint16_t>(r.nCaretA);
    nCaretB = static_cast<uint16_t>(r.nCaretB);
    nFont = r.nFont;
    // At most 63 characters leaves room in szText for the terminator.
    nMaxLength = static_cast<uint16_t>(std::clamp<int32_t>(r.nMaxLength, 0, kMaxText));
    bNumeric = (r.nNumeric & xk_EDIT_NUMERIC) != 0;
    bMasked = (r.nNumeric & xk_EDIT_MASKED) != 0;
    nMinValue = r.nMin;
    nMaxValue = r.nMax;
    szText[0] = 0;
    bFocused = 0;
    return xApplyControlLayout(*this);
}

void xcEditField::xShownText(const char* text, char (&out)[64]) const {
    if (!bMasked) {
        xCopyString(out, text);
        return;
    }
    const size_t n = std::min(std::strlen(text), sizeof out - 1);
    std::memset(out, '*', n);
    out[n] = 0;
}

void xcEditField::xDraw() {
    if (!xBeginActiveDraw(*this)) return;
    // The dark colour is passed as the light one, so it lands on the top and left and the field
    // looks sunken.
    if (b3D)
        xBevel(x1, y1, nWidth, nHeight, static_cast<int16_t>(nDark), static_cast<int16_t>(nLight));
    else
        xRect(x1, y1, nWidth, nHeight, static_cast<int16_t>(nFrame));
    xRect(x1 + 1, y1 + 1, nWidth - 2, nHeight - 2, static_cast<int16_t>(nFrame));
    xFill(x1 + 2, y1 + 2, nWidth - 4, nHeight - 4, static_cast<int16_t>(nFill));
    xDrawText();
    xDrawCaret(false);
}

void xcEditField::xDrawText() {
    char shown[64];
    xShownText(szText, shown);
    gFontManager.xSetStyle(nFont, static_cast<int16_t>(nTextColour), 0, 0, xk_STYLE_PLAIN);
    gFontManager.xDrawLeft(x1 + 3, y1 + 3, shown);
}

// The colour of the current phase is drawn first and the phase flipped afterwards, so the next
// call paints the other colour. A full redraw passes false and leaves the blink rhythm alone.
void xcEditField::xDrawCaret(bool toggle) {
    if (!bFocused) return;
    char shown[64];
    xShownText(szText, shown);
    const int32_t w = gFontManager.xTextWidth(shown, nFont);
    int32_t h = nHeight - 6;
    // Low fields would give a zero or negative height, which fills nothing: a height of 5 gives
    // -1, drawn as 1.
    if (h < 2) h = 1;
    xFill(x1 + w + 6, y1 + 3, 6, h, static_cast<int16_t>(nCaretPhase ? nCaretB : nCaretA));
    if (toggle) nCaretPhase ^= 1;
}

// The text is limited by length only; xFits is not asked, so it may be wider than typing would
// allow.
void xcEditField::xSetText(const char* text) {
    xCopyText(szText, nMaxLength + 1u, text, text ? SIZE_MAX : 0);
    xDraw();
}

void xcEditField::xSetMaxLength(int32_t length) {
    nMaxLength = static_cast<uint16_t>(std::clamp<int32_t>(length, 0, kMaxText));
    if (std::strlen(szText) > nMaxLength) {
        szText[nMaxLength] = 0;
        xDraw();
    }
}

void xcEditField::xFocus() {
    if (bFocused) return;
    // The previous holder is released before this field marks and registers itself.
    gInput.xDropFocus();
    bFocused = 1;
    nCaretPhase = 0;
    gInput.xSetFocus(this);
    xDrawCaret(false);
}

void xcEditField::xUnfocus() {
    if (!bFocused) return;
    // Cleared before the redraw, so that xDrawCaret returns early and the fill wipes the old
    // caret.
    bFocused = 0;
    nCaretPhase = 0;
    if (gInput.pFocused == this) gInput.xClearFocus();
    xDraw();
}

// One pass finds both the next higher order and the lowest one for wrapping. With orders 1, 3 and
// 5, tabbing from 3 goes to 5 and from 5 to 1. The comparisons are strict, so among other fields
// sharing an order the first one visited wins.
void xcEditField::xTabNext() {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return;
    int fields = 0;
    xcEditField* next = nullptr;  // smallest order above this one's
    xcEditField* first = nullptr; // smallest order of all
    top->xForEach([&](xcControl* c) {
        if (c->nType != static_cast<int32_t>(xk_CTL_EDITFIELD)) return;
        auto* f = static_cast<xcEditField*>(c);
        if (f->nTabOrder > kLastTabOrder) return;
        ++fields;
        if (f == this) return;
        if (!first || f->nTabOrder < first->nTabOrder) first = f;
        if (f->nTabOrder > nTabOrder && (!next || f->nTabOrder < next->nTabOrder)) next = f;
    });
    if (fields < 2) return;
    if (xcEditField* target = next ? next : first) target->xFocus();
}

bool xcEditField::xFits(const char* text) const {
    if (std::strlen(text) > nMaxLength) return false;
    char shown[64];
    xShownText(text, shown);
    // The 15 pixels hold the margins and caret. In a field 100 wide, text of 85 puts the caret on
    // columns 91 to 96, just inside the fill, which ends at column 97.
    return gFontManager.xTextWidth(shown, nFont) <= nWidth - 15;
}

// True means the key was used. Tab and Escape count as used even if no focus moves, but Backspace
// on an empty text and a refused character return false and post nothing.
bool xcEditField::xOnKey(int32_t key) {
    if (key == kBackspace) {
        const size_t n = std::strlen(szText);
        if (!n) return false;
        szText[n - 1] = 0;
        xDraw();
        xPostChange();
        return true;
    }
    if (key == kTab) {
        xTabNext();
        return true;
    }
    if (key == kEscape) {
        xUnfocus();
        return true;
    }
    const bool takes = bNumeric ? key >= '0' && key <= '9' : key >= 32 && key <= 126;
    if (!takes) return false;
    char next[sizeof szText + 1];
    const size_t n = std::strlen(szText);
    // Checked before the copy is built: with at most 62 characters present, the new one and the
    // terminator end at byte 64, the size of szText.
    if (n >= kMaxText) return false;
    std::memcpy(next, szText, n);
    next[n] = static_cast<char>(key);
    next[n + 1] = 0;
    if (!xFits(next)) return false;
    std::memcpy(szText, next, n + 2);
    xDraw();
    xPostChange();
    return true;
}

int32_t xcEditField::xGetNumber() const {
    // Saturates instead of overflowing: the text may hold 63 digits.
    long long v = std::strtoll(szText, nullptr, 10);
    v = std::clamp<long long>(v, INT32_MIN, INT32_MAX);
    // The bounds apply to the reported number, not to the text. With bounds 5 to 20, an empty text
    // or "3" reports 5 and "50" reports 20.
    if (v < nMinValue) v = nMinValue;
    if (v > nMaxValue) v = nMaxValue;
    return static_cast<int32_t>(v);
}

void xcEditField::xPostChange() const {
    xcEvent ev;
    ev.xSet(xk_EV_EDITCHANGED, nId, bNumeric ? xGetNumber() : 0, -1, -1, -1, -1);
    // This points at the field's own buffer, so a receiver reads the text as it stands at
    // dispatch, and the field must still exist then.
    if (!bNumeric) ev.pData = szText;
    ev.xPost();
}
