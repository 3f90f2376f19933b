/*
 * Opens a main screen and dialogs on top of it, and checks the callbacks each window gets, the
 * screen area saved under each dialog, and the state left after closing or a failed open.
 * Callbacks and control drawing write to one shared log, so tests clear it just before the step
 * they examine. Pixel checks paint a known pattern first and compare the screen with a copy taken
 * before the step. The last test needs no window and checks the geometry of a single control.
 */
#include "engine/dialog_stack.h"

#include "tests/engine/window_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using Log = std::vector<std::string>;

class DialogStackTest : public WindowTest {
protected:
    // Main screen 1 (list 10, two buttons); dialogs 1-5 of 200 x 100 with lists 21-25.
    void SetUp() override {
        WindowTest::SetUp();
        mainTemplate(1, templateRec(10, 640, 480));
        xcControlListWriter mainList;
        mainList.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(1, 10, 10));
        mainList.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(2, 60, 10));
        writer.xAddControlList(10, mainList);
        for (int i = 1; i <= 5; ++i) {
            dialogTemplate(i, templateRec(20 + i, 200, 100));
            xcControlListWriter list;
            // Button 100 + i belongs to dialog i, so a log entry such as draw 101 names the dialog
            // it came from.
            list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(100 + i, 5, 5));
            writer.xAddControlList(20 + i, list);
        }
    }
    // Every screen pixel gets a colour of its own position, so a restore shows exactly.
    static void paintPattern() {
        // Colours run from 0 to 250: (1, 0) gets 7 and (0, 1) gets 13, so an area put back one
        // pixel off differs from the copy.
        auto& d = platform::display();
        for (int y = 0; y < d.height(); ++y)
            for (int x = 0; x < d.width(); ++x)
                d.pixels()[y * d.pitch() + x] = static_cast<uint8_t>((x * 7 + y * 13) % 251);
    }
    static std::vector<uint8_t> screenCopy() {
        auto& d = platform::display();
        return std::vector<uint8_t>(d.pixels(), d.pixels() + d.pitch() * d.height());
    }
};

// Notify 1 comes before the controls are drawn and 2 after the refresh. Opening a dialog first
// sends 5 to the window beneath; closing it sends 3 and 4 to the dialog and then 6 to the window
// beneath.
TEST_F(DialogStackTest, AWindowOpenedByTemplateIdCallsItsFiveCallbacksInOrder) {
    openContainer();
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 0u);
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(windowLog(), (Log{"w1 notify 1", "draw 1", "draw 2", "w1 refresh", "w1 notify 2"}));
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 10u);
    windowLog().clear();

    xcEvent ev;
    ev.xSet(xk_EV_KEY, 27, 0, -1, -1, -1, -1);
    ev.xPost();
    xDispatchEvent();
    gDialogStack.xRefresh();
    gDialogStack.xHover(5, 5, 0);
    gDialogStack.xNotify(7);
    gDialogStack.xPaint(9, 0, 0, 0);
    EXPECT_EQ(windowLog(), (Log{"w1 event 5 27", "w1 refresh", "w1 hover", "w1 notify 7", "w1 paint 9"}));
    windowLog().clear();

    ASSERT_EQ(openDialog<2>(1), 0);
    EXPECT_EQ(windowLog(), (Log{"w1 notify 5", "w2 notify 1", "draw 101", "w2 refresh", "w2 notify 2"}));
    windowLog().clear();
    gDialogStack.xCloseDialog();
    EXPECT_EQ(windowLog(), (Log{"w2 notify 3", "w2 notify 4", "w1 notify 6"}));
}

