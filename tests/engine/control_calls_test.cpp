/*
 * Checks the calls that reach controls by id, the placing of dialogs and the saving of
 * screenshots. The calls act on the top window only, so the setup gives the main screen and a
 * dialog an edit field with the same id; opening and closing the dialog then shows which of the
 * two a call reached. The dialog is only registered in the setup, and a test that needs it opens
 * it.
 */
#include "engine/control_calls.h"

#include "engine/buttons.h"
#include "engine/edit_field.h"
#include "engine/slider.h"
#include "tests/engine/controls_fixture.h"

namespace {

// Main screen 1 with edit field 1 and slider 2; dialog 2 (300 x 100) with its own edit field 1.
class ControlCallsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        xcEditFieldRec field = controlRec<xcEditFieldRec>(1, 10, 10, 100, 20);
        field.nMaxLength = 30;
        // Zeroed first, so the lower limit is 0 and the range starts as 0 to 50.
        xcSliderRec slider{};
        slider.nId = 2, slider.x = 10, slider.y = 40, slider.nWidth = 100, slider.nHeight = 16;
        slider.nVisible = 1, slider.nMax = 50;
        list.xAdd(xk_CTL_EDITFIELD, field);
        list.xAdd(xk_CTL_HSLIDER, slider);
        xcControlListWriter dlg;
        dlg.xAdd(xk_CTL_EDITFIELD, field);
        dlg.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(3, 10, 40));
        writer.xAddControlList(2, dlg);
        dialogTemplate(2, templateRec(2, 300, 100));
        openWindow();
    }
};

TEST_F(ControlCallsTest, CallsReachOnlyTheTopWindow) {
    xSetEditText(1, "main screen");
    ASSERT_EQ(openDialog<1>(2, 100, 100), 0);
    xSetEditText(1, "dialog");
    char text[64];
    xGetEditText(1, text, sizeof text);
    EXPECT_STREQ(text, "dialog");
    EXPECT_EQ(xGetSliderPos(2), 0) << "the main screen's slider is covered";
    // Slider 2 exists only on the main screen, so this call is lost while the dialog is open; the
    // position is still 0 afterwards.
    xSetSliderPos(2, 30);
    xCloseTopDialog();
    xGetEditText(1, text, sizeof text);
    EXPECT_STREQ(text, "main screen");
    EXPECT_EQ(xGetSliderPos(2), 0);
    char small[5];
    xGetEditText(1, small, sizeof small);
    EXPECT_STREQ(small, "main") << "cut to the caller's buffer";
    // The buffer still holds the last text, so an unknown id must write an empty string and not
    // leave it alone.
    xGetEditText(77, text, sizeof text);
    EXPECT_STREQ(text, "");
    // The limits are given high first, yet 99 is still held to 40.
    xSetSliderRange(2, 40, 20);
    xSetSliderPos(2, 99);
    EXPECT_EQ(xGetSliderPos(2), 40);
    xSetEditText(2, "a slider is no edit field"); // the wrong kind reaches nothing
    EXPECT_EQ(xGetSliderPos(2), 40);
}

TEST_F(ControlCallsTest, StatesShowAndHideByIdInTheTopWindow) {
    ASSERT_EQ(openDialog<1>(2, 100, 100), 0);
    auto* b = ctl<xcBitmapButton>(3);
    EXPECT_EQ(b->nState, xk_STATE_UNSET);
    xSetControlState(3, xk_STATE_DISABLED);
    EXPECT_EQ(b->nState, xk_STATE_DISABLED);
    // The point is in the dialog's own coordinates, where button 3 starts at (10, 40). A last
    // argument of 1 passes over disabled controls.
    EXPECT_EQ(xGetControlAt(20, 45, 0), 3);
    EXPECT_EQ(xGetControlAt(20, 45, 1), 0) << "disabled";
    xHideControl(3);
    EXPECT_FALSE(b->bShown);
    EXPECT_EQ(xGetControlAt(20, 45, 0), 0);
    xShowControl(3);
    EXPECT_TRUE(b->bShown && b->bDirty);
}

TEST_F(ControlCallsTest, PlacingADialogKeepsItInsideTheScreen) {
    gScreenWidth = 800;
    gScreenHeight = 600;
    int32_t x = 0, y = 0;
    // Centring 300 x 100 on (780, 300) gives (630, 250); x is then pulled back to 800 - 300 - 8 =
    // 492. Around (10, 10) both results are negative and rise to the margin of 8.
    xPlaceDialogAt(2, 780, 300, &x, &y);
    EXPECT_EQ(x, 492);
    EXPECT_EQ(y, 250);
    xPlaceDialogAt(2, 10, 10, &x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 8);
    xPlaceDialogAt(9, 2, 3, &x, &y);
    EXPECT_EQ(x, 2) << "an unknown template: the point itself, not clamped";
    EXPECT_EQ(y, 3);
}

TEST_F(ControlCallsTest, ScreenshotTakesTheFirstFreeNameAndEveryRow) {
    // Names 0 and 2 are taken, so the gap at 1 must be used, not the number after the highest.
    folder.write("SCR_0000.BMP", "x");
    folder.write("SCR_0002.BMP", "x");
    fillScreen(20);
    std::memset(platform::display().pixels() + 479 * platform::display().pitch(), 33, 640);
    xSaveScreenshot();
    ASSERT_TRUE(folder.exists("SCR_0001.BMP"));
    const std::string bmp = folder.read("SCR_0001.BMP");
    // Makes sure the pixel data is there before the bytes below are indexed.
    ASSERT_GT(bmp.size(), 1078u + 640u * 480u - 1u);
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bmp[i]); };
    // The offset is stored low byte first. The top byte is made unsigned before the shift, so it
    // cannot run into the sign bit.
    const uint32_t offset = at(10) | at(11) << 8 | at(12) << 16 | static_cast<uint32_t>(at(13)) << 24;
    EXPECT_EQ(at(offset), 33) << "rows bottom-up: the first stored row is the screen's last";
    // A row of 640 is a multiple of four and has no padding, so this is the start of the next row
    // up.
    EXPECT_EQ(at(offset + 640), 20);
}

} // namespace
