/*
 * Drives bitmap, text and label buttons and the hold area through state changes and mouse input,
 * and checks the pixels they draw and the events they post. The frames of one striped bitmap
 * differ in colour, so a single pixel tells which frame was chosen. A test adds its records to the
 * list before it opens the window; the opening helper then puts the controls in the normal state
 * and drops the events posted so far.
 */
#include "engine/buttons.h"

#include "engine/hold_area.h"
#include "tests/engine/controls_fixture.h"

namespace {

// Bitmap 5 holds five 40 x 20 frames, frame f in colour 100 + f; button 1 shows it at (10, 10).
class ButtonsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        addBitmap(5, 40, 100, [](int, int y) { return 100 + y / 20; });
    }
    static xcBitmapButtonRec bitmapButton(int32_t id, int32_t x, int32_t y) {
        xcBitmapButtonRec r = buttonRec(id, x, y);
        r.nBitmap = 5;
        return r;
    }
};

TEST_F(ButtonsTest, BitmapButtonShowsTheFrameOfItsState) {
    xcBitmapButtonRec def = bitmapButton(2, 60, 10);
    def.nDefault = 1;
    def.nSourceY = 20; // ignored for the default frame
    list.xAdd(xk_CTL_BITMAPBUTTON, bitmapButton(1, 10, 10));
    list.xAdd(xk_CTL_BITMAPBUTTON, def);
    openWindow();
    // The window opens in state 0, so 0 comes last here to make the button return to it from
    // another frame.
    for (uint16_t state : {1, 2, 3, 0}) {
        setState(1, state);
        EXPECT_EQ(pixel(20, 15), 100 + state) << state;
    }
    EXPECT_EQ(pixel(70, 15), 104) << "a default button's normal frame is the fifth";
    // Pressed is state 1: source y 20 plus one frame of 20 gives row 40, the start of frame 2,
    // hence 102.
    setState(2, xk_STATE_PRESSED);
    EXPECT_EQ(pixel(70, 15), 102) << "other states add the source y";
}

TEST_F(ButtonsTest, UnsetStateIsNotDrawnAndRepeatedStatesPostNothing) {
    list.xAdd(xk_CTL_BITMAPBUTTON, bitmapButton(1, 10, 10));
    writer.xAddControlList(1, list);
    mainTemplate(1, templateRec(1, 640, 480));
    // The window is opened by hand because openWindow would set the state to normal, and this test
    // needs it unset.
    openContainer();
    ASSERT_EQ(openMain<0>(1), 0);
    auto* b = ctl<xcBitmapButton>(1);
    b->xDraw();
    EXPECT_EQ(pixel(20, 15), 10) << "state 65535 draws nothing";
    takeEvents();
    b->xSetState(xk_STATE_NORMAL);
    b->xSetState(xk_STATE_NORMAL);
    b->xSetState(xk_STATE_PRESSED);
    b->xSetState(xk_STATE_DISABLED);
    b->xSetState(xk_STATE_HIGHLIGHT);
    // Five calls post two events; the repeated normal state is among those that add none.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"22 1 0", "23 1 0"}));
    b->xHide();
    // The same state was set just before the hiding, so showing the control must not depend on the
    // state having changed.
    b->xSetState(xk_STATE_HIGHLIGHT);
    EXPECT_TRUE(b->bShown) << "setting a state shows a hidden control";
}

TEST_F(ButtonsTest, HoverPressAndReleaseMoveTheStateAndActivate) {
    list.xAdd(xk_CTL_BITMAPBUTTON, bitmapButton(1, 10, 10));
    openWindow();
    gInput.xOnMouseMove(20, 15, 0);
    EXPECT_EQ(pixel(20, 15), 103);
    gInput.xOnLButtonDown(20, 15, 0);
    EXPECT_EQ(pixel(20, 15), 101);
    gInput.xOnLButtonUp(20, 15, 0);
    // The pointer is still over the button after the release, so it goes back to the highlight
    // frame, not the normal one.
    EXPECT_EQ(pixel(20, 15), 103);
    // The blank after the number keeps the prefix for type 3 from matching types such as 30.
    std::vector<std::string> activations;
    for (const std::string& e : takeEvents())
        if (e.rfind("3 ", 0) == 0 || e.rfind("16 ", 0) == 0) activations.push_back(e);
    EXPECT_EQ(activations, (std::vector<std::string>{"16 1 0", "3 1 0"}));
}

