// Scrolling lists of rows in a frame: the text list (type 13), which keeps and draws its strings,
// and the owner-drawn list (type 14), which keeps a row count and lets the window's paint callback
// draw each row. An attached slider is their scroll bar. A press selects a row (event 7), a double
// click on the selected row posts event 9 and a right press event 21; lists take no keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/control_base.h"

class xcSlider;

#pragma pack(push, 1)
struct xcTextListRec {
    int32_t nId, x, y, nWidth, nHeight, nVisible, nScrollBar, nRowsPerPage, nRowHeight, nFont;
    int32_t nBackground, nSelection, nText, nSelectedText, nFrame;
};
struct xcOwnerListRec {
    int32_t nId, x, y, nWidth, nHeight, nVisible, nScrollBar, nRowsPerPage, nRowHeight;
    int32_t nBackground, nSelection, nFrame;
};
#pragma pack(pop)
static_assert(sizeof(xcTextListRec) == 60 && offsetof(xcTextListRec, nScrollBar) == 24 &&
              offsetof(xcTextListRec, nFont) == 36 && offsetof(xcTextListRec, nFrame) == 56);
static_assert(sizeof(xcOwnerListRec) == 48 && offsetof(xcOwnerListRec, nBackground) == 36 &&
              offsetof(xcOwnerListRec, nFrame) == 44);

class xcListBox : public xcControl {
public:
    static constexpr int16_t kMaxItems = 1000;

    int32_t nScrollBarId = 0;
    xcSlider* pSlider = nullptr; // not owned; set by xAttachScrollBars
    int16_t nRowsPerPage = 0;
    uint16_t nBackground = 0, nSelectionColour = 0, nFrame = 0;
    int16_t nRowHeight = 1;
    uint32_t bFullRedraw = 1, bSelectionRedraw = 1;
    int16_t nTop = 0, nLast = 0, nSelected = -1, nVisibleRows = 0, nCount = 0, nDrawnSelection = -1;
    uint16_t bOwnerDrawn = 0;

    void xDraw() override;
    virtual void xClear();

    void xSelect(int32_t row);
    void xScrollTo(int32_t top);
    void xEnsureVisible(int32_t row);
    // Whether a row is among the rows on show.
    bool xIsShown(int32_t row) const { return row >= nTop && row - nTop < nVisibleRows; }

protected:
    // Reads the fields the two records share (the first 36 bytes).
    void xLoadCommon(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t visible,
                     int32_t scrollBar, int32_t rowsPerPage, int32_t rowHeight);
    // One more row; the attached slider is brought in line when `sync`.
    void xAppendRow();
    void xSyncSlider();
    // The row's content (the background under it is drawn already).
    virtual void xDrawRow(int32_t row, int32_t rowY, bool selected) = 0;

private:
    void xFillRow(int32_t row, bool selected);
};

class xcTextList : public xcListBox {
public:
    // Longer strings would buy nothing: rows show a few dozen characters.
    static constexpr uint16_t kMaxItemLength = 255;

    int32_t nFont = 0;
    uint16_t nTextColour = 0, nSelectedTextColour = 0;
    uint16_t nMaxLength = 32;

    xcTextList() { bOwnerDrawn = 0; }
    bool xLoad(xcFile& file) override;
    void xClear() override;

    // Appended (cut to the maximum length) while fewer than 1000 items are held; a null text adds
    // nothing. The slider is brought in line either way.
    void xAddItem(const char* text);
    // The row's string, cut to the buffer; "" for a row the list does not hold.
    void xGetItem(int32_t row, char* buffer, size_t size) const;
    // A different length (at most kMaxItemLength) empties the list.
    void xSetMaxLength(int32_t length);

protected:
    void xDrawRow(int32_t row, int32_t rowY, bool selected) override;

private:
    std::vector<std::string> items;
};

class xcOwnerList : public xcListBox {
public:
    xcOwnerList() { bOwnerDrawn = 1; }
    bool xLoad(xcFile& file) override;
    // One row (unless onlySync); then the slider is brought in line.
    void xAddItem(bool onlySync);
    void xAddItems(int32_t count);

protected:
    void xDrawRow(int32_t row, int32_t rowY, bool selected) override;
};

// Links every list of the top window with the slider its record names, and disables the slider.
void xAttachScrollBars();
// The first list of the top window whose rect holds the window point.
xcListBox* xListAt(int32_t x, int32_t y);
// The press handler the view offers presses to (view coordinates); true when used.
bool xOnListPress(int32_t x, int32_t y, bool doubleClick, bool right);
