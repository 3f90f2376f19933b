// The driver's answers to the boxes a person's turn leaves open: the question that waits at a turn's
// start gets the No the game gives where no box can open, and the box is named in the log.
#include <string>
#include <vector>

#include "dialogs/common_dialogs.h"
#include "engine/debug_log.h"
#include "tests/tools/popup_screen_fixture.h"
#include "tools/sim/sim_boxes.h"

namespace {

std::string gLogged;
std::vector<int16_t> gAnswers;

using SimBoxes = PopupScreen;

TEST_F(SimBoxes, AWaitingQuestionIsAnsweredNoAndNamed) {
    const xDebugSettings before = xGetDebugSettings();
    xDebugSettings capture = before;
    capture.pfnPrint = [](const char* text) { gLogged += text; };
    xSetDebugSettings(capture);
    gLogged.clear();
    gAnswers.clear();
    confirmBoxOpen(
        "Keep the quest?", "Your target is", "at peace now.", nullptr, nullptr,
        [](int16_t answer) { gAnswers.push_back(answer); }, 1, 0);
    ASSERT_EQ(gDialogStack.nCount, 1);
    dv3sim::answerOpenBoxes();
    xSetDebugSettings(before);
    EXPECT_EQ(gDialogStack.nCount, 0);
    EXPECT_EQ(gAnswers, std::vector<int16_t>{0});
    EXPECT_EQ(gLogged,
              "dv3-sim: side 0: question box \"Keep the quest?\" \"Your target is\" \"at peace now.\" "
              "answered No\n");
    dv3sim::answerOpenBoxes(); // nothing open: nothing answered
    EXPECT_EQ(gAnswers.size(), 1u);
}

} // namespace
