// The reports menu and the kills report in their windows on the headless screen: which reports can
// be chosen, a report chosen from a report's menu taking its place, and the kills report's lines.
#include "dialogs/reports_menu.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogs/kill_counts.h"
#include "dialogs/production_report.h"
#include "dialogs/reports.h"
#include "dialogs/ruin_reports.h"
#include "engine/control_calls.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "mapscreen/map_action_targets.h"
#include "rules/attack_reports.h"
#include "rules/battle_resolution.h"
#include "rules/city_owner.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/game_state.h"
#include "world/options_records.h"
#include "world/turn_sequencer.h"

namespace {

// Fixture for the report windows: turn 1 of a game with sides 0 to 2, side 0 being the current
// one. Tests change the global game state directly and then read the labels of the window on top.
class ReportWindows : public DialogWindowTest {
protected:
    void SetUp() override {
        DialogWindowTest::SetUp();
        resetGameState();
        // The sequencer is a global of its own, so it is replaced here besides the reset of the
        // game state.
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nTurn = 1;
        g.nCurSide = 0;
        for (int s = 0; s < 3; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side%d", s);
        }
    }
    // Sent through the dialog stack, so the event reaches whichever window is on top, a report or
    // the menu over it.
    static void send(int16_t type, int32_t a = 0) {
        xcEvent ev;
        ev.xSet(type, a, 0, -1, -1, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    // Returns the label's own buffer, not a copy: the text behind the pointer changes when the
    // window refreshes.
    static const char* labelText(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "(none)";
    }
    // 0xFFFF marks a control that is missing or cannot be enabled.
    static uint16_t state(int32_t id) {
        auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
        return c ? c->nState : 0xFFFF;
    }
    // Keeps a screenshot as `name`.bmp when DV3_DIALOG_SCREENSHOTS names a folder.
    static void shot(const char* name) {
        // The window is drawn even when no picture is wanted, so drawing is exercised in each test
        // that calls this.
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
    // Flag i belongs to button 12 + i, so the states of buttons 16 and 14 below must agree with
    // flags 4 and 2.
    getReportsMenuFlags(flags);
    EXPECT_TRUE(flags[4]) << "the kills report";
    EXPECT_FALSE(flags[2]) << "the diplomatic report without the diplomacy rule";
    EXPECT_FALSE(flags[11]) << "the events report on turn 1";
    EXPECT_EQ(state(16), xk_STATE_NORMAL);
    EXPECT_EQ(state(14), xk_STATE_DISABLED);
    // Switches the diplomacy rule on. The flags are worked out from the options at each call, so
    // they change without the menu being opened again.
    g.Options.byRules = 0x08;
    getReportsMenuFlags(flags);
    EXPECT_TRUE(flags[2]);
}

TEST_F(ReportWindows, AReportChosenFromAReportsMenuTakesItsPlace) {
    reportsMenuOpen(300, 200, 1);
    send(xk_EV_HOVER, 16);
    send(xk_EV_LBUTTON, 0); // the release of the opening click only arms
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    // The menu is armed now, so this release runs button 16. The menu closes as the kills report
    // opens, which leaves one window.
    send(xk_EV_LBUTTON, 0);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 169u);
    EXPECT_EQ(gDialogStack.nCount, 1);

    // Button 3 of a report opens the menu on top of it, so the report stays below and the stack
    // holds two windows.
    send(xk_EV_ACTIVATED, 3);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    EXPECT_EQ(gDialogStack.nCount, 2);
    // A release on a held button chooses at once, with no arming before it. Menu and old report
    // both go; since the new report has the same id as the old one, the count is what proves the
    // replacement.
    send(xk_EV_HELDRELEASE, 16);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 169u);
    EXPECT_EQ(gDialogStack.nCount, 1) << "the new report in the old one's place";
}

// A city that changes hands shows in the city report at once when it is on top, and once it is
// uncovered when another window covered it; the ranking reads its scores again the same way.
TEST_F(ReportWindows, TheCityReportAndTheRankingShowACityThatChangedHands) {
    // Three cities, of which side 0 holds the first. The others are handed over one at a time
    // below.
    g.nCity = 3;
    for (int c = 0; c < 3; ++c) {
        g.City[c].nOwner = static_cast<uint8_t>(c == 0 ? 0 : 1);
        g.City[c].nLevel = 3;
    }
    cityReportOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 163u);
    EXPECT_STREQ(labelText(8), "You hold 1 city");
    g.City[1].nOwner = 0;
    // Writing the owner tells no window anything; this call makes the open report count again. The
    // label must also change from the singular to the plural.
    broadcastCityChanged(1);
    EXPECT_STREQ(labelText(8), "You hold 2 cities");

