/*
 * Drives the shared dialogs in real windows on the headless screen. For a modal box a test first
 * queues steps with after(), then opens the box; its loop pumps the fixture's host, which runs the
 * front step once that step's window is on top, and the step posts the event that closes the box.
 * The steps must be queued before the opening call, as that returns only after the answer. Dialogs
 * that are not modal are driven by direct calls to their handlers or functions.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/common_dialogs.h"
#include "dialogs/list_pick.h"
#include "dialogs/progress_window.h"
#include "dialogs/text_input.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "engine/text_table.h"
#include "net/out_of_step.h"
#include "setup/game_startup.h"
#include "tests/dialogs/dialog_window_fixture.h"

namespace {

// Gives the id that xGetCurrentId() reports while the dialog is on top, which differs from the
// window's constant. Steps are matched by this id: with a wrong one the step never runs and the
// loop ends only through the fixture's quit after five seconds.
uint32_t listOf(int32_t window) {
    switch (window) {
    case kMessageBoxWindow:
        return 103;
    case kConfirmBoxWindow:
        return 196;
    case kTextInputWindow:
        return 104;
    case kListPickWindow:
        return 182;
    case kProgressWindow:
        return 147;
    default:
        return 0;
    }
}

// A missing label gives a readable word instead of null, so the callers can join the result to a
// string. The text belongs to the label, so the steps copy it while the box is still open.
const char* labelText(int32_t id) {
    auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
    return l ? l->szText : "(none)";
}

std::vector<int16_t> gAnswers;
void record(int16_t a) {
    gAnswers.push_back(a);
}

using DialogWindows = DialogWindowTest;

TEST_F(DialogWindows, TheMessageBoxClosesOnAKeyOrAClickOutsideAndAnswersMinusOne) {
    // Three ways to close: a key, a left press and the activation of control 3. The explicit
    // std::function gives the three lambdas one type for the list.
    for (auto close : {std::function<void()>([] { post(xk_EV_KEY, 19); }),
                       std::function<void()>([] { post(xk_EV_LBUTTON, 1); }),
                       std::function<void()>([] { post(xk_EV_ACTIVATED, 3); })}) {
        std::string title;
        // Two steps wait for the same window. The first posts events that must leave the box open;
        // the second, with the real close, can run only if the box is still on top.
        after(listOf(kMessageBoxWindow), [&] {
            title = labelText(1) + std::string("|") + labelText(2);
            post(xk_EV_TIMER, 0);   // ignored
            post(xk_EV_LBUTTON, 0); // a release is no close
        });
        after(listOf(kMessageBoxWindow), close);
        EXPECT_EQ(messageBoxOpen("Saved", "The game is saved."), -1);
        EXPECT_EQ(title, "Saved|The game is saved.");
        // The main screen is not part of this count, so 0 means that no dialog is left over it.
        EXPECT_EQ(gDialogStack.nCount, 0);
    }
}

// A machine out of step with another tells the player in a box, the log names the round, and the
// program ends once the box is closed (DV3_DIALOG_SCREENSHOTS keeps the box as out_of_step.bmp).
TEST_F(DialogWindows, OutOfStepTheGameSaysSoInABoxAndEnds) {
    std::string text;
    after(listOf(kMessageBoxWindow), [&] {
        text = labelText(1) + std::string("|") + labelText(2);
        // The box is drawn here so that the screenshot shows it.
        gDialogStack.xDrawDirty();
        if (const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS"); dir && *dir) {
            gPalette.xLoad("DRV3.PAL");
            EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/out_of_step.bmp"));
        }
        EXPECT_FALSE(gVorn.xQuitRequested()) << "the box is read before the program ends";
        post(xk_EV_KEY, 19);
    });
    // The capture must exist before the call, as the log line is written during it.
    xcDebugCapture log;
    endOutOfStepGame(4, 2);
    EXPECT_EQ(text, std::string(kOutOfStepTitle) + "|" + kOutOfStepText);
    EXPECT_NE(log.xText().find("out of step with player 2 from round 4"), std::string::npos) << log.xText();
    EXPECT_TRUE(gVorn.xQuitRequested());
}

// Button 2 is Yes and 3 is No. A modal box returns the answer and also calls back, for No only
// with the flag set. One that is not modal returns 0 at once, so its answer comes through the
// callback alone.
TEST_F(DialogWindows, TheQuestionBoxAnswersAndCallsBackOnNoOnlyWhenAsked) {
    const struct {
        int32_t button;
        int16_t onNo, modal, result;
        std::vector<int16_t> calls;
    } cases[] = {
        {2, 0, 1, kConfirmYes, {1}}, {3, 0, 1, kConfirmNo, {}}, {3, 1, 1, kConfirmNo, {0}},
        {2, 0, 0, 0, {1}},           {3, 0, 0, 0, {}},          {3, 1, 0, 0, {0}},
    };
    for (const auto& c : cases) {
        gAnswers.clear();
        std::string lines;
        // Only a modal box runs a loop that takes steps. A step queued for the other kind would
        // stay at the front of the queue and be taken in a later case.
        if (c.modal)
            after(listOf(kConfirmBoxWindow), [&] {
                lines = std::string(labelText(1)) + "|" + labelText(4) + "|" + labelText(7);
                post(xk_EV_ACTIVATED, c.button);
            });
        const int16_t r = confirmBoxOpen("Raze", "Raze the city?", nullptr, nullptr, "It is lost.", record,
                                         c.onNo, c.modal);
        EXPECT_EQ(r, c.result);
        if (!c.modal) {
            EXPECT_EQ(gDialogStack.nCount, 1) << "open until answered";
            xcEvent ev;
            ev.xSet(xk_EV_ACTIVATED, c.button, 0, 0, 0, 0, 0);
            // Nothing pumps events for this box, so the button press is handed to its handler
            // directly.
            EXPECT_EQ(confirmBoxOnEvent(ev), 0);
        } else {
            EXPECT_EQ(lines, "Raze|Raze the city?|It is lost.");
        }
        EXPECT_EQ(gAnswers, c.calls) << "button " << c.button << " onNo " << c.onNo << " modal " << c.modal;
        EXPECT_EQ(gDialogStack.nCount, 0);
    }
}

// With a main screen open the exit really asks, and the player's button decides whether the
// program may end.
TEST_F(DialogWindows, QuittingAsksTheQuestionOfGroup252) {
    std::string title;
    after(listOf(kConfirmBoxWindow), [&] {
        title = labelText(1);
        post(xk_EV_ACTIVATED, 3);
    });
    EXPECT_FALSE(confirmAppExit()) << "No keeps the game";
    EXPECT_EQ(title, gTextTable.xGetString(252, 0));
    after(listOf(kConfirmBoxWindow), [] { post(xk_EV_ACTIVATED, 2); });
    EXPECT_TRUE(confirmAppExit()) << "Yes ends it";
}

// Three steps in a fixed order: the right press on the box, a key in the help window 101, then No
// in the box. The last can run only after the help has closed and the box is on top again. The
// right press on Yes must not count as an answer, so the result is still No.
TEST_F(DialogWindows, ARightPressOnAControlShowsItsHelpUntilAKey) {
    std::string help;
    after(listOf(kConfirmBoxWindow), [] { post(xk_EV_RPRESS, 2); });
    after(101, [&] {
        help = std::string(labelText(1)) + "|" + labelText(2);
        post(xk_EV_KEY, 'a');
    });
    after(listOf(kConfirmBoxWindow), [] { post(xk_EV_ACTIVATED, 3); });
    EXPECT_EQ(confirmBoxOpen("Quit", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1), kConfirmNo);
    EXPECT_EQ(help, "Yes|Answers yes.");
}

TEST_F(DialogWindows, TextInputGivesTheFieldOnOkAndNullOnCancel) {
    after(listOf(kTextInputWindow), [] {
        // The keys go straight to the input routing, while OK is posted and handled later, so the
        // field holds all three letters by then. Typing adds to the initial text: "Ha" and "Rik"
        // give "HaRik".
        for (char ch : std::string("Rik")) gInput.xRouteKey(ch);
        post(xk_EV_ACTIVATED, 5);
    });
    const char* typed = textInputOpen("Name of the side", nullptr, nullptr, "Ha", 20);
    ASSERT_NE(typed, nullptr);
    EXPECT_STREQ(typed, "HaRik");

    after(listOf(kTextInputWindow), [] {
        gInput.xRouteKey('x');
        post(xk_EV_ACTIVATED, 6);
    });
    EXPECT_EQ(textInputOpen("Name", nullptr, nullptr, nullptr, 20), nullptr) << "Cancel, even after typing";

    // A long initial text and no limit of the caller's: the field and the answer stay in bounds.
    const std::string longText(200, 'w');
    after(listOf(kTextInputWindow), [] { post(xk_EV_ACTIVATED, 5); });
    // The limit of 0 sets no bound of its own; 200 letters go in and at most 64 come back.
    typed = textInputOpen(nullptr, nullptr, nullptr, longText.c_str(), 0);
    ASSERT_NE(typed, nullptr);
    EXPECT_LE(std::strlen(typed), 64u);
    after(listOf(kTextInputWindow), [] { post(xk_EV_ACTIVATED, 5); });
    // An empty string means OK on an empty field and null means Cancel, so callers must tell the
    // two apart.
    EXPECT_STREQ(textInputOpen(nullptr, nullptr, nullptr, "", 8), "") << "OK with nothing typed";
}

struct Picked {
    int calls = 0;
    uint16_t index = 0;
    std::string key;
};
// The callback is a plain function without a context argument, so its result has to land in a
// global. The key is copied, which lets the test read it after the dialog has closed.
Picked gPicked;
void picked(uint16_t index, const char* key) {
    ++gPicked.calls;
    gPicked.index = index;
    gPicked.key = key;
}

// The rows show scaled values: 7 x 3 / 2 is 10, which reaches the threshold of 10 and doubles to
// 20, and 0 is raised to 1. The blank row follows the records, at index 2 here.
TEST_F(DialogWindows, ListPickShowsScaledRowsAndAnswersThroughItsCallback) {
    std::vector<ListPickRec> recs(2);
    std::strcpy(recs[0].szKey, "SPEAR");
    std::strcpy(recs[0].szName, "Spearmen");
    recs[0].nValue = 7;
    std::strcpy(recs[1].szKey, "BOW");
    std::strcpy(recs[1].szName, "Archers");
    recs[1].nValue = 0;
    gPicked = {};
    listPickOpen(recs.data(), 2, true, 3, 2, 10, 2, 9, "SPEAR", picked); // 9: beyond the rows
    recs.clear();                                                        // the dialog keeps its own copy
    ASSERT_EQ(gDialogStack.xGetCurrentId(), listOf(kListPickWindow));
    EXPECT_STREQ(xGetListItemText(2, 0), "Spearmen (20)");
    EXPECT_STREQ(xGetListItemText(2, 1), "Archers (1)");
    EXPECT_STREQ(xGetListItemText(2, 2), "Blank (0)");
    EXPECT_EQ(xGetListSelection(2), 2) << "clamped to the last row";

    auto event = [](int16_t type, int32_t a, int32_t b = 0) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, 0, 0);
        return listPickOnEvent(ev);
    };
    // Selecting a row only moves the choice; control 1 then confirms it and closes the dialog.
    event(xk_EV_LISTSELECT, 2, 1);
    event(xk_EV_ACTIVATED, 1);
    EXPECT_EQ(gPicked.calls, 1);
    EXPECT_EQ(gPicked.index, 1);
    EXPECT_EQ(gPicked.key, "BOW");
    EXPECT_EQ(gDialogStack.nCount, 0);

    ListPickRec one{};
    std::strcpy(one.szKey, "K");
    // With one record the blank row is row 1. Choosing it reports kListPickBlank and an empty key,
    // not its row number.
    listPickOpen(&one, 1, true, 1, 1, 0, 1, -1, "K", picked); // below 0: the blank row
    EXPECT_EQ(xGetListSelection(2), 1);
    event(xk_EV_LISTDBLCLICK, 2, 1);
    EXPECT_EQ(gPicked.index, kListPickBlank);
    EXPECT_EQ(gPicked.key, "");

    listPickOpen(&one, 1, false, 1, 0, 0, 1, 0, "K", picked);
    event(xk_EV_LBUTTON, 1);
    // The count stays at 2, one call from each of the two dialogs before.
    EXPECT_EQ(gPicked.calls, 2) << "a click outside closes without an answer";
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(DialogWindows, TheProgressBarShowsThePercentAndClosesOnlyItself) {
    progressBegin("Loading the game");
    ASSERT_EQ(gDialogStack.xGetCurrentId(), listOf(kProgressWindow));
    // The text shows the percent as it was set, even past 100, and 150 - 200 then shows -50.
    progressSet("Reading the cities", 150);
    EXPECT_STREQ(labelText(2), "150 %");
    EXPECT_STREQ(labelText(3), "Reading the cities");
    progressAdvance(-200);
    EXPECT_STREQ(labelText(2), "-50 %");
    progressEnd();
    EXPECT_EQ(gDialogStack.nCount, 0);
    // A second end must not close whatever is on top instead, so the main screen has to be open
    // still.
    progressEnd(); // nothing left to close
    EXPECT_TRUE(gDialogStack.bMainOpen != 0);
}

} // namespace
