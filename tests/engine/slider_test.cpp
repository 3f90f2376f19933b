/*
 * Drives sliders through the global mouse, repeat and key handlers and checks both the stored
 * position and the slider events posted on the way. A mouse action runs as press, then drags or
 * repeat ticks, then release, and the handlers remember the pressed slider between those calls.
 * Reading the positions empties the event queue, so each reading covers just what happened since
 * the one before.
 */
#include "engine/slider.h"

#include "tests/engine/controls_fixture.h"

namespace {

class SliderTest : public ControlsTest {
protected:
    static xcSliderRec slider(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t min,
                              int32_t max) {
        // The record starts zeroed, so a test that sets no pictures gets a slider without arrows
        // and with a plain drawn thumb.
        xcSliderRec r{};
        r.nId = id, r.x = x, r.y = y, r.nWidth = w, r.nHeight = h, r.nVisible = 1, r.nMin = min, r.nMax = max;
        r.nFill = 22, r.nLight = 20, r.nDark = 21, r.nFrame = 23;
        return r;
    }
    // Arrow pictures 11-13 (minus) and 14-16 (plus), 16 x 16.
    static void withArrows(xcSliderRec& r) {
        addBitmap(40, 16, 16, [](int, int) { return 30; });
        for (int32_t id = 11; id <= 16; ++id) addPicture(id, 40, 0, 0, 16, 16);
        r.nMinusNormal = 11, r.nMinusPressed = 12, r.nMinusDisabled = 13;
        r.nPlusNormal = 14, r.nPlusPressed = 15, r.nPlusDisabled = 16;
    }
    static std::vector<int32_t> positions() {
        std::vector<int32_t> out;
        // Events of other types are taken off the queue and dropped here too.
        while (xcEvent* ev = xGetNextEvent())
            if (ev->nType == xk_EV_SLIDER) out.push_back(ev->b);
        return out;
    }
    static xcSlider* s(int32_t id) { return ctl<xcSlider>(id); }
};

TEST_F(SliderTest, DraggingTheThumbCoversTheWholeRange) {
    list.xAdd(xk_CTL_HSLIDER, slider(1, 10, 100, 200, 16, 1, 9));
    openWindow();
    xcSlider* h = s(1);
    ASSERT_EQ(h->xHitPart(12, 105), xk_PART_THUMB) << "at the minimum the thumb starts the track";
    EXPECT_EQ(pixel(11, 101), 20) << "drawn thumb: light top-left";
    EXPECT_TRUE(xOnSliderPress(12, 105));
    EXPECT_TRUE(xOnSliderDrag(0, 105));
    EXPECT_EQ(h->nPos, 1);
    // 600 is far right of the slider, which ends at x = 209, so the position stops at the maximum.
    EXPECT_TRUE(xOnSliderDrag(600, 105));
    EXPECT_EQ(h->nPos, 9);
    // 110 is about the middle of the slider, so the position must fall strictly between 1 and 9.
    xOnSliderDrag(110, 105);
    EXPECT_TRUE(xOnSliderRelease(110, 105));
    EXPECT_FALSE(xOnSliderDrag(0, 105)) << "released";
    const std::vector<int32_t> seen = positions();
    ASSERT_EQ(seen.size(), 2u) << "dragging to the minimum it stands on posts nothing";
    EXPECT_EQ(seen[0], 9);
    EXPECT_GT(seen[1], 1);
    EXPECT_LT(seen[1], 9);
}

TEST_F(SliderTest, HeldArrowStepsEveryTickAndPausesOffThePart) {
    xcSliderRec r = slider(1, 10, 100, 200, 16, 0, 100);
    withArrows(r);
    list.xAdd(xk_CTL_HSLIDER, r);
    openWindow();
    ASSERT_TRUE(xOnSliderPress(200, 105)) << "the plus arrow";
    EXPECT_TRUE(positions().empty()) << "the first step waits for a tick";
    xOnSliderRepeat();
    xOnSliderRepeat();
    // Leaving the arrow does not end the press: going back to 205 lets the next tick step again,
    // which gives the third position.
    xOnSliderDrag(100, 105);
    EXPECT_FALSE(xOnSliderRepeat()) << "off the arrow: paused";
    xOnSliderDrag(205, 105);
    xOnSliderRepeat();
    xOnSliderRelease(205, 105);
    EXPECT_EQ(positions(), (std::vector<int32_t>{1, 2, 3}));
    // Page steps on the track after the thumb: (100 - 0) / 10.
    ASSERT_TRUE(xOnSliderPress(150, 105));
    xOnSliderRepeat();
    xOnSliderRelease(150, 105);
    // The position stood at 3 after the arrow steps, and one page of 10 takes it to 13.
    EXPECT_EQ(positions(), (std::vector<int32_t>{13}));
}

TEST_F(SliderTest, RangesWithoutRoomNeverDivideByZero) {
    list.xAdd(xk_CTL_HSLIDER, slider(1, 10, 100, 200, 16, 5, 5)); // equal bounds in the record
    xcSliderRec tight = slider(2, 10, 130, 40, 16, 0, 10);        // arrows leave < 8 pixels
    withArrows(tight);
    list.xAdd(xk_CTL_HSLIDER, tight);
    xcSliderRec wide = slider(3, 10, 160, 100, 16, 0, 10); // a thumb as long as the track
    // 98 is the slider's width of 100 less one pixel at each end, so the thumb has no distance
    // left to travel.
    addBitmap(41, 98, 14, [](int, int) { return 31; });
    addPicture(20, 41, 0, 0, 98, 14);
    wide.nThumb = 20;
    list.xAdd(xk_CTL_HSLIDER, wide);
    openWindow();
    EXPECT_EQ(s(1)->nMin, 5);
    // Equal bounds are spread by one, so the span that positions are divided by is at least 1.
    EXPECT_EQ(s(1)->nMax, 6);
    ASSERT_TRUE(xOnSliderPress(12, 105));
    xOnSliderDrag(300, 105);
    xOnSliderRelease(300, 105);
    EXPECT_EQ(s(1)->nPos, 6);
    EXPECT_EQ(s(2)->xHitPart(29, 135), xk_PART_NONE) << "no track: only the arrows take presses";
    EXPECT_EQ(s(2)->xHitPart(15, 135), xk_PART_MINUS);
    ASSERT_TRUE(xOnSliderPress(50, 165));
    EXPECT_TRUE(xOnSliderDrag(90, 165));
    xOnSliderRelease(90, 165);
    EXPECT_EQ(s(3)->nPos, 0) << "no room to drag: the thumb stays";

    xcSlider* a = s(1);
    const struct {
        int32_t min, max;
        int16_t wantMin, wantMax, wantStep;
    } cases[] = {{10, 10, 10, 11, 1}, {50, 0, 0, 50, 5}, {32767, 32767, 32766, 32767, 1}, {0, 3, 0, 3, 1}};
    for (const auto& c : cases) {
        a->xSetRange(c.min, c.max, -1);
        EXPECT_EQ(a->nMin, c.wantMin) << c.min << ".." << c.max;
        EXPECT_EQ(a->nMax, c.wantMax) << c.min << ".." << c.max;
        EXPECT_EQ(a->nStep, c.wantStep) << c.min << ".." << c.max;
    }
}

TEST_F(SliderTest, KeysGoToTheFirstSliderThatTakesThem) {
    xcSliderRec h = slider(1, 10, 100, 200, 16, 0, 100);
    h.nArrowKeys = 1;
    xcSliderRec v = slider(2, 300, 10, 16, 200, 0, 100);
    v.nArrowKeys = 1, v.nPageKeys = 1;
    list.xAdd(xk_CTL_HSLIDER, h);
    list.xAdd(xk_CTL_VSLIDER, v);
    openWindow();
    EXPECT_TRUE(xOnSliderKey(0x83)); // right: the horizontal one
    EXPECT_TRUE(xOnSliderKey(0x81)); // down: the vertical one
    // The first slider has no page-keys flag, so page keys pass over it to the second: 1 + 10 =
    // 11.
    EXPECT_TRUE(xOnSliderKey(0x85)); // page down
    EXPECT_TRUE(xOnSliderKey(0x89)); // End
    EXPECT_FALSE(xOnSliderKey(0x86)) << "Insert is no slider key";
    EXPECT_EQ(s(1)->nPos, 1);
    EXPECT_EQ(s(2)->nPos, 100);
    s(2)->bPageKeys = 0;
    EXPECT_FALSE(xOnSliderKey(0x88)) << "Home without the page-keys flag is passed on";
    s(1)->xSetPosQuiet(50);
    // The four events are right, down, page down and End in that order, from two sliders that both
    // began at 0.
    EXPECT_EQ(positions(), (std::vector<int32_t>{1, 1, 11, 100})) << "a quiet position posts nothing";
}

TEST_F(SliderTest, InvisibleSliderIsDisabledAndIgnoresTheMouse) {
    xcSliderRec r = slider(1, 10, 100, 200, 16, 0, 10);
    // Visibility in the record also decides whether the slider is enabled at loading.
    r.nVisible = 0;
    list.xAdd(xk_CTL_HSLIDER, r);
    openWindow();
    EXPECT_FALSE(s(1)->bEnabled);
    EXPECT_FALSE(xOnSliderPress(15, 105));
}

} // namespace
