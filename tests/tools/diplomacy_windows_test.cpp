// The diplomacy panel, the overview and the side information on the headless display over the built
// game folder and its Kaldmere scenario.
#include <gtest/gtest.h>

#include "dialogs/diplomacy_panel.h"
#include "dialogs/info_popups.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

// Checks three windows that show how sides stand to each other. Each test writes states, proposals
// and hatred straight into g.Diplomacy, opens a window, and reads its controls by number or its
// pixels. Events sent to the controls then show what the handlers write back. SetUp gives a
// neutral start, so the values a test sets decide what it sees; they must be set before the window
// opens.
class DiplomacyWindows : public PopupScreen {
protected:
    void SetUp() override {
        PopupScreen::SetUp();
        for (int s = 0; s < kPlayingSides; ++s)
            for (int t = 0; t < kPlayingSides; ++t)
                g.Diplomacy[s].nState[t] = g.Diplomacy[s].nProposal[t] = DIPLO_PEACE;
        // Row order follows hatred, so leftovers from the scenario would move the rows.
        for (uint16_t& h : g.Diplomacy[1].nHatred) h = 0;
    }
};

TEST_F(DiplomacyWindows, ThePanelShowsEachSidesOfferAndAgreeingProposesIt) {
    // With three sides there are at least two rows, so the first and the last differ.
    ASSERT_GE(sidesInPlay(), 3);
    g.Diplomacy[1].nHatred[0] = 95; // side 1 loathes side 0: its row comes last
    g.Diplomacy[1].nProposal[0] = DIPLO_ALLIED;
    g.Side[0].nGold = 0;
    diplomacyOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kDiplomacyPanelList));
    // Our own side has no row and rows count from 0: with 4 sides the last row is 2, and its
    // controls are 73, 80, 87 and so on.
    const int last = sidesInPlay() - 2;
    EXPECT_EQ(label(78 + last), gTextTable.xGetString(167, 8));
    EXPECT_EQ(labelColour(78 + last), 68);
    EXPECT_EQ(label(85 + last), "Alliance");
    EXPECT_EQ(label(71 + last), "Nothing");
    EXPECT_TRUE(checked(16 + last)) << "their offer differs from ours";
    EXPECT_TRUE(checked(30 + last)) << "we propose the state, peace";
    EXPECT_TRUE(enabled(45 + last));
    EXPECT_FALSE(enabled(45)) << "the first row's side offers nothing";
    EXPECT_FALSE(enabled(8)) << "no gold to give";
    EXPECT_FALSE(enabled(1 + last + 1)) << "no row past the sides in play";
    shot("diplomacy_panel.bmp");

    // Agreeing copies their offer into our proposal.
    event(xk_EV_RADIO, 45 + last);
    EXPECT_EQ(g.Diplomacy[0].nProposal[1], DIPLO_ALLIED);
    EXPECT_EQ(label(71 + last), "Alliance") << "the handler refilled the panel";
    EXPECT_TRUE(checked(45 + last));
    event(xk_EV_RADIO, 16 + last);
    EXPECT_EQ(g.Diplomacy[0].nProposal[1], DIPLO_PEACE) << "withdrawn: the state again";
    event(xk_EV_RADIO, 38 + last);
    EXPECT_EQ(g.Diplomacy[0].nProposal[1], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_PEACE) << "until the next turn start";

    // Set by hand to show that closing the panel clears it.
    g.Diplomacy[0].bChanged = 1;
    event(xk_EV_ACTIVATED, 15);
    EXPECT_EQ(g.Diplomacy[0].bChanged, 0);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kDiplomacyPanelList));
}

TEST_F(DiplomacyWindows, TheOverviewDrawsTheGridWithEveryPairsState) {
    // Each side keeps its own record, so a pair's state is written twice.
    g.Diplomacy[0].nState[1] = g.Diplomacy[1].nState[0] = DIPLO_WAR;
    g.Diplomacy[0].nState[2] = g.Diplomacy[2].nState[0] = DIPLO_ALLIED;
    diplomacyOverviewOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kDiplomacyOverviewList));
    shot("diplomacy_overview.bmp");
    const xcControl* grid = gDialogStack.xFindControl(4);
    ASSERT_NE(grid, nullptr);
    int32_t x = grid->x1, y = grid->y1;
    // Turns the grid's corner into screen coordinates in place, as pixel() needs them.
    gDialogStack.xToScreen(&x, &y);
    // Lines are 29 pixels apart, so this is the one at 87.
    EXPECT_EQ(pixel(x + 29 * 3, y + 100), 144) << "a column line";
    EXPECT_EQ(pixel(x + 29 * 3 + 1, y + 100), 10) << "and its shadow";
    EXPECT_EQ(pixel(x + 100, y + 29 * 2), 144) << "a row line";
    EXPECT_NE(pixel(x + 5, y), 144) << "the corner cell is open";
    // The state marks differ by pair: war at row 0 column 1, allied at row 0 column 2.
    const auto mark = [&](int r, int c) { return pixel(x + 32 + 29 * c + 12, y + 34 + 29 * r + 12); };
    // The samples lie at x + 73 and x + 102, both at y + 46: one cell apart in the same row.
    EXPECT_NE(mark(0, 1), mark(0, 2));
    EXPECT_EQ(mark(0, 1), mark(1, 0)) << "both directions at war";

    event(xk_EV_ACTIVATED, 13);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kDiplomacyPanelList)) << "the overview opens the panel";
}

TEST_F(DiplomacyWindows, SideInformationShowsHowTheSideFeelsAboutEachOther) {
    // SetUp clears only side 1's hatred.
    for (uint16_t& h : g.Diplomacy[2].nHatred) h = 0;
    g.Diplomacy[2].nHatred[0] = 35;
    sideInfoOpen(2, 300, 300);
    EXPECT_EQ(label(1), g.Side[2].szName);
    EXPECT_EQ(labelColour(1), g.Side[2].nColour);
    EXPECT_EQ(label(9 + sidesInPlay() - 2), gTextTable.xGetString(167, 5)) << "side 0, the most hated, last";
    shot("side_info.bmp");
    xcEvent press;
    press.xSet(xk_EV_LBUTTON, 1, 0, 0, 0, 0, 0);
    // Kept because the press should close the window, which shows as another current id.
    const uint32_t before = gDialogStack.xGetCurrentId();
    gDialogStack.xSendEvent(press);
    EXPECT_NE(gDialogStack.xGetCurrentId(), before);
}

} // namespace
