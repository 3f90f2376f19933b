// The build, rebuild, gold gift, gift notice and advisor windows on the headless display over the
// built game folder and its Kaldmere scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/advisor.h"
#include "dialogs/build_city.h"
#include "dialogs/city_upgrade_price.h"
#include "dialogs/gold_gifts.h"
#include "engine/control_calls.h"
#include "engine/slider.h"
#include "engine/text_box.h"
#include "rules/site_rebuild.h"
#include "tests/tools/popup_screen_fixture.h"
#include "world/map_records.h"

namespace {

// Each test sets up the shared game record g directly, opens one window, sends control events by
// id and checks both the window's labels and the resulting fields of g.
class BuildGiftWindows : public PopupScreen {
protected:
    // Takes the side's first city in index order and forces its level, so a test starts from a
    // known step of the upgrade prices. Returns -1 when the side owns none, so callers assert on
    // the result before indexing g.City.
    static int16_t ownCity(int16_t side, uint8_t level) {
        for (int16_t c = 0; c < g.nCity; ++c)
            if (g.City[c].nOwner == side) {
                g.City[c].nLevel = level;
                return c;
            }
        return -1;
    }
    static bool onTop(int32_t window) {
        return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(window);
    }
    // Null both when the id is not found and when the control is not a slider, so a test asserts
    // on it before reading fields.
    static const xcSlider* slider(int32_t id) {
        return dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
    }
};

TEST_F(BuildGiftWindows, TheBuildWindowOffersWhatTheGoldPaysAndRaisesTheCityInPlace) {
    const int16_t city = ownCity(0, 1);
    ASSERT_GE(city, 0);
    // Taken from the price function so that buying level 2 leaves exactly 10, the amount checked
    // after the purchase.
    g.Side[0].nGold = cityUpgradeCost(city, 2) + 10; // level 2, not level 3
    buildCityOpen(g.City[city].nX, g.City[city].nY);
    ASSERT_TRUE(onTop(kBuildCityList));
    EXPECT_EQ(buildCityShown(), city);
    EXPECT_NE(label(6).find("200"), std::string::npos) << label(6);
    EXPECT_NE(label(7).find("800"), std::string::npos) << label(7);
    EXPECT_TRUE(enabled(9));
    EXPECT_FALSE(enabled(10)) << "level 3 costs more than the gold";
    shot("build_city.bmp");

    event(xk_EV_ACTIVATED, 9);
    EXPECT_EQ(g.City[city].nLevel, 2);
    EXPECT_EQ(g.Side[0].nGold, 10);
    ASSERT_TRUE(onTop(kBuildCityList)) << "the window stays after a purchase";
    EXPECT_EQ(label(6), gTextTable.xGetString(72, 0)) << "refilled: level 2 is built";
    EXPECT_FALSE(enabled(9));
    event(xk_EV_ACTIVATED, 2);
    EXPECT_FALSE(onTop(kBuildCityList));
}

TEST_F(BuildGiftWindows, TheRebuildWindowPaysAndTheSiteStandsAgain) {
    ASSERT_GT(g.nSite, 0);
    SiteRec& site = g.Site[0];
    site.bRazed = 1;
    // The razed state is held twice, in the site record and in its map cell. Both are set here,
    // and both must be cleared by the rebuild.
    siteCellRazed.set(*mapCellAt(site.nX, site.nY), 1);
    rebuildSiteOpen(0);
    ASSERT_TRUE(onTop(kRebuildSiteList));
    EXPECT_NE(label(6).find("200"), std::string::npos) << label(6);
    // One below the price of 200. The gold changes while the window is open, so the refresh is
    // needed before the button's state is read; later 500 - 200 leaves 300.
    g.Side[0].nGold = 199;
    gDialogStack.xRefresh();
    EXPECT_FALSE(enabled(2)) << "the price is above the gold";
    g.Side[0].nGold = 500;
    gDialogStack.xRefresh();
    ASSERT_TRUE(enabled(2));
    shot("rebuild_site.bmp");
    event(xk_EV_ACTIVATED, 2);
    EXPECT_FALSE(onTop(kRebuildSiteList));
    EXPECT_EQ(site.bRazed, 0);
    EXPECT_EQ(siteCellRazed(*mapCellAt(site.nX, site.nY)), 0u);
    EXPECT_EQ(g.Side[0].nGold, 300);

    rebuildSiteOpen(0);
    EXPECT_FALSE(onTop(kRebuildSiteList)) << "a standing site has nothing to rebuild";
}

TEST_F(BuildGiftWindows, TheGiftWindowSendsOnlyAChangeWithinTheGold) {
    g.Side[0].nGold = 25000;
    // The first index is the giver, the second the receiver: side 0 already gives side 1 100,
    // which is where the slider must start.
    g.nGoldGift[0][1] = 100;
    goldGiftOpen(1);
    ASSERT_TRUE(onTop(kGoldGiftList));
    ASSERT_NE(slider(4), nullptr);
    EXPECT_EQ(slider(4)->nMax, kGoldGiftCap) << "never above 20,000 for a richer giver";
    EXPECT_EQ(slider(4)->nPos, 100);
    event(xk_EV_ACTIVATED, 2);
    EXPECT_EQ(g.Side[0].nGold, 25000) << "the same amount sends nothing";

    // The 100 already promised counts as available again, so the slider reaches 500 + 100 = 600.
    // Raising the gift to 150 takes only the difference of 50, leaving 450.
    g.Side[0].nGold = 500;
    goldGiftOpen(1);
    EXPECT_EQ(slider(4)->nMax, 600);
    xSetSliderPos(4, 150);
    event(xk_EV_SLIDER, 4);
    EXPECT_NE(label(5).find("450"), std::string::npos) << label(5);
    shot("gold_gift.bmp");
    event(xk_EV_ACTIVATED, 2);
    EXPECT_EQ(g.nGoldGift[0][1], 150u);
    EXPECT_EQ(g.Side[0].nGold, 450);
}

TEST_F(BuildGiftWindows, TheNoticeNamesTheGiverAndTheAmount) {
    g.nGoldGift[1][0] = 250;
    // The gifts are paid before the notice opens, and the call must report that side 0 had one.
    ASSERT_TRUE(payPendingGifts(0));
    giftNoticeOpen();
    ASSERT_TRUE(onTop(kGiftNoticeList));
    EXPECT_NE(label(4).find(g.Side[1].szName), std::string::npos) << label(4);
    EXPECT_NE(label(5).find("250"), std::string::npos) << label(5);
    shot("gift_notice.bmp");
}

TEST_F(BuildGiftWindows, TheAdvisorSpeaksInTheSidesOwnWordsAndNeedsItsFile) {
    AdvisorPhrases phrases;
    ASSERT_TRUE(readAdvisorPhrases(0, phrases));
    const int16_t enemy = ownCity(1, 1);
    ASSERT_GE(enemy, 0);
    advisorOpen(g.City[enemy].nX, g.City[enemy].nY); // no stack selected: no battle is won
    ASSERT_TRUE(onTop(kAdvisorList));
    const auto* box = dynamic_cast<const xcTextBox*>(gDialogStack.xFindControl(4));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->xGetText(), advisorSentence(phrases, 0));
    shot("advisor.bmp");
    // The window has to be gone before the loop below, whose checks would otherwise find it still
    // on top.
    event(xk_EV_ACTIVATED, 3);

    // One plain name and one with a parent folder step; neither may open the window.
    for (const char* base : {"NOSUCH", "..\\ASHEN"}) {
        SCOPED_TRACE(base);
        // Clearing the whole field and copying at most its size less one keeps a final zero, which
        // strncpy does not add when the text fills its limit.
        std::memset(g.Side[0].szBase, 0, sizeof g.Side[0].szBase);
        std::strncpy(g.Side[0].szBase, base, sizeof g.Side[0].szBase - 1);
        advisorOpen(g.City[enemy].nX, g.City[enemy].nY);
        EXPECT_FALSE(onTop(kAdvisorList));
    }
}

} // namespace
