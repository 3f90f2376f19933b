/*
 * Tests access to the screen's pixels at two levels. The lock tests cover nesting, refused
 * rectangles, the screen mutex and the present request that an unlock leaves behind. The remap
 * tests then push pixels through 256 byte colour tables, on the screen (target 0) or on a listed
 * bitmap, as rectangles, as blits, or under the silhouette of another bitmap. They compare small
 * blocks of pixels as strings, so colour 50 reads as the character 2.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/screen_remap.h"
#include "platform/screen_mutex.h"
#include "tests/engine/screen_fixture.h"

namespace {

using ScreenLockTest = ScreenTest;

TEST_F(ScreenLockTest, NestedLocksGiveTheirOwnRectangleAndThePitch) {
    int32_t pitch = -1, innerPitch = -1, flag = -1;
    uint8_t* whole = gScreen->xLock(&pitch, &flag, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(pitch, platform::display().pitch());
    EXPECT_EQ(flag, 0);
    xcRect r{5, 7, 9, 9};
    uint8_t* inner = gScreen->xLock(&innerPitch, nullptr, &r);
    // The inner lock points at the rectangle's top left pixel, 7 rows down and 5 across, but rows
    // are still a full screen pitch apart.
    EXPECT_EQ(inner, whole + 7 * pitch + 5);
    EXPECT_EQ(innerPitch, pitch);
    gScreen->xUnlock();
    // Locks are counted: the first unlock ends the inner one and the screen stays locked.
    EXPECT_TRUE(gScreen->xIsLocked());
    gScreen->xUnlock();
    EXPECT_FALSE(gScreen->xIsLocked());
    gScreen->xUnlock(); // not locked: nothing
}

TEST_F(ScreenLockTest, RectanglesNotWhollyInsideAreRefused) {
    // Right and bottom are exclusive, so kW + 1 reaches one column past the screen. The last
    // rectangle lies inside but has no width, which is refused as well.
    const xcRect cases[] = {
        {-1, 0, 4, 4}, {0, -1, 4, 4}, {60, 0, kW + 1, 4}, {0, 40, 4, kH + 1}, {3, 3, 3, 8}};
    for (const xcRect& r : cases) {
        int32_t pitch = 0;
        EXPECT_EQ(gScreen->xLock(&pitch, nullptr, &r), nullptr) << r.left << "," << r.top;
    }
    EXPECT_FALSE(gScreen->xIsLocked());
    // A refused lock holds no mutex: another thread gets it.
    bool got = false;
    // The attempt has to come from a thread that can't be the holder itself. Joining at once makes
    // it valid to read the result below.
    std::thread([&] {
        got = gScreenMutex.try_lock();
        if (got) gScreenMutex.unlock();
    }).join();
    EXPECT_TRUE(got);
}

TEST_F(ScreenLockTest, UnlockAsksForAPresent) {
    // Uses up a request left from the setup, so that the one seen later can only come from the
    // unlock.
    platform::display().presentIfRequested();
    const uint64_t before = platform::display().presentCount();
    EXPECT_FALSE(platform::display().presentIfRequested());
    if (gScreen->xLock(nullptr, nullptr, nullptr)) gScreen->xUnlock();
    EXPECT_TRUE(platform::display().presentIfRequested());
    EXPECT_EQ(platform::display().presentCount(), before + 1);
}

class RemapTest : public ScreenTest {
protected:
    uint8_t plusOne[256];
    void SetUp() override {
        // The base setup creates the screen, so it has to run before the fill.
        ScreenTest::SetUp();
        // The cast wraps the last entry: 255 maps to 0.
        for (int i = 0; i < 256; ++i) plusOne[i] = static_cast<uint8_t>(i + 1);
        fillScreen(50);
    }
};

TEST_F(RemapTest, RectOnScreenAndBitmap) {
    xRemapRect(0, 2, 3, 4, 2, plusOne);
    // The block read is one pixel wider than the remapped one on each side, so a spill over an
    // edge would show.
    EXPECT_EQ(screenRows(1, 2, 6, 4), (std::vector<std::string>{"222222", "233332", "233332", "222222"}));
    xcBmap* bm = addBitmap(7, 4, 4, [](int, int) { return 11; });
    xRemapRect(7, 1, 1, 2, 2, plusOne);
    EXPECT_EQ(bmPixel(bm, 1, 1), 12); // colour 11 is remapped like any other here
    EXPECT_EQ(bmPixel(bm, 0, 0), 11);
}

TEST_F(RemapTest, RectanglesPastTheEdgeOrUnknownTargetsDrawNothing) {
    // Two of the four columns are on the screen, yet they stay unchanged: a rectangle that crosses
    // the edge is dropped whole, not clipped.
    xRemapRect(0, kW - 2, 0, 4, 4, plusOne);
    xRemapRect(0, -1, 5, 4, 4, plusOne);
    xShadowRectScr(0, kH - 1, 4, 2);
    xRemapRect(99, 0, 0, 1, 1, plusOne);
    xRemapBlit(99, 0, 0, 1, 1, 0, 0, 0, false, plusOne);
    EXPECT_EQ(screenRows(0, 0, kW, kH), std::vector<std::string>(kH, std::string(kW, '2')));
}

TEST_F(RemapTest, BlitSkipsColour11OnlyWhenAsked) {
    addBitmap(1, 3, 1, [](int x, int) { return x == 1 ? 11 : 20; });
    xRemapBlit(1, 0, 0, 3, 1, 0, 0, 0, true, plusOne);
    xRemapBlit(1, 0, 0, 3, 1, 0, 0, 1, false, plusOne);
    // 20 becomes 21 (\x15). The middle pixel is 11: with the skip the screen's 50 stays, without
    // it 12 (\x0c) is drawn. The literals are split because a 2 directly after \x15 would be read
    // as part of the escape.
    EXPECT_EQ(screenRows(0, 0, 3, 2), (std::vector<std::string>{"\x15"
                                                                "2\x15",
                                                                "\x15\x0c\x15"}));
    // The shadow and dim forms go through the palette's tables with the skip.
    xShadowBlitScr(1, 0, 0, 3, 1, 0, 2);
    xDimBlitScr(1, 0, 0, 3, 1, 0, 3);
    // With no palette file loaded, the shadow table gives 10 (\x0a) and the dim table 15 (\x0f).
    EXPECT_EQ(screenRows(0, 2, 3, 2), (std::vector<std::string>{"\x0a"
                                                                "2\x0a",
                                                                "\x0f"
                                                                "2\x0f"}));
}

TEST_F(RemapTest, ShadowUnderMaskDarkensTheSilhouetteOnly) {
    uint8_t shadow[256];
    for (int i = 0; i < 256; ++i) shadow[i] = static_cast<uint8_t>(i / 2);
    // Nine different colours, 40 to 48, so the result shows which pixel's colour was looked up.
    xcBmap* dest = addBitmap(2, 3, 3, [](int x, int y) { return static_cast<uint8_t>(40 + x + 3 * y); });
    addBitmap(1, 3, 3, [](int x, int y) { return x == y ? 90 : 11; });
    // The mask bitmap only says where to darken; the colour looked up is the destination's. At (1,
    // 1) the 44 becomes 22, not the 45 that the mask's own 90 would give.
    xRemapUnderMask(1, 0, 0, 3, 3, 2, 0, 0, shadow);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const int before = 40 + x + 3 * y;
            EXPECT_EQ(bmPixel(dest, x, y), x == y ? before / 2 : before) << x << "," << y;
        }
    // With the palette's shadow table (all 10 without a file) on the screen.
    xShadowUnderMask(1, 0, 0, 3, 3, 0, 4, 4);
    EXPECT_EQ(screenRows(4, 4, 3, 3), (std::vector<std::string>{"\x0a"
                                                                "22",
                                                                "2\x0a"
                                                                "2",
                                                                "22\x0a"}));
}

} // namespace
