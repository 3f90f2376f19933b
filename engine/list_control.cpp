/*
 * Keeps the rows, scroll position and selection of a list, paints them and turns presses into
 * events. The base class holds the state both kinds share: nTop, nVisibleRows and nLast describe
 * the rows on show and are kept in step by xScrollTo and xAppendRow, while the redraw flags tell
 * xDraw how much to paint. The derived lists load their records and draw single rows.
 * xAttachScrollBars has to run once the window's controls exist, so that list and slider point at
 * each other; while pSlider is null the slider steps are skipped.
 */
#include "engine/list_control.h"

#include <algorithm>

#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/slider.h"
#include "engine/window_template.h"

namespace {

bool isList(const xcControl* c) {
    return c->nType == static_cast<int32_t>(xk_CTL_TEXTLIST) ||
           c->nType == static_cast<int32_t>(xk_CTL_OWNERLIST);
}

} // namespace

void xcListBox::xLoadCommon(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t visible,
                            int32_t scrollBar, int32_t rowsPerPage, int32_t rowHeight) {
    nId = id;
    xSetControlRect(*this, x, y, w, h);
    bVisible = visible != 0;
    nScrollBarId = scrollBar;
    nRowsPerPage = static_cast<int16_t>(std::clamp<int32_t>(rowsPerPage, 0, kMaxItems));
    // A row is at least a pixel high: the press divides by it.
    nRowHeight = static_cast<int16_t>(std::clamp<int32_t>(rowHeight, 1, INT16_MAX));
}

// The slider is not touched here; it follows at the next xSyncSlider, which xAddItem of either
// list calls.
void xcListBox::xClear() {
    nSelected = nDrawnSelection = -1;
    nTop = nLast = nVisibleRows = nCount = 0; // a scrolled list starts again at its first row
    bFullRedraw = bSelectionRedraw = bDirty = 1;
}

void xcListBox::xSelect(int32_t row) {
    // -1 stands for no selection, and anything lower is raised to it.
    nSelected = static_cast<int16_t>(std::clamp<int32_t>(row, -1, INT16_MAX));
    if (row >= nTop && row <= nLast) bSelectionRedraw = bDirty = 1;
}

void xcListBox::xScrollTo(int32_t top) {
    // With 30 rows and 10 to a page, a top of 25 becomes 20 and nLast 29. Applying the 0 last
    // keeps a list shorter than its page at its first row.
    top = std::max(std::min<int32_t>(top, nCount - nRowsPerPage), 0);
    if (top == nTop) return;
    nTop = static_cast<int16_t>(top);
    nLast = static_cast<int16_t>(std::min(nTop + nRowsPerPage - 1, nCount - 1));
    nVisibleRows = static_cast<int16_t>(nLast - nTop + 1);
    bFullRedraw = bSelectionRedraw = bDirty = 1;
    if (pSlider) pSlider->xSetPosQuiet(nTop);
}

void xcListBox::xEnsureVisible(int32_t row) {
    // Brings a row from outside the page to about its middle: with 10 rows to a page, row 15 asks
    // for row 10 as the top, which xScrollTo then limits to the ends of the list.
    if (row < nTop || row > nLast) xScrollTo(row - nRowsPerPage / 2);
}

void xcListBox::xAppendRow() {
    ++nCount;
    // The top stays within the rows there are, so every row on show exists.
    nTop = static_cast<int16_t>(std::clamp<int32_t>(nTop, 0, std::max(nCount - nRowsPerPage, 0)));
    // With 10 rows to a page and nTop 0, the third row gives 3 rows on show and nLast 2; from the
    // tenth on they stay at 10 and 9.
    nVisibleRows = static_cast<int16_t>(std::min<int32_t>(nRowsPerPage, nCount - nTop));
    // The last row on show follows the rows on show (not one past them).
    nLast = static_cast<int16_t>(nTop + nVisibleRows - 1);
    bFullRedraw = bSelectionRedraw = bDirty = 1;
}

