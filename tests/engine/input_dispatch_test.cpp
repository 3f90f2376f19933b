/*
 * These tests call the global gInput directly with presses, moves, timer ticks and keys, then
 * check the states of the controls and the events left in the queue. SetUp builds the resource
 * lists in memory, opens them as screen 1 and empties the queue, so a test sees just the events it
 * causes. Reading events also removes them, so every inputEvents() call covers what happened since
 * the last read, and moving one changes what the next one returns. A press, its moves and its
 * release form one sequence whose state stays in gInput between the calls.
 */
#include "engine/input_dispatch.h"

#include "tests/engine/window_fixture.h"

namespace {

using Events = std::vector<std::string>;

// Main screen 1 with: button 1 at (10,10) 40x20 (hotkey 'q'), button 2 at (60,10) (default),
// hold area 3 at (10,50) 30x30, check box 4 at (60,50) (hotkey 'c'), radios 5 and 6 in group 7,
// edit field 8 at (10,100) 100x20, button 9 at (200,10) disabled by the refresh.
class InputDispatchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        xcControlListWriter list;
        xcBitmapButtonRec b1 = buttonRec(1, 10, 10);
        b1.nHotkey = 'q';
        xcBitmapButtonRec b2 = buttonRec(2, 60, 10);
        b2.nDefault = 1;
        xcCheckBoxRec check = controlRec<xcCheckBoxRec>(4, 60, 50, 20, 20);
        check.nHotkey = 'c';
        xcRadioButtonRec r5 = controlRec<xcRadioButtonRec>(5, 100, 50, 20, 20);
        xcRadioButtonRec r6 = controlRec<xcRadioButtonRec>(6, 130, 50, 20, 20);
        r5.nGroup = r6.nGroup = 7;
        list.xAdd(xk_CTL_BITMAPBUTTON, b1);
        list.xAdd(xk_CTL_BITMAPBUTTON, b2);
        list.xAdd(xk_CTL_HOLDAREA, controlRec<xcHoldAreaRec>(3, 10, 50, 30, 30));
        list.xAdd(xk_CTL_CHECKBOX, check);
        list.xAdd(xk_CTL_RADIO, r5);
        list.xAdd(xk_CTL_RADIO, r6);
        list.xAdd(xk_CTL_EDITFIELD, controlRec<xcEditFieldRec>(8, 10, 100, 100, 20));
        list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(9, 200, 10));
        writer.xAddControlList(10, list);
        // The first number of a template names its control list: 10 here is the list added above,
        // and 20 ties the dialog to the list with button 50.
        mainTemplate(1, templateRec(10, 640, 480));
        dialogTemplate(1, templateRec(20, 200, 100));
        xcControlListWriter dlgList;
        dlgList.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(50, 0, 0));
        writer.xAddControlList(20, dlgList);
        openContainer();
        gDialogStack.xOpenMainScreen(1, nullptr, refresh, nullptr, nullptr, nullptr, -1);
        // Drops whatever opening the screen posted, so that a test's first inputEvents() starts
        // from nothing.
        takeEvents();
    }
    // Handed to xOpenMainScreen as a plain function pointer, hence static. It puts the controls in
    // state 0 and button 9 in the disabled state, which the press test relies on.
    static void refresh() {
        for (int id : {1, 2, 3, 4, 5, 6, 8})
            static_cast<TestControl*>(gDialogStack.xFindControl(id))->xSetState(0);
        static_cast<TestControl*>(gDialogStack.xFindControl(9))->xSetState(xk_STATE_DISABLED);
    }
    // The events of interest: state-change events (22, 23) and moves (1) left out.
    static Events inputEvents() {
        // rfind(prefix, 0) is 0 when the string starts with the prefix and nonzero otherwise, so
        // an event stays if it starts with none of the three. The space after the number matters:
        // "16 1 0" would be lost if the prefix were "1" alone.
        Events out;
        for (auto& e : takeEvents())
            if (e.rfind("22 ", 0) && e.rfind("23 ", 0) && e.rfind("1 ", 0)) out.push_back(e);
        return out;
    }
};