    send(xk_EV_ACTIVATED, 3); // the reports menu over the report
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 159u);
    // The change comes while the menu covers the report, so the report has to catch up when it is
    // uncovered.
    g.City[2].nOwner = 0;
    broadcastCityChanged(2);
    gDialogStack.xCloseDialog();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 163u);
    EXPECT_STREQ(labelText(8), "You hold 3 cities");
    send(xk_EV_ACTIVATED, 2);

    // Side 0 is back to one city. No window is open, so nothing needs to be told.
    g.City[1].nOwner = g.City[2].nOwner = 1;
    rankingOpen();
    // Copied into a string because the label's buffer is rewritten by the refresh; a kept pointer
    // would compare the new text with itself.
    const std::string before = labelText(6);
    g.City[1].nOwner = g.City[2].nOwner = 0;
    // Two cities changed but one is announced, which suffices because the ranking reads all its
    // scores again.
    broadcastCityChanged(1);
    EXPECT_NE(labelText(6), before) << "side 0 now holds every city";
    send(xk_EV_ACTIVATED, 2);
    broadcastCityChanged(1); // closed: nothing is told
}

// Side 0 killed two of side 1's armies and lost a hero to it, and won one battle against it.
TEST_F(ReportWindows, TheKillsReportShowsTheCountersAgainstTheChosenSideOrTheTotals) {
    // Counts between two sides and a side's totals are entered separately. With 0 then 1 as the
    // sides, the two armies are side 0's kills against side 1; with 1 twice, the same two armies
    // go into side 1's own total of losses.
    addKillCount(0, 0, 1, 2);
    addKillCount(0, 1, 1, 2);
    addKillCount(1, 1, 0, 1);
    addKillCount(1, 0, 0, 1);
    addKillCount(4, 0, 1, 1);
    addKillCount(4, 0, 0, 1);
    killsReportOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 169u);
    // The report opens on the current side itself, which shows its totals instead of a comparison.
    EXPECT_STREQ(labelText(9), "Side0 in all");
    EXPECT_STREQ(labelText(27), "0 armies lost") << "0 takes the plural";
    EXPECT_STREQ(labelText(29), "1 hero lost");
    EXPECT_STREQ(labelText(31), "1 battle won,  0 lost");
    // Button 19 + s chooses side s, so 20 is side 1 and 23 is side 4.
    EXPECT_EQ(state(19), xk_STATE_DISABLED) << "the chosen side";
    EXPECT_EQ(state(20), xk_STATE_NORMAL);
    EXPECT_EQ(state(23), xk_STATE_DISABLED) << "a side not in the game";
    shot("kills_report");

    // Against another side the lines turn from losses to kills. The 2 comes from the count between
    // sides 0 and 1; the heroes stay at 0 because the hero that fell was side 0's own.
    send(xk_EV_ACTIVATED, 20);
    EXPECT_STREQ(labelText(9), "Against Side1");
    EXPECT_STREQ(labelText(27), "2 of their armies slain");
    EXPECT_STREQ(labelText(29), "0 of their heroes slain");
    EXPECT_EQ(state(19), xk_STATE_NORMAL);
    EXPECT_EQ(state(20), xk_STATE_DISABLED);
    send(xk_EV_ACTIVATED, 2);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

