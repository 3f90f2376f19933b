#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/draw.h"
#include "engine/result_codes.h"
#include "engine/screen_remap.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/screen_mutex.h"
#include "tests/engine/screen_fixture.h"

namespace {

// Cursor sheet: 8 frames of 4 x 4 in a 16-pixel-wide bitmap (two rows of four); frame f is
// colour 20 + f with a transparent (11) top-left pixel.
class CursorTest : public ScreenTest {
protected:
    xcAnimCursor* cursor = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        platform::setVirtualClock(true, 0);
        fillScreen(1);
        addBitmap(5, 16, 8, [](int x, int y) {
            return x % 4 == 0 && y % 4 == 0 ? 11 : static_cast<uint8_t>(20 + x / 4 + 4 * (y / 4));
        });
        cursor = new xcAnimCursor(4, false);
        gAnimCursor = cursor;
        ASSERT_EQ(cursor->xCreateType(1, 5, 4, 4, 1, 1, 8, 1, 0, 0), 0);
        cursor->xSetType(1);
        moveMouse(11, 11); // top-left at 10, 10
    }
    void TearDown() override {
        delete cursor;
        platform::setVirtualClock(false);
        ScreenTest::TearDown();
    }
    void moveMouse(int x, int y) {
        platform::InputEvent ev;
        ev.kind = platform::InputKind::MouseMove;
        ev.x = x;
        ev.y = y;
        platform::input().inject(ev);
        while (platform::input().poll(ev)) {
        }
        cursor->xStep();
    }
    // The colour the pointer shows at (11, 11), one pixel inside its top-left corner.
    static uint8_t pointer() { return px(11, 11); }
};

TEST_F(CursorTest, FramesComeRowByRowFromTheSheet) {
    EXPECT_EQ(pointer(), 20);
    EXPECT_EQ(px(10, 10), 1); // transparent corner shows the screen
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        platform::advanceVirtualClock(101);
        cursor->xStep();
        seen.push_back(pointer());
    }
    EXPECT_EQ(seen, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 20}));
    // No time passed: no new frame.
    cursor->xStep();
    EXPECT_EQ(pointer(), 20);
}

TEST_F(CursorTest, MovingRestoresWhatWasUnder) {
    moveMouse(31, 21);
    EXPECT_EQ(px(11, 11), 1);
    EXPECT_EQ(px(31, 21), 20);
    EXPECT_EQ(cursor->xGetX(), 30);
    EXPECT_EQ(cursor->xGetY(), 20);
}

TEST_F(CursorTest, ScreenOperationsNeverLeaveThePointerBehind) {
    // A fill that only touches the pointer's rectangle at its edge still erases and redraws it.
    xFill(14, 10, 3, 3, 7);
    EXPECT_EQ(pointer(), 20);
    EXPECT_EQ(px(14, 11), 7);
    // A remap over the pointer changes what is under it, not the pointer.
    xShadowRectScr(8, 8, 10, 10);
    EXPECT_EQ(pointer(), 20);
    moveMouse(41, 41);
    EXPECT_EQ(px(11, 11), 10); // the shadowed background came back
    EXPECT_EQ(px(10, 10), 10);
    // A grab never captures the pointer.
    xcBmap grab;
    grab.xCreate(8, 8);
    grab.xGrabScrAbs(38, 38, 8, 8, 0, 0);
    EXPECT_EQ(bmPixel(&grab, 3, 3), 1);
    EXPECT_EQ(px(41, 41), 20);
}

TEST_F(CursorTest, HideAndShowNestAndShowNeverWraps) {
    cursor->xHide();
    cursor->xHide();
    EXPECT_EQ(pointer(), 1);
    cursor->xShow();
    EXPECT_EQ(pointer(), 1);
    cursor->xShow();
    EXPECT_EQ(pointer(), 20);
    // An unbalanced show leaves the count at 0: the next hide still hides, the next show shows.
    cursor->xShow();
    EXPECT_EQ(cursor->xGetHideCount(), 0);
    cursor->xHide();
    EXPECT_EQ(pointer(), 1);
    cursor->xShow();
    EXPECT_EQ(pointer(), 20);
    for (int i = 0; i < 300; ++i) cursor->xHide();
    EXPECT_EQ(cursor->xGetHideCount(), 255);
}

