/*
 * Turns shape records into controls and draws them. Each xLoad stores its colours and passes the
 * corners to xLoadCorners, which sets type, id, geometry and visibility and applies the layout
 * override last, so the override works on finished values. The xDraw methods then use only these
 * stored fields and clear bDirty once they have painted.
 */
#include "engine/shape_controls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/control_load.h"
#include "engine/draw.h"
#include "engine/window_template.h"

bool xcShape::xLoadCorners(int32_t type, int32_t id, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                           int32_t visible, bool ordered) {
    // A damaged record's corners lie off any screen; their width would not even be a number.
    for (int32_t v : {ax, ay, bx, by})
        if (v < INT16_MIN || v > INT16_MAX) return false;
    nType = type;
    nId = id;
    // A line keeps its direction, because sorting x and y separately would turn a rising diagonal
    // into a falling one.
    if (ordered) {
        x1 = std::min(ax, bx), x2 = std::max(ax, bx);
        y1 = std::min(ay, by), y2 = std::max(ay, by);
    } else {
        x1 = ax, y1 = ay, x2 = bx, y2 = by;
    }
    // Both corners belong to the shape: x1 = 10 and x2 = 14 give a width of 5. An unordered line
    // may run leftwards, hence the abs.
    nWidth = std::abs(x2 - x1) + 1;
    nHeight = std::abs(y2 - y1) + 1;
    bVisible = visible != 0;
    return xApplyControlLayout(*this);
}

bool xcColourShape::xLoadColourShape(xcFile& file, int32_t type, bool ordered) {
    xcShapeRec r{};
    if (!xReadControlRecord(file, r)) return false;
    nColour = static_cast<uint16_t>(r.nColour);
    return xLoadCorners(type, r.nId, r.x1, r.y1, r.x2, r.y2, r.nVisible, ordered);
}

bool xcLine::xLoad(xcFile& file) {
    return xLoadColourShape(file, xk_CTL_LINE, false);
}

void xcLine::xDraw() {
    // A hidden shape returns with bDirty untouched, so a pending redraw is not lost.
    if (!bVisible) return;
    xLine(x1, y1, x2, y2, static_cast<int16_t>(nColour));
    bDirty = 0;
}

bool xcFilledRect::xLoad(xcFile& file) {
    return xLoadColourShape(file, xk_CTL_FILLEDRECT, true);
}

void xcFilledRect::xDraw() {
    if (!bVisible) return;
    xFill(x1, y1, nWidth, nHeight, static_cast<int16_t>(nColour));
    bDirty = 0;
}

bool xcOutlineRect::xLoad(xcFile& file) {
    return xLoadColourShape(file, xk_CTL_OUTLINERECT, true);
}

void xcOutlineRect::xDraw() {
    if (!bVisible) return;
    xRect(x1, y1, nWidth, nHeight, static_cast<int16_t>(nColour));
    bDirty = 0;
}

bool xcBevelFrame::xLoad(xcFile& file) {
    xcBevelFrameRec r{};
    if (!xReadControlRecord(file, r)) return false;
    nLight = static_cast<uint16_t>(r.nLight);
    nDark = static_cast<uint16_t>(r.nDark);
    return xLoadCorners(xk_CTL_BEVELFRAME, r.nId, r.x1, r.y1, r.x2, r.y2, r.nVisible, true);
}

void xcBevelFrame::xDraw() {
    if (!bVisible) return;
    xBevel(x1, y1, nWidth, nHeight, static_cast<int16_t>(nLight), static_cast<int16_t>(nDark));
    bDirty = 0;
}