TEST_F(DialogStackTest, FourDialogsStackAndEachPutsBackTheScreenUnderIt) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    std::vector<std::vector<uint8_t>> before;
    // -1, -1 centres the dialog: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190. The other places
    // push the saved area against the top left corner, the right edge and the bottom edge.
    const int pos[4][2] = {{-1, -1}, {0, 0}, {436, 300}, {100, 375}};
    for (int level = 0; level < 4; ++level) {
        // The whole screen is painted anew at each level, over the dialogs already open, so all
        // four copies hold the same pattern and each close must bring it back complete.
        paintPattern();
        before.push_back(screenCopy());
        ASSERT_EQ(openDialog<2>(level + 1, pos[level][0], pos[level][1]), 0);
        EXPECT_EQ(gDialogStack.nCount, level + 1);
    }
    EXPECT_EQ(openDialog<2>(5), 39);
    EXPECT_EQ(gDialogStack.nCount, 4);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 24u);

    const auto& s = gDialogStack.aSave;
    EXPECT_EQ(gDialogStack.aDialogs[0].x, 220);
    EXPECT_EQ(gDialogStack.aDialogs[0].y, 190);
    // The save reaches 8 pixels past the dialog on each side: 200 + 16 by 100 + 16. At the right
    // and bottom it is cut, 640 - 428 = 212 and 480 - 367 = 113; for the dialog at 0, 0 the corner
    // stops at 0 and the size stays 216 x 116.
    EXPECT_EQ((std::vector<int>{s[0].x, s[0].y, s[0].w, s[0].h}), (std::vector<int>{212, 182, 216, 116}));
    EXPECT_EQ((std::vector<int>{s[1].x, s[1].y, s[1].w, s[1].h}), (std::vector<int>{0, 0, 216, 116}));
    EXPECT_EQ((std::vector<int>{s[2].x, s[2].y, s[2].w, s[2].h}), (std::vector<int>{428, 292, 212, 116}))
        << "up to the right edge";
    EXPECT_EQ((std::vector<int>{s[3].x, s[3].y, s[3].w, s[3].h}), (std::vector<int>{92, 367, 216, 113}))
        << "up to the bottom edge";
    EXPECT_EQ(pixel(150, 425), 10) << "the top dialog's background, colour 10 without a bitmap";

    for (int level = 3; level >= 0; --level) {
        gDialogStack.xCloseDialog();
        EXPECT_TRUE(screenCopy() == before[level]) << "screen under dialog " << level + 1;
    }
    EXPECT_EQ(gDialogStack.nOriginX, 0);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 10u);
    gDialogStack.xCloseDialog(); // none open: nothing
    EXPECT_EQ(gDialogStack.nCount, 0);
}

// The last argument asks for a save of the whole screen. At 640 x 480 it is granted; at a width of
// 800 the save falls back to the dialog and its margin, 216 wide, and centring gives (800 - 200) /
// 2 = 300.
TEST_F(DialogStackTest, TheWholeScreenIsSavedOnlyOnScreensUpToTheLimit) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    ASSERT_EQ(openDialog<2>(1, -1, -1, -1, true), 0);
    EXPECT_EQ(gDialogStack.aSave[0].w, 640);
    EXPECT_EQ(gDialogStack.aSave[0].h, 480);
    gDialogStack.xCloseAll();

    gScreenWidth = 800; // the screen stays 640 wide: only the sizes the stack computes with change
    ASSERT_EQ(openDialog<2>(1, -1, -1, -1, true), 0);
    EXPECT_EQ(gDialogStack.aSave[0].w, 216);
    EXPECT_EQ(gDialogStack.aDialogs[0].x, 300);
}

// The codes seen here are 38 for a missing control list, 37 for a missing dialog template, 39 for
// a full stack and 36 for a missing main template. The offset is armed again before each failing
// open because the failure before it has disarmed it.
TEST_F(DialogStackTest, AFailedOpenLeavesTheStackAsItWas) {
    dialogTemplate(6, templateRec(99, 100, 100)); // list 99 does not exist
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    paintPattern();
    auto before = screenCopy();
    windowLog().clear();
    xSetLayoutOffset(5, 5);
    EXPECT_EQ(openDialog<2>(6), 38);
    EXPECT_EQ(gDialogStack.nCount, 0);
    EXPECT_TRUE(screenCopy() == before);
    // The window beneath gets its 5 even though the load then fails, and the 6 follows so that the
    // two stay paired.
    EXPECT_EQ(windowLog(), (Log{"w1 notify 5", "w1 notify 6"}));
    EXPECT_FALSE(gLayoutOverride.bArmed) << "a failed load disarms the override";
    xSetLayoutOffset(5, 5);
    EXPECT_EQ(openDialog<2>(7), 37);
    EXPECT_FALSE(gLayoutOverride.bArmed) << "a missing dialog template disarms it too";
    for (int level = 1; level <= 4; ++level) ASSERT_EQ(openDialog<2>(level), 0);
    xSetLayoutOffset(5, 5);
    EXPECT_EQ(openDialog<2>(5), 39);
    EXPECT_FALSE(gLayoutOverride.bArmed) << "so does a full stack";
    gDialogStack.xCloseAll();
    xSetLayoutOffset(5, 5);
    EXPECT_EQ(openMain<1>(2), 36);
    EXPECT_FALSE(gLayoutOverride.bArmed) << "and a missing main-screen template";
    EXPECT_FALSE(gDialogStack.bMainOpen) << "a failed main-screen open leaves no window";
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(control(1)->x1, 10) << "the next window is not moved";
}