// Six arrivals: two pages that wrap both ways; a first city the game does not have leaves its line
// empty, and an arrival without a second city names the first alone.
TEST_F(ReportWindows, TheProductionReportPagesItsArrivalsAndChecksTheirCities) {
    // With two cities the valid indexes are 0 and 1, which makes both 200 and -1 below out of
    // range.
    g.nCity = 2;
    std::strcpy(g.City[0].szName, "Tarn");
    std::strcpy(g.City[1].szName, "Mere");
    g.nArrival = 6;
    // The first value is the city of the arrival and the last the one it came from. A produced
    // army names its city alone, although the last value is 0, a valid city.
    for (int i = 0; i < 6; ++i) g.Arrival[i] = ArrivalRec{0, ARRIVAL_PRODUCED, 1, 0};
    g.Arrival[1] = ArrivalRec{1, ARRIVAL_VECTORED_IN, 1, 0};
    g.Arrival[2] = ArrivalRec{200, ARRIVAL_PRODUCED, 1, 0};
    g.Arrival[3] = ArrivalRec{1, ARRIVAL_VECTORED_OUT, 1, -1};
    productionReportOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 167u);
    EXPECT_STREQ(labelText(5), "6 armies this turn");
    EXPECT_STREQ(labelText(8), "Page 1 of 2");
    EXPECT_STREQ(labelText(19), "Made in Tarn");
    EXPECT_STREQ(labelText(20), "Came to Mere from Tarn");
    EXPECT_STREQ(labelText(21), "") << "city 200 of 2";
    EXPECT_STREQ(labelText(22), "Came to Mere");
    shot("production_report");
    send(xk_EV_ACTIVATED, 6);
    EXPECT_STREQ(labelText(8), "Page 2 of 2") << "back from the first page to the last";
    // A page holds five arrivals, so the second page has the sixth on its first line and leaves
    // the next line empty.
    EXPECT_STREQ(labelText(14), "6.");
    EXPECT_STREQ(labelText(15), "");
    send(xk_EV_ACTIVATED, 7);
    EXPECT_STREQ(labelText(8), "Page 1 of 2");
    send(xk_EV_ACTIVATED, 2);

    // Pages are the entries divided by five and rounded up, but at least one, so 100 give 20. The
    // buttons go by entries and not by pages: three entries fit on one page and still leave them
    // enabled.
    struct Case {
        int16_t entries, pages;
        uint16_t buttons;
    } const cases[] = {{0, 1, xk_STATE_DISABLED},
                       {1, 1, xk_STATE_DISABLED},
                       {3, 1, xk_STATE_NORMAL},
                       {5, 1, xk_STATE_NORMAL},
                       {100, 20, xk_STATE_NORMAL}};
    for (const Case& c : cases) {
        EXPECT_EQ(productionPages(c.entries), c.pages) << c.entries;
        g.nArrival = c.entries;
        productionReportOpen();
        EXPECT_EQ(state(6), c.buttons) << c.entries;
        // With a single page, paging on leaves the window at page 1 of 1; with 20 it goes to page
        // 2.
        send(xk_EV_ACTIVATED, 7);
        EXPECT_STREQ(labelText(8), c.pages == 1 ? "Page 1 of 1" : "Page 2 of 20");
        send(xk_EV_ACTIVATED, 2);
    }
}

// Side 0 attacked side 1 twice: won once with two armies against a hero and an army that fell,
// and was beaten off once. The report opens on the newest page.
TEST_F(ReportWindows, TheActivityReportPagesTheAttacksOnTheCurrentSide) {
    g.Side[1].nController = kControllerPerson;
    g.nCurSide = 1;
    // Starts from no reports, so that the two added below are the whole set and the numbering "of
    // 2" holds.
    resetAttackReports();
    // The won attack is added first, which makes the beaten one the newest and puts it on the last
    // page.
    for (const bool won : {true, false}) {
        // The zeroed record leaves the attacking side at 0, which is why the report names Side0.
        BattleRec b{};
        b.nDefendSide = 1;
        b.nAttackers = 2;
        b.nDefenders = 2;
        // Makes the first defender a hero. The second keeps the zeroed slot and counts as an army,
        // so two deaths later show as one hero and one army lost.
        b.Defender[0].nSlot = kHeroSlot;
        BattleLogRec log{};
        log.nResult = won ? 1 : 0;
        // Two deaths and then the result. The losses in the report are counted from these events,
        // so the lost battle, which has a result alone, shows none.
        const uint8_t events[] = {BATTLE_DEFENDER_DIES, BATTLE_DEFENDER_DIES, BATTLE_ATTACKER_WINS};
        if (won)
            std::memcpy(log.byEvent, events, sizeof events);
        else
            log.byEvent[0] = BATTLE_DEFENDER_WINS;
        log.nPoisoned = won ? 3 : 0;
        addAttackReport(b, log);
    }
    attackReportsOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 194u);
    EXPECT_STREQ(labelText(7), "Report 2 of 2");
    EXPECT_STREQ(labelText(19), "Side0 attacked");
    EXPECT_STREQ(labelText(20), "and was beaten off");
    EXPECT_STREQ(labelText(21), "0 armies lost");
    // Opening the report is enough to clear the mark for new attacks.
    EXPECT_EQ(g.EventFilter[1].bNew, 0) << "seen";
    send(xk_EV_ACTIVATED, 6);
    EXPECT_STREQ(labelText(7), "Report 1 of 2") << "on from the last to the first";
    EXPECT_STREQ(labelText(20), "and won");
    EXPECT_STREQ(labelText(21), "1 army lost");
    EXPECT_STREQ(labelText(22), "1 hero lost");
    EXPECT_STREQ(labelText(29), "3 poisoned");
    shot("attack_report");
    xcEvent ev;
    // The third value, 0, unchecks box 27. The filter left is 5, binary 101, so bit 1 is off and
    // its neighbours stay on.
    ev.xSet(xk_EV_CHECKED, 27, 0, 0, 0, 0, 0);
    gDialogStack.xSendEvent(ev);
    EXPECT_EQ(g.EventFilter[1].byFilter, 5) << "won attacks no longer kept";
    send(xk_EV_ACTIVATED, 2);
    // With side 1's reports gone the window still opens, showing a text in place of the pages and
    // a disabled button 5.
    clearAttackReports(1);
    attackReportsOpen();
    EXPECT_STREQ(labelText(8), "No attacks since your last turn");
    EXPECT_EQ(state(5), xk_STATE_DISABLED);
}

