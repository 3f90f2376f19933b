/*
 * Loads labels, fits their rects to the measured text and draws them around an anchor point. Both
 * kinds share xLoadRecord, xFitRect and xDrawText. A fixed label is measured once at load, while a
 * dynamic one is measured at each draw of a text, because its text changes. The setters draw
 * nothing; they mark the label dirty, and xDraw clears the mark.
 */
#include "engine/label.h"

#include <cstdlib>
#include <cstring>

#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/font.h"
#include "engine/layout_override.h"
#include "engine/window_template.h"

bool xcLabel::xLoadRecord(xcFile& file, uint32_t size, xcLabelRec& rec) {
    if (!xReadControlRecord(file, &rec, size)) return false;
    nId = rec.nId;
    nAnchorX = rec.x;
    nAnchorY = rec.y;
    bVisible = rec.nVisible != 0;
    nTextColour = static_cast<uint16_t>(rec.nTextColour);
    nOutline1 = static_cast<uint16_t>(rec.nOutline1);
    nOutline2 = static_cast<uint16_t>(rec.nOutline2);
    nAlign = static_cast<uint16_t>(rec.nAlign);
    nStyle = xStyleFromCode(rec.nStyleCode);
    // False here means that the layout table hides the label, so callers cannot tell it from an
    // unreadable record.
    return xApplyLayoutPos(nId, &nAnchorX, &nAnchorY);
}

bool xcLabel::xLoad(xcFile& file) {
    xcLabelRec rec{};
    nType = xk_CTL_LABEL;
    if (!xLoadRecord(file, sizeof rec, rec)) return false;
    nFont = rec.nFont;
    xCopyText(szText, rec.szText);
    // Needs the font, text, anchor and alignment, so it comes after all of them are set.
    xFitRect();
    return true;
}

void xcLabel::xFitRect() {
    const int32_t w = gFontManager.xTextWidth(szText, nFont);
    const int32_t h = gFontManager.xTextHeight(szText, nFont);
    // The rect has a pixel of room above and below for the outlines. With the anchor at 100, 50
    // and a text of 40 by 12, y runs from 49 to 62; x runs from 99 to 140 when left aligned and
    // from 79 to 121 when centred.
    y1 = nAnchorY - 1;
    y2 = nAnchorY + h;
    if (nAlign == xk_ALIGN_RIGHT) {
        x1 = nAnchorX - w;
        x2 = nAnchorX - 1;
    } else if (nAlign == xk_ALIGN_CENTRE) {
        x1 = nAnchorX - w / 2 - 1;
        x2 = nAnchorX + w / 2 + 1;
    } else {
        x1 = nAnchorX - 1;
        x2 = nAnchorX + w;
    }
    // Both corners belong to the rect, hence the 1: 99 to 140 is 42 wide.
    nWidth = std::abs(x2 - x1) + 1;
    nHeight = std::abs(y2 - y1) + 1;
}

void xcLabel::xDrawText() const {
    gFontManager.xSetStyle(nFont, static_cast<int16_t>(nTextColour), static_cast<int16_t>(nOutline1),
                           static_cast<int16_t>(nOutline2), nStyle);
    if (nAlign == xk_ALIGN_RIGHT)
        gFontManager.xDrawRight(nAnchorX, nAnchorY, szText);
    else if (nAlign == xk_ALIGN_CENTRE)
        gFontManager.xDrawCentred(nAnchorX, nAnchorY, szText);
    else
        gFontManager.xDrawLeft(nAnchorX, nAnchorY, szText);
}

void xcLabel::xDraw() {
    // A hidden label returns before the dirty mark is cleared, so a change made meanwhile stays
    // marked.
    if (!bVisible) return;
    xDrawText();
    bDirty = 0;
}

void xcLabel::xSetText(const char* text) {
    if (xReplaceText(szText, text)) bDirty = 1;
}

void xcLabel::xSetColours(int16_t text, int16_t outline1, int16_t outline2) {
    // A negative outline counts as matching. The text colour has no such exception.
    auto same = [](int16_t given, uint16_t current) { return given < 0 || given == current; };
    if (text == nTextColour && same(outline1, nOutline1) && same(outline2, nOutline2)) return;
    nTextColour = static_cast<uint16_t>(text);
    if (outline1 >= 0) nOutline1 = static_cast<uint16_t>(outline1);
    if (outline2 >= 0) nOutline2 = static_cast<uint16_t>(outline2);
    bDirty = 1;
}

bool xcDynLabel::xLoad(xcFile& file) {
    xcLabelRec rec{};
    nType = xk_CTL_DYNLABEL;
    if (!xLoadRecord(file, kDynLabelRecSize, rec)) return false;
    // Only the low 16 bits count, taken as signed: 65535 becomes -1, which the font manager reads
    // as the current font.
    nFont = static_cast<int16_t>(rec.nFont & 0xFFFF);
    // An empty rect, so that the first draw has no old text to repaint.
    x1 = y1 = 0;
    x2 = y2 = -1;
    nWidth = nHeight = 0;
    return true;
}

void xcDynLabel::xDraw() {
    if (!bVisible) return;
    // Must come before xFitRect, which overwrites the old rect; otherwise the ends of a longer old
    // text would stay on the screen.
    if (nWidth >= 1 && nHeight >= 1) gDialogStack.xRepaintArea(x1, y1, nWidth, nHeight);
    if (szText[0]) {
        xFitRect();
        xDrawText();
    } else {
        x1 = y1 = 0;
        x2 = y2 = -1;
        nWidth = nHeight = 0;
    }
    bDirty = 0;
}