TEST_F(InputDispatchTest, PressDragOffAndBackThenReleaseActivatesOnce) {
    TestControl* b = control(1);
    EXPECT_TRUE(gInput.xOnLButtonDown(15, 15, 0));
    EXPECT_EQ(b->nState, xk_STATE_PRESSED);
    EXPECT_TRUE(gInput.xOnMouseMove(300, 300, 0));
    EXPECT_EQ(b->nState, xk_STATE_HIGHLIGHT) << "dragged off";
    EXPECT_TRUE(gInput.xOnMouseMove(20, 15, 0));
    EXPECT_EQ(b->nState, xk_STATE_PRESSED) << "back on it";
    // The raw flags 4 | 8 come out as 4 + 2 = 6 in the event, because xGetModifiers turns 8 into
    // 2.
    EXPECT_TRUE(gInput.xOnLButtonUp(20, 15, 4 | 8));
    EXPECT_EQ(b->nState, xk_STATE_HIGHLIGHT);
    EXPECT_EQ(inputEvents(), (Events{"3 1 6"})) << "modifiers 4 shift + 2 control";

    // No move comes between this press and the release, so the release point alone has to decide
    // that the button is not activated.
    EXPECT_TRUE(gInput.xOnLButtonDown(15, 15, 0));
    EXPECT_TRUE(gInput.xOnLButtonUp(300, 300, 0));
    EXPECT_EQ(b->nState, xk_STATE_NORMAL) << "released elsewhere";
    EXPECT_TRUE(inputEvents().empty());

    EXPECT_TRUE(gInput.xOnLButtonDown(205, 15, 0)) << "a disabled button takes the press";
    EXPECT_FALSE(gInput.xOnLButtonUp(205, 15, 0));
    EXPECT_EQ(control(9)->nState, xk_STATE_DISABLED);
    EXPECT_TRUE(inputEvents().empty());
    EXPECT_FALSE(gInput.xOnLButtonDown(400, 400, 0)) << "outside every control";
    gInput.xOnLButtonUp(400, 400, 0);
}

// Event 16 carries the id of the control under the mouse, or 0 when it leaves one. Going from
// button 1 straight to button 2 therefore posts two events, "16 0 0" and then "16 2 0".
TEST_F(InputDispatchTest, HoverMovesFromButtonToButton) {
    EXPECT_TRUE(gInput.xOnMouseMove(15, 15, 0));
    EXPECT_EQ(control(1)->nState, xk_STATE_HIGHLIGHT);
    EXPECT_FALSE(gInput.xOnMouseMove(16, 15, 0)) << "already highlighted";
    EXPECT_TRUE(gInput.xOnMouseMove(65, 15, 0));
    EXPECT_EQ(control(1)->nState, xk_STATE_NORMAL);
    EXPECT_EQ(control(2)->nState, xk_STATE_HIGHLIGHT);
    EXPECT_TRUE(gInput.xOnMouseMove(300, 300, 0));
    EXPECT_EQ(control(2)->nState, xk_STATE_NORMAL);
    EXPECT_EQ(inputEvents(), (Events{"16 1 0", "16 0 0", "16 2 0", "16 0 0"}));
    // The edit field still posts its event 16, although its state stays normal.
    EXPECT_TRUE(gInput.xOnMouseMove(20, 105, 0));
    EXPECT_EQ(control(8)->nState, xk_STATE_NORMAL) << "an edit field is not highlighted";
    EXPECT_EQ(inputEvents(), (Events{"16 8 0"}));
}

