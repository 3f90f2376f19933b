// The reports menu and the kills report in their windows on the headless screen: which reports can
// be chosen, a report chosen from a report's menu taking its place, and the kills report's lines.
#include "dialogs/reports_menu.h"

#include <cstdlib>
#include <string>

#include "dialogs/kill_counts.h"
#include "dialogs/reports.h"
#include "engine/control_calls.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "rules/turn_sequencer.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/game_state.h"

namespace {

class ReportWindows : public DialogWindowTest {
protected:
    void SetUp() override {
        DialogWindowTest::SetUp();
        resetGameState();
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nTurn = 1;
        g.nCurSide = 0;
        for (int s = 0; s < 3; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side%d", s);
        }
    }
    static void send(int16_t type, int32_t a = 0) {
        xcEvent ev;
        ev.xSet(type, a, 0, -1, -1, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    static const char* labelText(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "(none)";
    }
    static uint16_t state(int32_t id) {
        auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
        return c ? c->nState : 0xFFFF;
    }
    // Keeps a screenshot as `name`.bmp when DV3_DIALOG_SCREENSHOTS names a folder.
    static void shot(const char* name) {
        gDialogStack.xDrawDirty();
        const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS");
        if (!dir || !*dir) return;
        gPalette.xLoad("DRV3.PAL");
        EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/" + name + ".bmp"));
    }
};

TEST_F(ReportWindows, TheMenuOffersWhatTheGameHas) {
    reportsMenuOpen(300, 200, 1);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    bool flags[kReports];
    getReportsMenuFlags(flags);
    EXPECT_TRUE(flags[4]) << "the kills report";
    EXPECT_FALSE(flags[2]) << "the diplomatic report without the diplomacy rule";
    EXPECT_FALSE(flags[11]) << "the events report on turn 1";
    EXPECT_EQ(state(16), xk_STATE_NORMAL);
    EXPECT_EQ(state(14), xk_STATE_DISABLED);
    g.Options.byRules = 0x08;
    getReportsMenuFlags(flags);
    EXPECT_TRUE(flags[2]);
}

TEST_F(ReportWindows, AReportChosenFromAReportsMenuTakesItsPlace) {
    reportsMenuOpen(300, 200, 1);
    send(xk_EV_HOVER, 16);
    send(xk_EV_LBUTTON, 0); // the release of the opening click only arms
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    send(xk_EV_LBUTTON, 0);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 169u);
    EXPECT_EQ(gDialogStack.nCount, 1);

    send(xk_EV_ACTIVATED, 3);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    EXPECT_EQ(gDialogStack.nCount, 2);
    send(xk_EV_HELDRELEASE, 16);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 169u);
    EXPECT_EQ(gDialogStack.nCount, 1) << "the new report in the old one's place";
}

// Side 0 killed two of side 1's armies and lost a hero to it, and won one battle against it.
TEST_F(ReportWindows, TheKillsReportShowsTheCountersAgainstTheChosenSideOrTheTotals) {
    addKillCount(0, 0, 1, 2);
    addKillCount(0, 1, 1, 2);
    addKillCount(1, 1, 0, 1);
    addKillCount(1, 0, 0, 1);
    addKillCount(4, 0, 1, 1);
    addKillCount(4, 0, 0, 1);
    killsReportOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 169u);
    EXPECT_STREQ(labelText(9), "Side0 in all");
    EXPECT_STREQ(labelText(27), "0 armies lost") << "0 takes the plural";
    EXPECT_STREQ(labelText(29), "1 hero lost");
    EXPECT_STREQ(labelText(31), "1 battle won,  0 lost");
    EXPECT_EQ(state(19), xk_STATE_DISABLED) << "the chosen side";
    EXPECT_EQ(state(20), xk_STATE_NORMAL);
    EXPECT_EQ(state(23), xk_STATE_DISABLED) << "a side not in the game";
    shot("kills_report");

    send(xk_EV_ACTIVATED, 20);
    EXPECT_STREQ(labelText(9), "Against Side1");
    EXPECT_STREQ(labelText(27), "2 of their armies slain");
    EXPECT_STREQ(labelText(29), "0 of their heroes slain");
    EXPECT_EQ(state(19), xk_STATE_NORMAL);
    EXPECT_EQ(state(20), xk_STATE_DISABLED);
    send(xk_EV_ACTIVATED, 2);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

} // namespace
