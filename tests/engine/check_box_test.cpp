/*
 * Checks how check boxes and radio buttons draw their value, when a click changes it and which
 * events follow. Mouse input goes through gInput as press and release, while the calls by id
 * change a control directly. Pixels inside the box or mark are compared with the record's colours,
 * and choices() picks out the events that report a new value.
 */
#include "engine/check_box.h"

#include "tests/engine/controls_fixture.h"

namespace {

class CheckBoxTest : public ControlsTest {
protected:
    static xcCheckBoxRec box(int32_t id, int32_t x, int32_t y) {
        xcCheckBoxRec r = controlRec<xcCheckBoxRec>(id, x, y, 80, 16);
        r.nLight = 20, r.nDark = 21, r.nFill = 22, r.nText = 23, r.nActiveText = 24, r.nFont = kFont;
        std::strcpy(r.szLabel, "Check");
        return r;
    }
    static xcRadioButtonRec radio(int32_t id, int32_t x, int32_t y, int32_t group) {
        xcRadioButtonRec r = controlRec<xcRadioButtonRec>(id, x, y, 80, 16);
        r.nGroup = group;
        r.nLight = 20, r.nFill = 22;
        return r;
    }
    // Event types 17 and 18 as "type id value".
    static std::vector<std::string> choices() {
        // Taking the events empties the queue, so a later call sees only what was posted since
        // this one.
        std::vector<std::string> out;
        for (const std::string& e : takeEvents())
            if (e.rfind("17 ", 0) == 0 || e.rfind("18 ", 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(CheckBoxTest, PressedBoxShowsTheValueTheReleaseGives) {
    list.xAdd(xk_CTL_CHECKBOX, box(1, 10, 40));
    openWindow();
    // The flat box: outline and cross in black (10), fill 22; the cross passes (12, 42).
    EXPECT_EQ(pixel(12, 42), 22);
    EXPECT_EQ(pixel(10 + 16 + 8, 40 + 4), 23) << "label after the box, in the text colour";
    gInput.xOnLButtonDown(15, 45, 0);
    // The press only previews the result; bChecked and the event wait for the release.
    EXPECT_EQ(pixel(12, 42), 10) << "pressed and unchecked: the cross shows";
    EXPECT_EQ(pixel(14, 42), 20) << "pressed: the light colour inside";
    gInput.xOnLButtonUp(15, 45, 0);
    EXPECT_EQ(ctl<xcCheckBox>(1)->bChecked, 1);
    EXPECT_EQ(pixel(12, 42), 10) << "checked";
    EXPECT_EQ(choices(), (std::vector<std::string>{"17 1 1"}));
    setState(1, xk_STATE_DISABLED);
    EXPECT_EQ(pixel(12, 42), 10) << "disabled shows its value";
    EXPECT_EQ(pixel(14, 42), 21);
}

TEST_F(CheckBoxTest, BitmapBoxTakesFrameStatePlusFourWhenChecked) {
    addBitmap(5, 16, 8 * 16, [](int, int y) { return 100 + y / 16; });
    xcCheckBoxRec r = box(1, 10, 40);
    r.nBitmap = 5;
    list.xAdd(xk_CTL_CHECKBOX, r);
    openWindow();
    EXPECT_EQ(pixel(15, 45), 100);
    xSetCheck(1, 1);
    setState(1, xk_STATE_HIGHLIGHT);
    // Highlight is state 3, and 4 more for the checked half of the eight frames gives frame 7,
    // colour 107.
    EXPECT_EQ(pixel(15, 45), 107);
}

TEST_F(CheckBoxTest, SelectingARadioClearsTheOthersOfItsGroupOnly) {
    list.xAdd(xk_CTL_RADIO, radio(1, 10, 40, 7));
    list.xAdd(xk_CTL_RADIO, radio(2, 100, 40, 7));
    list.xAdd(xk_CTL_RADIO, radio(3, 200, 40, 8));
    openWindow();
    // Selecting by call posts no event: the list checked below holds only the click on radio 2.
    xSelectRadio(1);
    xSelectRadio(3);
    gInput.xOnLButtonDown(105, 45, 0);
    gInput.xOnLButtonUp(105, 45, 0);
    EXPECT_EQ(choices(), (std::vector<std::string>{"18 2 1"}));
    // The click on 2 cleared 1, which shares group 7, and left 3 in group 8 alone.
    EXPECT_EQ(ctl<xcRadioButton>(1)->bChecked, 0);
    EXPECT_EQ(ctl<xcRadioButton>(2)->bChecked, 1);
    EXPECT_EQ(ctl<xcRadioButton>(3)->bChecked, 1) << "another group";
    // A drawn radio's mark is the inner square in black (flat).
    EXPECT_EQ(pixel(100 + 8, 48), 10);
    EXPECT_EQ(pixel(10 + 8, 48), 22);
    // The radio is already selected, so this click changes nothing.
    gInput.xOnLButtonDown(105, 45, 0);
    gInput.xOnLButtonUp(105, 45, 0);
    EXPECT_TRUE(choices().empty()) << "selecting the selected one again posts nothing";
    xClearRadioGroup(7);
    EXPECT_EQ(ctl<xcRadioButton>(2)->bChecked, 0);
    EXPECT_EQ(pixel(100 + 8, 48), 20) << "redrawn at once (highlighted: the light colour)";
}

} // namespace