TEST_F(DialogStackTest, WithoutAMainScreenNoControlsAreReachable) {
    openContainer();
    ASSERT_EQ(openDialog<2>(1), 0);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 21u);
    // Dialog 1 is open and its list id is current, yet both lookups give null until there is a
    // main screen.
    EXPECT_EQ(gDialogStack.xGetControls(), nullptr);
    EXPECT_EQ(gDialogStack.xFindControl(101), nullptr);
}

TEST_F(DialogStackTest, InvalidateRedrawsTheControlsARectangleMeets) {
    xcControlListWriter list;
    list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(1, 0, 0, 20, 20));
    list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(2, 30, 0, 20, 20));
    list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(3, 2, 15, 20, 20));
    list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(4, 200, 200, 20, 20));
    writer.xAddControlList(11, list);
    mainTemplate(2, templateRec(11, 640, 480));
    openContainer();
    ASSERT_EQ(openMain<1>(2), 0);
    windowLog().clear();
    // The corners are 5, 5 and 40, 18. Button 3 covers x 2 to 21 and y 15 to 34, so it is met;
    // button 4 at 200, 200 is not.
    xcRect r{5, 5, 40, 18};
    gDialogStack.xInvalidate(&r);
    EXPECT_EQ(windowLog(), (Log{"draw 1", "draw 2", "draw 3"}));
    windowLog().clear();
    gDialogStack.xInvalidate(nullptr);
    EXPECT_EQ(windowLog().size(), 4u);
}

TEST_F(DialogStackTest, RepaintingACoveredLevelDrawsItAtItsOwnPlace) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    ASSERT_EQ(openDialog<2>(1, 50, 60), 0);
    ASSERT_EQ(openDialog<3>(2, 300, 200), 0);
    paintPattern();
    windowLog().clear();
    // Levels count from 1 at the lowest dialog. The repaint uses that dialog's place, and
    // afterwards the origin must be the top dialog's 300 again.
    gDialogStack.xRepaintLevel(1);
    EXPECT_EQ(windowLog(), (Log{"draw 101", "w2 notify 7"}));
    EXPECT_EQ(pixel(50, 60), 10);
    EXPECT_EQ(pixel(249, 159), 10);
    // Column 250 is the first one right of the dialog, 50 + 200; its pattern colour is (1750 +
    // 780) % 251 = 20.
    EXPECT_NE(pixel(250, 60), 10);
    EXPECT_EQ(gDialogStack.nCount, 2);
    EXPECT_EQ(gDialogStack.nOriginX, 300);
}

TEST_F(DialogStackTest, TheDropShadowDarkensTwoBandsThroughTheShadowTable) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    ASSERT_EQ(openDialog<2>(1, 100, 100), 0);
    paintPattern();
    auto before = screenCopy();
    gDialogStack.xDrawShadow();
    const uint8_t* shadow = gPalette.xShadowTable();
    auto at = [&](int x, int y) { return before[y * platform::display().pitch() + x]; };
    EXPECT_EQ(pixel(108, 200), shadow[at(108, 200)]) << "bottom band from x 8";
    // The bottom and right bands share this corner, and it must be darkened once, not twice.
    EXPECT_EQ(pixel(307, 207), shadow[at(307, 207)]);
    EXPECT_EQ(pixel(300, 108), shadow[at(300, 108)]) << "right band from y 8";
    EXPECT_EQ(pixel(107, 200), at(107, 200));
    EXPECT_EQ(pixel(300, 107), at(300, 107));
    EXPECT_EQ(pixel(150, 150), at(150, 150)) << "the dialog itself is untouched";
}