TEST_F(InputDispatchTest, AHoldAreaPressesRepeatsDragsAndReleases) {
    // gInput outlives a test, so the counter is set to a known phase; twelve ticks then hold
    // exactly three periods of four.
    gInput.nRepeatCounter = 0;
    EXPECT_TRUE(gInput.xOnLButtonDown(15, 55, 0));
    EXPECT_EQ(inputEvents(), (Events{"11 3 0"}));
    int repeats = 0;
    // The repeat events are read and dropped here, so that the check after the release sees just
    // the drags and the release.
    for (int tick = 1; tick <= 12; ++tick)
        if (gInput.xOnTimerTick(0)) ++repeats, inputEvents();
    EXPECT_EQ(repeats, 3) << "every fourth tick, 400 ms";
    // The area covers 30x30 pixels from (10,50), so both moves are far outside it, yet each is
    // reported as a drag while the button is held.
    EXPECT_TRUE(gInput.xOnMouseMove(200, 200, 0));
    EXPECT_TRUE(gInput.xOnMouseMove(201, 200, 0));
    EXPECT_TRUE(gInput.xOnLButtonUp(201, 200, 0));
    EXPECT_EQ(inputEvents(), (Events{"4 3 0", "4 3 0", "12 3 0"}));

    // With the right button the modifiers carry 1, and the repeat reports the last drag point.
    EXPECT_TRUE(gInput.xOnRButtonDown(15, 55, 4));
    EXPECT_TRUE(gInput.xOnMouseMove(30, 60, 0));
    inputEvents();
    // The first part left the repeat counter at an unknown phase, so this ticks until a repeat
    // comes instead of counting to four.
    while (!gInput.xOnTimerTick(0)) {
    }
    // Reads the raw events because the strings of inputEvents() show three numbers and the points
    // lie in later fields.
    xcEvent* repeat = nullptr;
    while (xcEvent* e = xGetNextEvent())
        if (e->nType == xk_EV_HELDREPEAT) repeat = e;
    ASSERT_NE(repeat, nullptr);
    // This is 1 although the press passed flag 4: the move that followed passed 0.
    EXPECT_EQ(repeat->b, 1);
    EXPECT_EQ(repeat->c, 30);
    // The last drag was at x 30 and the area starts at x 10, so the inside point is 30 - 10 = 20.
    EXPECT_EQ(repeat->e, 20) << "inside point";
    EXPECT_TRUE(gInput.xOnRButtonUp(0, 0, 0));
    EXPECT_EQ(inputEvents(), (Events{"12 3 1"}));
}

TEST_F(InputDispatchTest, RightPressesPostFourteenAndFifteenAndExcludeLeftPresses) {
    EXPECT_TRUE(gInput.xOnRButtonDown(15, 15, 0));
    EXPECT_EQ(control(1)->nState, xk_STATE_NORMAL);
    EXPECT_FALSE(gInput.xOnLButtonDown(65, 15, 0)) << "left during right";
    EXPECT_FALSE(gInput.xOnLButtonDblClk(65, 15, 0)) << "a double click during right";
    // Unlike a left press, a right press still posts its release event after the mouse has left
    // the button.
    EXPECT_TRUE(gInput.xOnMouseMove(300, 300, 0));
    EXPECT_TRUE(gInput.xOnRButtonUp(300, 300, 0)) << "released anywhere";
    EXPECT_EQ(inputEvents(), (Events{"14 1 0", "15 1 0"}));

    EXPECT_TRUE(gInput.xOnLButtonDown(15, 15, 0));
    // The refused right press must leave the left one untouched, so that the left release below
    // still activates button 1.
    EXPECT_FALSE(gInput.xOnRButtonDown(65, 15, 0)) << "right during left";
    EXPECT_FALSE(gInput.xOnRButtonUp(65, 15, 0));
    EXPECT_TRUE(gInput.xOnLButtonUp(15, 15, 0));
    EXPECT_TRUE(gInput.xOnLButtonDblClk(15, 15, 0)) << "a double click presses like a press";
    EXPECT_EQ(control(1)->nState, xk_STATE_PRESSED);
    EXPECT_TRUE(gInput.xOnLButtonUp(15, 15, 0));
    EXPECT_EQ(inputEvents(), (Events{"3 1 0", "3 1 0"}));
}