// Two ruins; with ruins to be discovered, the report passes over one the side does not know.
TEST_F(ReportWindows, TheRuinReportShowsTheNearestKnownRuin) {
    g.nRuin = 2;
    const int16_t at[2][2] = {{5, 5}, {20, 20}};
    for (int r = 0; r < 2; ++r) {
        g.Ruin[r].nX = at[r][0];
        g.Ruin[r].nY = at[r][1];
        std::snprintf(g.Ruin[r].szName, sizeof g.Ruin[r].szName, "Ruin%d", r);
    }
    g.Ruin[1].bExplored = 1;
    // From 18, 18 the second ruin is 2 away on each axis and the first 13, so Ruin1 is the nearest
    // while all ruins are known.
    ruinReportOpen(18, 18);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 164u);
    EXPECT_STREQ(labelText(5), "Ruin1");
    EXPECT_STREQ(labelText(7), "Searched: nothing is left here");
    send(xk_EV_ACTIVATED, 3);
    g.Options.byRules = 0x10; // hidden ruins
    // Bit 0 stands for side 0. Ruin1 has no bits set, so it is passed over although it is nearer.
    g.Ruin[0].byKnownBy = 1;  // side 0 knows the first only
    ruinReportOpen(18, 18);
    EXPECT_STREQ(labelText(5), "Ruin0");
    EXPECT_STREQ(labelText(7), "Not yet searched");
    send(xk_EV_ACTIVATED, 3);
    g.Ruin[0].byKnownBy = 0;
    ruinReportOpen(18, 18);
    EXPECT_STREQ(labelText(5), "") << "no known ruin";
    send(xk_EV_ACTIVATED, 3);

    // This window takes the ruin's index and not a place, so it names Ruin1 even though the hidden
    // ruins rule is on and the ruin has no known bit.
    ruinDiscoveryOpen(1, "A ruin is found");
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 153u);
    EXPECT_STREQ(labelText(4), "Ruin1");
    EXPECT_STREQ(labelText(5), "A ruin is found");
}

// The sites report shows the nearest seen site and whether it stands, by its kind and state.
TEST_F(ReportWindows, TheSitesReportShowsTheNearestSeenSite) {
    // Whether a site is seen depends on the map cell under it, so a map is needed, and 24 by 24
    // takes in the site at 20, 20.
    war_test::buildPlainMap(24, 24);
    g.nViewSide = 0;
    g.nSite = 2;
    const int16_t at[2][2] = {{5, 5}, {20, 20}};
    for (int i = 0; i < 2; ++i) {
        g.Site[i].nX = at[i][0];
        g.Site[i].nY = at[i][1];
        // Each site gets the type of its own index, so the cases below change SiteType[1] to
        // affect the nearer site alone.
        g.Site[i].nType = static_cast<uint8_t>(i);
        std::snprintf(g.Site[i].szName, sizeof g.Site[i].szName, "Site%d", i);
        std::snprintf(g.Site[i].szDesc, sizeof g.Site[i].szDesc, "About site %d", i);
    }
    struct Case {
        uint8_t razable, razed;
        const char* text;
    };
    // The kind is asked before the state: a site that cannot be razed says so whatever its razed
    // flag holds.
    for (const Case& c : {Case{1, 1, "Razed"}, Case{1, 0, "Standing"}, Case{0, 1, "Cannot be razed"},
                          Case{0, 0, "Cannot be razed"}}) {
        g.SiteType[1].bRazable = c.razable;
        g.Site[1].bRazed = c.razed;
        sitesReportOpen(18, 18);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 165u);
        EXPECT_STREQ(labelText(4), "Site1");
        EXPECT_STREQ(labelText(10), c.text) << int(c.razable) << int(c.razed);
        if (c.razed && c.razable) shot("sites_report");
        send(xk_EV_ACTIVATED, 7);
    }
    optHiddenMap.set(g.Options, 1); // nothing explored: no site seen
    // With the hidden map on, a site counts as seen by its cell's bits. They are all cleared, so
    // neither site is offered and the labels are empty.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) war_test::cell(x, y).bySeenBy = 0;
    sitesReportOpen(18, 18);
    EXPECT_STREQ(labelText(4), "");
    EXPECT_STREQ(labelText(10), "");
    send(xk_EV_ACTIVATED, 7);
    // Bit 0 is the viewing side, side 0. Seeing the cell of the farther site alone makes the
    // report choose it.
    war_test::cell(5, 5).bySeenBy = 0x01;
    sitesReportOpen(18, 18);
    EXPECT_STREQ(labelText(4), "Site0") << "the nearer site is not seen";
}

} // namespace
