// The windows between a network game's choice of scenario and its set-up, as the game folder
// builds them, on the headless display: the scenario data check's verdict on host and guest, and
// the host's game name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/picture_control.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "net/net_game_name.h"
#include "net/scenario_check.h"
#include "net/scenario_checksum.h"
#include "platform/display.h"
#include "tests/net/net_window_fixture.h"
#include "tests/support/posted_messages.h"
#include "tests/support/temp_folder.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_messages.h"
#include "world/save_header.h"

namespace {

class StartWindows : public NetWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(copyBuiltGameFolder(folder));
        ASSERT_NO_FATAL_FAILURE(openEngine());
        installFileFolders();
        std::strcpy(gScenario, "KALDMERE");
        gPostedMsgs.clear();
        gNet.pfnMessageHandler = recordAndDispatch;
        gNet.nPlayers = 2;
        ASSERT_NO_FATAL_FAILURE(openMainMenuScreen());
    }
    void TearDown() override {
        gNet.pfnMessageHandler = nullptr;
        gNet.nLocalPlayer = 0;
        gNet.nPlayers = 1;
        closeEngine();
    }
    static int32_t picture(int32_t id) {
        auto* p = dynamic_cast<xcPictureControl*>(gDialogStack.xFindControl(id));
        return p ? p->nPicture : -1;
    }
    TempGameFolder folder;
};

// The other machine's answer decides each player's mark and the verdict; only the host may go on,
// and only with the same data everywhere. A machine whose own data differ is told so.
TEST_F(StartWindows, TheDataCheckShowsEachAnswerAndTheVerdictAndOnlyTheHostAcceptsSameData) {
    const struct {
        const char* what;
        int16_t local, otherFound;
        bool otherSame;
        const char* status;
        int32_t otherMark;
        const char* told;
        bool accept;
    } cases[] = {
        {"the same data", 0, 1, true, "Verified!", kCheckSamePicture, "", true},
        {"the guest lacks the files", 0, 0, false, "Incompatible!", kCheckMissingPicture,
         "Another machine's scenario data differ from the host's.", false},
        {"the guest's data differ", 1, 1, false, "Incompatible!", kCheckDiffersPicture,
         "This machine's scenario data differ from the host's.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gNet.nLocalPlayer = c.local;
        gPostedMsgs.clear();
        scenarioCheckOpen();
        ASSERT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kScenarioCheckList));
        ASSERT_EQ(postedOf(MSG_SCENARIO_CHECK).size(), 1u);
        const uint32_t own = checksumScenarioFiles();
        const int16_t other = static_cast<int16_t>(1 - c.local);
        if (c.local == 1) msgScenarioCheck(1, 1, own); // what this guest's own post does at the host
        EXPECT_EQ(label(17), "Waiting..");
        msgScenarioCheck(other, c.otherFound, c.otherSame ? own : own ^ 1);
        if (c.local == 0) msgScenarioCheck(0, 1, own);
        EXPECT_EQ(label(17), c.status);
        EXPECT_EQ(label(4 + c.local), "Player " + std::to_string(c.local + 1) + " (me)");
        EXPECT_EQ(picture(18 + other), c.local == 0 ? c.otherMark : kCheckSamePicture);
        EXPECT_EQ(picture(18 + c.local), c.local == 0 ? kCheckSamePicture : c.otherMark);
        EXPECT_EQ(label(27), c.told);
        if (c.local == 1) shoot("scenario_check_differs.bmp");
        const bool host = c.local == 0;
        EXPECT_EQ(state(2), c.accept && host ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        EXPECT_EQ(state(3), host ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        send(xk_EV_ACTIVATED, 2);
        EXPECT_EQ(postedOf(MSG_SCENARIO_CHECK_ACCEPT).size(), c.accept && host ? 1u : 0u);
        if (gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kScenarioCheckList)) {
            msgScenarioCheckCancel();
            EXPECT_NE(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kScenarioCheckList));
        }
        gDialogStack.xCloseAll();
        ASSERT_EQ(gDialogStack.xOpenMainScreen(1, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
    }
}

// The host's name window: a name of spaces keeps OK disabled; OK sends the name cleaned into a file
// name part with the number kept, then the set-up's ready check.
TEST_F(StartWindows, TheGameNameWindowSendsACleanedNameAndTheNumberKept) {
    gNetGameName[0] = 0;
    gNetSaveKeep = 1;
    applyNetGameName();
    netGameNameOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kNetGameNameList));
    EXPECT_EQ(state(2), xk_STATE_DISABLED);
    xSetEditText(5, "   ");
    send(xk_EV_EDITCHANGED, 5);
    EXPECT_EQ(state(2), xk_STATE_DISABLED) << "only spaces";
    xSetEditText(5, "Bay/North:2");
    send(xk_EV_EDITCHANGED, 5);
    EXPECT_EQ(state(2), xk_STATE_NORMAL);
    send(xk_EV_SLIDER, 6, 4);
    EXPECT_EQ(label(7), "4");
    EXPECT_STREQ(gSaveHeader.szGame, "") << "the window changes nothing shared before OK";
    send(xk_EV_ACTIVATED, 2);
    EXPECT_NE(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kNetGameNameList));
    ASSERT_EQ(postedOf(MSG_GAME_NAME).size(), 1u);
    EXPECT_EQ(postedOf(MSG_SETUP_READY_CHECK).size(), 1u);
    EXPECT_STREQ(gSaveHeader.szGame, "Bay_North_2");
    EXPECT_EQ(gSaveHeader.nKeep, 4);
}

} // namespace