// A colour-keyed dialog whose left half is its shape: the shadow falls only beside and below that
// shape, and dimming leaves only the shape as it was.
TEST_F(DialogStackTest, AShapedDialogShadowsAndDimsByItsShape) {
    xcBmapRecord rec{};
    rec.nId = 50;
    std::strcpy(rec.szName, "None");
    rec.nWidth = 200;
    rec.nHeight = 100;
    xcBmap* shape = gBmapList.xAdd(rec);
    ASSERT_EQ(shape->xLoad(0), 0);
    int32_t pitch = 0;
    uint8_t* bits = shape->xLock(&pitch, nullptr, nullptr);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) bits[y * pitch + x] = x < 100 ? 40 : xk_TRANSPARENT;
    shape->xUnlock();
    xcTemplateRec t = templateRec(21, 200, 100);
    t.nBitmap = 50;
    t.bColourKeyed = 1;
    dialogTemplate(6, t);
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    ASSERT_EQ(openDialog<2>(6, 100, 100), 0);
    const uint8_t* shadow = gPalette.xShadowTable();
    const uint8_t* dim = gPalette.xDimTable();
    // With the shadow 8 right and 8 down, 104, 50 takes its shade from 96, 42 in the shape, while
    // 150, 50 looks to 142, 42, which is transparent. Dimming changes what is not shape, inside
    // the dialog's rectangle too.
    struct Point {
        const char* what;
        int x, y; // relative to the dialog
        bool shadowed, dimmed;
    } points[] = {
        {"inside the shape", 50, 50, false, false},
        {"right of the shape", 104, 50, true, true},
        {"below the shape", 60, 104, true, true},
        {"in the transparent half", 150, 50, false, true},
        {"below the transparent half", 160, 104, false, true},
        {"far outside", 300, 300, false, true},
    };
    for (bool dimming : {false, true}) {
        // Each pass needs a fresh pattern, since the shadow pass has already changed pixels that
        // the dimming pass checks.
        paintPattern();
        auto before = screenCopy();
        if (dimming)
            gDialogStack.aDialogs[0].xDimOutside();
        else
            gDialogStack.xDrawShadow();
        const uint8_t* table = dimming ? dim : shadow;
        for (const Point& p : points) {
            const int sx = 100 + p.x, sy = 100 + p.y;
            const uint8_t was = before[sy * platform::display().pitch() + sx];
            const bool changed = dimming ? p.dimmed : p.shadowed;
            EXPECT_EQ(pixel(sx, sy), changed ? table[was] : was)
                << (dimming ? "dim: " : "shadow: ") << p.what;
        }
    }
}

TEST(ControlGeometry, ContainsOverlapsAndInsideTakeCornersInEitherOrder) {
    xcControl c;
    c.x1 = 10;
    c.y1 = 10;
    c.x2 = 0;
    c.y2 = 0;
    EXPECT_TRUE(c.xContains(5, 5));
    EXPECT_TRUE(c.xContains(10, 0));
    EXPECT_FALSE(c.xContains(11, 5));
    EXPECT_TRUE(c.xIsInsideRect(20, 20, -1, -1));
    EXPECT_FALSE(c.xIsInsideRect(1, 0, 20, 20));
    EXPECT_TRUE(c.xOverlaps(8, 8, 30, 30)) << "a corner inside";
    EXPECT_TRUE(c.xOverlaps(-5, -5, 15, 15)) << "containing it";
    // The control's corners have y 0 or 10 and the band runs from y 4 to 6, so neither holds a
    // corner of the other.
    EXPECT_FALSE(c.xOverlaps(-5, 4, 15, 6)) << "crossing it with no corner inside";
}

} // namespace