TEST_F(CursorTest, TypesAndTheirErrors) {
    EXPECT_EQ(cursor->xSetType(9), 1); // undefined: the current type stays
    EXPECT_EQ(cursor->xGetType(), 1);
    EXPECT_EQ(cursor->xCreateType(2, 99, 4, 4, 0, 0, 1, 0, 0, 0), xk_ERROR_CURSORBMAP);
    for (int t = 2; t <= 4; ++t) EXPECT_EQ(cursor->xCreateType(t, 5, 4, 4, 0, 0, 1, 0, 4, 0), 0);
    EXPECT_EQ(cursor->xCreateType(6, 5, 4, 4, 0, 0, 1, 0, 0, 0), xk_ERROR_NOMEMORY); // four slots
    EXPECT_EQ(cursor->xSetType(2), 1);
    cursor->xStep(); // the new shape (from x 4: colour 21) and hotspot at the next step
    EXPECT_EQ(px(12, 12), 21);
    EXPECT_EQ(px(10, 10), 1);
}

TEST_F(CursorTest, TheThreadNeverLoadsAnUnloadedSheet) {
    gBmapList.xUnloadAll();
    moveMouse(31, 21);
    platform::advanceVirtualClock(101);
    cursor->xStep();
    EXPECT_FALSE(gBmapList.xFind(5)->xIsLoaded()) << "steps draw only from a loaded sheet";
    EXPECT_EQ(px(31, 21), 1) << "nothing drawn from the unloaded sheet";
    cursor->xSetType(1); // the main thread loads it again (a blank sheet comes back as colour 0)
    EXPECT_TRUE(gBmapList.xFind(5)->xIsLoaded());
    cursor->xStep();
    platform::advanceVirtualClock(101);
    cursor->xStep();
    EXPECT_EQ(px(31, 21), 0);
}

// Run under ThreadSanitizer this shows any pixel the thread reads while the main thread frees it.
TEST(CursorThreadTest, SheetsReloadedAndUnloadedWhileThePointerAnimates) {
    gScreen = new xcScreen(64, 48);
    xcBmapRecord rec{};
    rec.nId = 5;
    std::strcpy(rec.szName, "None");
    rec.nWidth = rec.nHeight = 4;
    rec.nGroup = 3;
    xcBmap* sheet = gBmapList.xAdd(rec);
    rec.nId = 6; // the other bitmap of the sheet's group: loading it unloads the sheet
    xcBmap* other = gBmapList.xAdd(rec);
    {
        xcAnimCursor cursor(2);
        gAnimCursor = &cursor;
        ASSERT_EQ(cursor.xCreateType(1, 5, 4, 4, 0, 0, 2, 0, 0, 0), 0); // a new frame every step
        cursor.xSetType(1);
        for (int i = 0; i < 300; ++i) {
            if (i % 3 == 0)
                other->xLoad(0);
            else if (i % 3 == 1)
                gBmapList.xUnloadAll();
            else
                sheet->xReload();
            cursor.xSetType(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } // the cursor's end stops its thread, then forgets it as gAnimCursor
    gBmapList.xRemoveAll();
    delete gScreen;
    gScreen = nullptr;
}

TEST(CursorThreadTest, FollowsTheMouseAndStopsCleanly) {
    gScreen = new xcScreen(64, 48);
    auto* sheet = [] {
        xcBmapRecord rec{};
        rec.nId = 5;
        std::strcpy(rec.szName, "None");
        rec.nWidth = rec.nHeight = 4;
        return gBmapList.xAdd(rec);
    }();
    ASSERT_EQ(sheet->xLoad(0), 0);
    int32_t pitch;
    uint8_t* p = sheet->xLock(&pitch, nullptr, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p[y * pitch + x] = 33;
    sheet->xUnlock();
    {
        xcAnimCursor cursor(2);
        gAnimCursor = &cursor;
        ASSERT_EQ(cursor.xCreateType(1, 5, 4, 4, 0, 0, 1, 0, 0, 0), 0);
        cursor.xSetType(1);
        platform::InputEvent ev;
        ev.x = 20;
        ev.y = 30;
        platform::input().inject(ev);
        while (platform::input().poll(ev)) {
        }
        auto at = [] {
            xcScreenMutexLock lock(gScreenMutex);
            return platform::display().pixels()[31 * platform::display().pitch() + 21];
        };
        for (int i = 0; i < 500 && at() != 33; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(at(), 33);
        EXPECT_TRUE(platform::display().presentIfRequested());
        // Drawing on the main thread goes on while the thread runs.
        for (int i = 0; i < 200; ++i) xFill(0, 0, 64, 48, static_cast<int16_t>(i % 2));
    } // joined here, then forgotten as gAnimCursor
    gBmapList.xRemoveAll();
    delete gScreen;
    gScreen = nullptr;
}

} // namespace