void xcListBox::xSyncSlider() {
    if (!pSlider) return;
    // With 30 rows and 10 to a page the range is 0 to 20, the values nTop can take. When all rows
    // fit, the upper end is 0 or less and the slider is disabled.
    pSlider->xSetRange(0, nCount - nRowsPerPage, nRowsPerPage - 1);
    if (nCount > nRowsPerPage)
        pSlider->xEnable();
    else
        pSlider->xDisable();
    pSlider->xSetPosQuiet(nTop);
    pSlider->xDraw();
}

void xcListBox::xFillRow(int32_t row, bool selected) {
    const int32_t rowY = y1 + 1 + (row - nTop) * nRowHeight;
    xFill(x1 + 1, rowY, nWidth - 2, nRowHeight,
          static_cast<int16_t>(selected ? nSelectionColour : nBackground));
}

void xcListBox::xDraw() {
    // A hidden list gives up bDirty but keeps the other two flags, so what they ask for is still
    // painted once it is shown and drawn.
    bDirty = 0;
    if (!bVisible) return;
    auto rowY = [this](int32_t row) { return y1 + 1 + (row - nTop) * nRowHeight; };
    // When only the selection moved, the row highlighted on screen, kept in nDrawnSelection, is
    // repainted plain and the new one highlighted; a row not on show is skipped. Any other call,
    // even with no flag set, repaints the whole list.
    if (bSelectionRedraw && !bFullRedraw) {
        if (xIsShown(nDrawnSelection)) {
            xFillRow(nDrawnSelection, false);
            xDrawRow(nDrawnSelection, rowY(nDrawnSelection), false);
        }
        if (xIsShown(nSelected)) {
            xFillRow(nSelected, true);
            xDrawRow(nSelected, rowY(nSelected), true);
        }
    } else {
        xRect(x1, y1, nWidth, nHeight, static_cast<int16_t>(nFrame));
        xFill(x1 + 1, y1 + 1, nWidth - 2, nHeight - 2, static_cast<int16_t>(nBackground));
        if (nTop >= 0 && nCount > 0) {
            for (int32_t i = 0; i < nVisibleRows; ++i) {
                const int32_t row = nTop + i;
                const bool selected = row == nSelected;
                // The fill above already gave the other rows their background.
                if (selected) xFillRow(row, true);
                xDrawRow(row, rowY(row), selected);
            }
        }
    }
    nDrawnSelection = nSelected;
    bFullRedraw = bSelectionRedraw = 0;
}

bool xcTextList::xLoad(xcFile& file) {
    xcTextListRec r{};
    nType = xk_CTL_TEXTLIST;
    if (!xReadControlRecord(file, r)) return false;
    xLoadCommon(r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible, r.nScrollBar, r.nRowsPerPage, r.nRowHeight);
    nFont = r.nFont;
    nBackground = static_cast<uint16_t>(r.nBackground);
    nSelectionColour = static_cast<uint16_t>(r.nSelection);
    nTextColour = static_cast<uint16_t>(r.nText);
    nSelectedTextColour = static_cast<uint16_t>(r.nSelectedText);
    nFrame = static_cast<uint16_t>(r.nFrame);
    return xApplyControlLayout(*this);
}

void xcTextList::xClear() {
    // Strings and row count have to be emptied together, because xDrawRow indexes items by row
    // without a check.
    items.clear();
    xcListBox::xClear();
}

void xcTextList::xAddItem(const char* text) {
    if (text && nCount < kMaxItems) {
        std::string s(text);
        if (s.size() > nMaxLength) s.resize(nMaxLength);
        items.push_back(std::move(s));
        xAppendRow();
    }
    xSyncSlider();
}

void xcTextList::xGetItem(int32_t row, char* buffer, size_t size) const {
    if (row >= 0 && static_cast<size_t>(row) < items.size())
        xCopyText(buffer, size, items[static_cast<size_t>(row)].c_str(),
                  items[static_cast<size_t>(row)].size());
    else
        xCopyText(buffer, size, "", 0);
}

void xcTextList::xSetMaxLength(int32_t length) {
    // Clamped before the comparison: when the length is already 255, asking for 300 changes
    // nothing and keeps the items.
    const auto bounded = static_cast<uint16_t>(std::clamp<int32_t>(length, 0, kMaxItemLength));
    if (bounded == nMaxLength) return;
    nMaxLength = bounded;
    xClear();
}