TEST_F(InputDispatchTest, CheckBoxesFlipAndRadiosSelectWithinTheirGroup) {
    gInput.xOnLButtonDown(65, 55, 0);
    gInput.xOnLButtonUp(65, 55, 0);
    gInput.xOnLButtonDown(105, 55, 0);
    gInput.xOnLButtonUp(105, 55, 0);
    gInput.xOnLButtonDown(135, 55, 0);
    gInput.xOnLButtonUp(135, 55, 0);
    gInput.xOnLButtonDown(135, 55, 0);
    gInput.xOnLButtonUp(135, 55, 0);
    // Selecting radio 6 clears radio 5 without an event of its own, so there is no "18 5 0"
    // between the last two.
    EXPECT_EQ(inputEvents(), (Events{"17 4 1", "18 5 1", "18 6 1"})) << "a selected radio posts nothing";
    EXPECT_EQ(control(4)->nChecked, 1);
    EXPECT_EQ(control(5)->nChecked, 0);
    EXPECT_EQ(control(6)->nChecked, 1);
    gInput.xSelectRadioById(5);
    EXPECT_EQ(control(6)->nChecked, 0);
    // Unlike a selection, this leaves the group with no radio checked.
    gInput.xUncheckRadioGroup(7);
    EXPECT_EQ(control(5)->nChecked, 0);
}

TEST_F(InputDispatchTest, KeysGoToTheFieldThenDefaultButtonThenHotkeysElseEventFive) {
    // Nothing has the focus yet, so 13 reaches default button 2 and the letters reach the hotkeys
    // of check box 4 and button 1.
    gInput.xRouteKey(13);
    gInput.xRouteKey('c');
    gInput.xRouteKey('q');
    EXPECT_EQ(inputEvents(), (Events{"3 2 0", "17 4 1", "3 1 0"}));
    EXPECT_EQ(control(2)->nState, xk_STATE_NORMAL) << "the flash ends in the normal state";

    EXPECT_TRUE(gInput.xOnLButtonDown(20, 105, 0));
    EXPECT_EQ(gInput.pFocused, control(8));
    gInput.xOnLButtonUp(20, 105, 0);
    gInput.xRouteKey('q'); // the field uses letters
    // The field does not take '!' and no control has it as a hotkey, so it ends as event 5 with
    // its character code, 33.
    gInput.xRouteKey('!');
    EXPECT_EQ(inputEvents(), (Events{"5 33 0"}));
    windowLog().clear();
    // The caret is drawn on every fourth tick, so eight ticks give two log entries; the log was
    // cleared to count just these.
    for (int i = 0; i < 8; ++i) gInput.xOnTimerTick(0);
    EXPECT_EQ(std::count(windowLog().begin(), windowLog().end(), "caret 8"), 2);

    // With button 2 disabled and the focus dropped, 13 has no taker left and falls through to
    // event 5.
    control(2)->xSetState(xk_STATE_DISABLED);
    gInput.xDropFocus();
    EXPECT_EQ(gInput.pFocused, nullptr);
    gInput.xRouteKey(13);
    EXPECT_EQ(inputEvents(), (Events{"5 13 0"})) << "no usable default button";
}

TEST_F(InputDispatchTest, ReferencesToACoveredWindowAreDropped) {
    gInput.xOnMouseMove(15, 15, 0);
    ASSERT_EQ(gInput.pHover, control(1));
    // Taken before the dialog opens, so that the later check looks at the very button that was
    // highlighted.
    TestControl* b1 = control(1);
    ASSERT_EQ(openDialog<2>(1, 100, 100), 0);
    takeEvents();
    // The dialog stands at (100,100) and its button at (0,0) inside it, so (105,105) is the
    // button's point (5,5).
    EXPECT_TRUE(gInput.xOnLButtonDown(105, 105, 0)) << "window point of the dialog's button";
    EXPECT_EQ(gInput.pHover, nullptr);
    EXPECT_EQ(b1->nState, xk_STATE_NORMAL);
    EXPECT_TRUE(gInput.xOnLButtonUp(106, 106, 0));
    auto events = inputEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "3 50 0");
    gDialogStack.xCloseDialog();
    EXPECT_EQ(gInput.pPressed, nullptr) << "closing a window resets the input state";
}

TEST(Modifiers, ViewFlagsBecomeEngineBits) {
    EXPECT_EQ(xcInput::xGetModifiers(0), 0);
    EXPECT_EQ(xcInput::xGetModifiers(4), 4);
    EXPECT_EQ(xcInput::xGetModifiers(8), 2);
    // Bit 1 has no counterpart and is dropped: 4 | 8 | 1 gives 4 + 2 = 6.
    EXPECT_EQ(xcInput::xGetModifiers(4 | 8 | 1), 6);
}

} // namespace
