/*
 * A text list with its slider, and an owner-drawn list, are opened from records and then driven
 * through presses, scrolling and calls by list id. The list and the slider keep each other in
 * step: rows set the slider's range, moving the slider moves the top row, and scrolling the list
 * moves the slider. Presses turn a y position into a row counted from the top row, and the results
 * come back through the event queue. Reading that queue empties it, so each rowEvents() call
 * covers what was posted since the last read.
 */
#include "engine/list_control.h"

#include "engine/slider.h"
#include "tests/engine/controls_fixture.h"

namespace {

// Text list 1 at (300, 10), 5 rows of 12 pixels, with slider 9 as its scroll bar.
class ListTest : public ControlsTest {
protected:
    static xcTextListRec textList(int32_t id, int32_t rowHeight = 12) {
        xcTextListRec r{};
        // The height is five rows of 12 pixels and one pixel above and below, 62, which is why row
        // 0 starts at y 11.
        r.nId = id, r.x = 300, r.y = 10, r.nWidth = 200, r.nHeight = 62, r.nVisible = 1;
        r.nScrollBar = 9, r.nRowsPerPage = 5, r.nRowHeight = rowHeight, r.nFont = kFont;
        // Each part has its own colour, so a single pixel tells background, selection and text
        // apart.
        r.nBackground = 22, r.nSelection = 23, r.nText = 24, r.nSelectedText = 25, r.nFrame = 26;
        return r;
    }
    void openWithBar(const xcTextListRec& rec) {
        xcSliderRec bar{};
        // Id 9 is the one the list names as nScrollBar; opening the window links the two.
        bar.nId = 9, bar.x = 500, bar.y = 10, bar.nWidth = 16, bar.nHeight = 62, bar.nVisible = 1,
        bar.nMax = 1;
        list.xAdd(xk_CTL_TEXTLIST, rec);
        list.xAdd(xk_CTL_VSLIDER, bar);
        openWindow();
    }
    static xcTextList* tl(int32_t id = 1) { return ctl<xcTextList>(id); }
    static void fill(int n) {
        for (int i = 0; i < n; ++i) xAddListItem(1, ("row " + std::to_string(i)).c_str());
    }
    // Events 7, 9 and 21 as "type row".
    static std::vector<std::string> rowEvents() {
        // Takes everything out of the queue and keeps the three row events.
        std::vector<std::string> out;
        while (xcEvent* ev = xGetNextEvent())
            if (ev->nType == xk_EV_LISTSELECT || ev->nType == xk_EV_LISTDBLCLICK ||
                ev->nType == xk_EV_LISTRCLICK)
                out.push_back(std::to_string(ev->nType) + " " + std::to_string(ev->b));
        return out;
    }
};

TEST_F(ListTest, PressesSelectDoubleClickAndRightClickRows) {
    openWithBar(textList(1));
    fill(3);
    // Row r spans y 11 + 12 r .. 22 + 12 r.
    xOnListPress(310, 25, false, false); // row 1
    xOnListPress(310, 25, false, false); // the selected row again: nothing
    xOnListPress(310, 25, true, false);  // double click on it
    xOnListPress(310, 15, true, false);  // a double click on another row selects it
    xOnListPress(310, 40, false, true);  // right press on row 2
    xOnListPress(310, 50, false, false); // below the last row: swallowed
    EXPECT_FALSE(xOnListPress(100, 50, false, false)) << "no list there";
    // The double click on row 0 appears as 7, not 9, because that row was not the selected one.
    EXPECT_EQ(rowEvents(), (std::vector<std::string>{"7 1", "9 1", "7 0", "21 2"}));
    EXPECT_EQ(xGetListSelection(1), 0) << "a right press leaves the selection";
    // Row 0 is selected: x 302 lies left of the text and shows the selection colour, x 306 lies in
    // the first letter.
    EXPECT_EQ(pixel(302, 12), 23) << "the selection drawn at once";
    EXPECT_EQ(pixel(306, 13), 25);
}

TEST_F(ListTest, TheSliderScrollsTheListAndFollowsItsLength) {
    openWithBar(textList(1));
    xcSlider* bar = ctl<xcSlider>(9);
    EXPECT_EQ(bar->pList, tl());
    EXPECT_FALSE(bar->bEnabled);
    fill(12);
    EXPECT_EQ(bar->nMin, 0);
    // With 12 rows and 5 in view, the top row can be 12 - 5 = 7 at most. The step of 4 is one row
    // less than a page.
    EXPECT_EQ(bar->nMax, 7);
    EXPECT_EQ(bar->nStep, 4);
    EXPECT_TRUE(bar->bEnabled);
    bar->xSetPos(3);
    EXPECT_EQ(tl()->nTop, 3);
    // Five rows from row 3 end at 3 + 5 - 1 = 7.
    EXPECT_EQ(tl()->nLast, 7);
    EXPECT_TRUE(rowEvents().empty());
    bool sliderEvent = false;
    while (xcEvent* ev = xGetNextEvent()) sliderEvent |= ev->nType == xk_EV_SLIDER;
    EXPECT_FALSE(sliderEvent) << "a list's slider posts no event 8";
    xOnListPress(310, 15, false, false);
    EXPECT_EQ(rowEvents(), (std::vector<std::string>{"7 3"})) << "the row under the press is top + r";
    // Row 11 becomes the last one in view, so the top is 11 - 4 = 7, and the slider has to follow.
    tl()->xEnsureVisible(11);
    EXPECT_EQ(tl()->nTop, 7);
    EXPECT_EQ(bar->nPos, 7);
    // A position before the first row is held at 0.
    tl()->xScrollTo(-3);
    EXPECT_EQ(tl()->nTop, 0);
    xClearList(1);
    fill(5);
    EXPECT_FALSE(bar->bEnabled) << "five rows fit";
}

TEST_F(ListTest, AListClearedWhileScrolledShowsAndPressesOnlyItsNewRows) {
    openWithBar(textList(1));
    fill(12);
    tl()->xScrollTo(7);
    xClearList(1);
    EXPECT_EQ(tl()->nTop, 0);
    fill(2);
    // Top, last and number of rows in view are compared together, since they have to agree with
    // one another.
    EXPECT_EQ((std::vector<int>{tl()->nTop, tl()->nLast, tl()->nVisibleRows}), (std::vector<int>{0, 1, 2}));
    tl()->xDraw();
    // y 40 is in row 2, which held text before the clear and now has to show the background.
    EXPECT_EQ(pixel(302, 40), 22) << "no third row drawn";
    xOnListPress(310, 25, false, false);
    xOnListPress(310, 40, false, false); // below the last row
    EXPECT_EQ(rowEvents(), (std::vector<std::string>{"7 1"}));

    // A list whose top is past its rows (its count dropped without a clear) is pulled back on append.
    tl()->nTop = 9;
    // Three rows now fit in one page, so the top goes back to 0 and not just to the last row.
    fill(1);
    EXPECT_EQ((std::vector<int>{tl()->nTop, tl()->nLast, tl()->nVisibleRows}), (std::vector<int>{0, 2, 3}));
}

TEST_F(ListTest, LimitsOnItemsLengthsAndTheTextBuffer) {
    openWithBar(textList(1));
    fill(1001);
    EXPECT_EQ(tl()->nCount, 1000) << "the 1001st item is ignored";
    tl()->xSetMaxLength(32);
    EXPECT_EQ(tl()->nCount, 1000) << "the same length keeps the items";
    // A new length throws the items away, and 16000 is held to the largest length allowed.
    tl()->xSetMaxLength(16000);
    EXPECT_EQ(tl()->nCount, 0);
    EXPECT_EQ(tl()->nMaxLength, xcTextList::kMaxItemLength);
    const std::string longText(200, 'x');
    xAddListItem(1, longText.c_str());
    EXPECT_EQ(std::string(xGetListItemText(1, 0)), std::string(79, 'x')) << "cut to the buffer";
    EXPECT_STREQ(xGetListItemText(1, 5), "");
    // Index -1 stands for the selected row, so it gives an empty text here and the item once row 0
    // is selected below.
    EXPECT_STREQ(xGetListItemText(1, -1), "") << "no selection";
    xSetListSelection(1, 0);
    EXPECT_EQ(std::string(xGetListItemText(1, -1)).size(), 79u);
    // An unknown list id gives an empty text and a selection of -1, not a null pointer.
    EXPECT_STREQ(xGetListItemText(77, 0), "");
    EXPECT_EQ(xGetListSelection(77), -1);
}

TEST_F(ListTest, RowHeightZeroNeitherDividesNorHangs) {
    openWithBar(textList(1, 0));
    fill(3);
    // A height of 0 is stored as 1, so y 12 is row (12 - 11) / 1 = 1.
    EXPECT_EQ(tl()->nRowHeight, 1);
    EXPECT_TRUE(xOnListPress(310, 12, false, false));
    EXPECT_EQ(rowEvents(), (std::vector<std::string>{"7 1"})) << "rows of one pixel";
}

TEST_F(ListTest, OwnerDrawnRowsAreAskedOfTheWindow) {
    xcOwnerListRec r{};
    r.nId = 2, r.x = 10, r.y = 10, r.nWidth = 100, r.nHeight = 50, r.nVisible = 1, r.nRowsPerPage = 4;
    r.nRowHeight = 12;
    list.xAdd(xk_CTL_OWNERLIST, r);
    openWindow();
    auto* o = ctl<xcOwnerList>(2);
    o->xAddItems(3);
    windowLog().clear();
    o->xDraw();
    // The page has room for four rows, but just the three that exist are asked for.
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"w0 paint 2", "w0 paint 2", "w0 paint 2"}));
    xClearList(2);
    EXPECT_EQ(o->nCount, 0);
}

} // namespace