void xcTextList::xDrawRow(int32_t row, int32_t rowY, bool selected) {
    gFontManager.xSetStyle(nFont, static_cast<int16_t>(selected ? nSelectedTextColour : nTextColour), 0, 0,
                           xk_STYLE_PLAIN);
    gFontManager.xDrawLeft(x1 + 6, rowY + 1, items[static_cast<size_t>(row)].c_str());
}

bool xcOwnerList::xLoad(xcFile& file) {
    xcOwnerListRec r{};
    nType = xk_CTL_OWNERLIST;
    if (!xReadControlRecord(file, r)) return false;
    xLoadCommon(r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible, r.nScrollBar, r.nRowsPerPage, r.nRowHeight);
    nBackground = static_cast<uint16_t>(r.nBackground);
    nSelectionColour = static_cast<uint16_t>(r.nSelection);
    nFrame = static_cast<uint16_t>(r.nFrame);
    return xApplyControlLayout(*this);
}

void xcOwnerList::xAddItem(bool onlySync) {
    if (!onlySync && nCount < kMaxItems) xAppendRow();
    xSyncSlider();
}

void xcOwnerList::xAddItems(int32_t count) {
    if (count < 1) return;
    // All rows but the last are added here and the last by xAddItem, so the slider is brought in
    // line once for the whole batch. In a full list no row is added, but the slider is still
    // updated.
    for (int32_t i = 1; i < count && nCount < kMaxItems; ++i) xAppendRow();
    xAddItem(false);
}

// The selection state is not passed on: xDraw has already filled the row's background in the
// matching colour.
void xcOwnerList::xDrawRow(int32_t row, int32_t rowY, bool) {
    gDialogStack.xPaint(nId, x1 + 6, rowY, row);
}

void xAttachScrollBars() {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return;
    top->xForEach([](xcControl* c) {
        if (!isList(c)) return;
        auto* list = static_cast<xcListBox*>(c);
        if (!list->nScrollBarId) return;
        // Only a slider can be a scroll bar, whatever the record names.
        xcControl* bar = gDialogStack.xFindControl(list->nScrollBarId);
        if (!bar || (bar->nType != static_cast<int32_t>(xk_CTL_HSLIDER) &&
                     bar->nType != static_cast<int32_t>(xk_CTL_VSLIDER)))
            return;
        auto* slider = static_cast<xcSlider*>(bar);
        list->pSlider = slider;
        slider->pList = list;
        // Stays disabled until xSyncSlider finds more rows than fit on a page.
        slider->xDisable();
    });
}

xcListBox* xListAt(int32_t x, int32_t y) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return nullptr;
    return static_cast<xcListBox*>(
        top->xFindIf([=](xcControl* c) { return isList(c) && c->bVisible && c->xContains(x, y); }));
}

bool xOnListPress(int32_t x, int32_t y, bool doubleClick, bool right) {
    // xToLocal overwrites x and y, and the events carry both pairs.
    const int32_t sx = x, sy = y;
    gDialogStack.xToLocal(&x, &y);
    xcListBox* list = xListAt(x, y);
    if (!list) return false;
    // With the top edge at 100 and rows 16 high, y 133 gives 32 / 16 = 2, the third row on show.
    const int32_t r = (y - list->xTop() - 1) / list->nRowHeight;
    if (r >= list->nVisibleRows) return true; // below the last row
    const int32_t row = list->nTop + r;
    auto post = [&](int16_t type) {
        xcEvent ev;
        ev.xSet(type, list->nId, row, sx, sy, x, y);
        ev.xPost();
    };
    // Taken before xSelect changes the selection. A plain click on the selected row is used up
    // without an event, and a double click on another row only selects it, as a single click
    // would. A right press posts its event for whichever row it hits and leaves the selection
    // alone.
    const bool onSelected = row == list->nSelected;
    if (!right && !doubleClick && onSelected) return true;
    if (!right && doubleClick && onSelected) {
        post(xk_EV_LISTDBLCLICK);
        return true;
    }
    if (right) {
        post(xk_EV_LISTRCLICK);
        return true;
    }
    list->xSelect(row);
    list->xDraw();
    post(xk_EV_LISTSELECT);
    return true;
}