TEST_F(ButtonsTest, TextButtonBevelsSinkWhenPressedAndTheLabelFollows) {
    xcTextButtonRec r = controlRec<xcTextButtonRec>(1, 100, 10, 60, 20);
    r.nLight = 20, r.nDark = 21, r.nFill = 22, r.nText = 23, r.nActiveText = 24, r.nFont = kFont;
    std::strcpy(r.szLabel, "OK");
    list.xAdd(xk_CTL_TEXTBUTTON, r);
    openWindow();
    // "OK" is 10 wide, centred on 130: columns 125-134; its cell starts at y 15.
    EXPECT_EQ(pixel(100, 10), 20);
    EXPECT_EQ(pixel(159, 29), 21);
    // Glyph rows 1 to 8 of a cell at y 15 cover 16 to 23, so y 24 is fill until the pressed label
    // moves down by one.
    EXPECT_EQ(pixel(125, 16), 23);
    EXPECT_EQ(pixel(125, 24), 22) << "below the glyphs: the fill";
    setState(1, xk_STATE_PRESSED);
    EXPECT_EQ(pixel(100, 10), 21) << "sunk";
    EXPECT_EQ(pixel(125, 24), 24) << "one pixel lower, in the active colour";
    setState(1, xk_STATE_DISABLED);
    EXPECT_EQ(pixel(101, 11), 21);
    EXPECT_EQ(pixel(125, 16), 21) << "the label in the dark colour";
}

TEST_F(ButtonsTest, LabelButtonDrawsItsTextOverTheFrame) {
    xcLabelButtonRec r{};
    r.base = bitmapButton(1, 10, 10);
    r.nColourD = 30, r.nColourE = 31, r.nColourB = 32, r.nFont = kFont;
    std::strcpy(r.szLabel, "Go");
    list.xAdd(xk_CTL_LABELBUTTON, r);
    openWindow();
    // Centred on 30, cell top at 10 + 10 - 5 - 2 = 13: glyph rows 14-21.
    EXPECT_EQ(pixel(25, 14), 30);
    setState(1, xk_STATE_DISABLED);
    EXPECT_EQ(pixel(25, 14), 32);
    xcLabelButton* b = ctl<xcLabelButton>(1);
    // Cleared by hand so that the last check proves the new label marks the control for redrawing.
    b->bDirty = 0;
    b->xSetLabel("A label far longer than sixteen");
    // Fifteen characters and the terminator are kept of a longer label.
    EXPECT_STREQ(b->szLabel, "A label far lon");
    EXPECT_TRUE(b->bDirty);
}

TEST_F(ButtonsTest, HoldAreaPostsPressRepeatAndReleaseWithoutChangingState) {
    addPicture(7, 5, 0, 0, 30, 30);
    xcHoldAreaRec r = controlRec<xcHoldAreaRec>(3, 10, 50, 30, 30);
    r.nPicture = 7;
    list.xAdd(xk_CTL_HOLDAREA, r);
    openWindow();
    EXPECT_EQ(pixel(15, 55), 100) << "its picture";
    gInput.xOnLButtonDown(15, 55, 0);
    // Four ticks with the button held yield a single repeat event, 13, between the press, 11, and
    // the release, 12.
    for (int i = 0; i < 4; ++i) gInput.xOnTimerTick(0);
    gInput.xOnLButtonUp(15, 55, 0);
    std::vector<std::string> held;
    for (const std::string& e : takeEvents())
        if (e.rfind("11 ", 0) == 0 || e.rfind("12 ", 0) == 0 || e.rfind("13 ", 0) == 0) held.push_back(e);
    EXPECT_EQ(held, (std::vector<std::string>{"11 3 0", "13 3 0", "12 3 0"}));
    EXPECT_EQ(ctl<xcHoldArea>(3)->nState, xk_STATE_NORMAL);
}

} // namespace
