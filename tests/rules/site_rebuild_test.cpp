// Rebuilding a razed site: its price with the engineers' discount, the host's check of a request
// and the change every machine makes.
#include "rules/site_rebuild.h"

#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/hero_records.h"
#include "world/map_records.h"

namespace {

// Tests run on a small map with two person sides, one razed site and 500 gold for side 1. The
// price is asked for directly, while rebuilding goes through receive() with the payload that
// request() builds. Sent as a request, that payload must pass the host's checks before it shows up
// among the applied messages; sent as the final message, it changes gold and site at once. The
// razed state is kept both in the site record and as a bit of the map cell, so SetUp sets both.
class SiteRebuild : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        war_test::buildPlainMap(8, 8);
        playAs(0, 2);
        personSide(0, 0);
        personSide(1, 1);
        g.nSite = 1;
        g.Site[0] = SiteRec{4, 4, "Mill", "", 1, 1};
        siteCellRazed.set(war_test::cell(4, 4), 1);
        g.Side[1].nGold = 500;
    }
    // addHero returns an army index, so the hero record is reached through armyHeroIndex. The
    // bonus replaces whatever stood in the hero's first entry.
    static void engineers(int side, int16_t points) {
        const int16_t a = war_test::addHero(side, 1, 1, 5, 3, 20);
        g.Hero[armyHeroIndex(g.Army[a])].Bonus[0] = BonusRec{BONUS_ENGINEER, points, 0, {}};
    }
    static std::vector<uint8_t> request(uint16_t site, uint16_t price, uint16_t side) {
        return bytesOf(RebuildSiteMsg{site, price, side});
    }
};

TEST_F(SiteRebuild, ThePriceLosesATenthPerEngineerPointAndStopsAtNothing) {
    EXPECT_EQ(rebuildSitePrice(0, 1), 200);
    engineers(1, 3);
    EXPECT_EQ(rebuildSitePrice(0, 1), 140);
    engineers(0, 12);
    EXPECT_EQ(rebuildSitePrice(0, 0), 0) << "twelve points would pay the side 40";
}

TEST_F(SiteRebuild, TheHostRelaysOnlyARazedSiteAtItsPriceThatTheSenderPays) {
    struct Case {
        const char* what;
        int16_t sender;
        std::vector<uint8_t> payload;
        int32_t gold;
        uint8_t razed;
        bool relayed;
    } const cases[] = {
        {"at its price", 1, request(0, 200, 1), 500, 1, true},
        {"for nothing", 1, request(0, 0, 1), 500, 1, false},
        {"a standing site", 1, request(0, 200, 1), 500, 0, false},
        {"no such site", 1, request(5, 200, 1), 500, 1, false},
        {"too little gold", 1, request(0, 200, 1), 199, 1, false},
        {"at another side's cost", 1, request(0, 200, 0), 500, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.Site[0].bRazed = c.razed;
        // Both sides get the same gold, so the request naming side 0 cannot fail for want of
        // money. The razed mark and the applied list are also reset, since a relayed case clears
        // the one and fills the other.
        g.Side[0].nGold = g.Side[1].nGold = c.gold;
        gApplied.clear();
        receive(MSG_REBUILD_SITE_REQUEST, c.sender, c.payload);
        EXPECT_EQ(appliedCount(MSG_REBUILD_SITE), c.relayed ? 1 : 0);
        if (c.relayed) {
            EXPECT_EQ(g.Site[0].bRazed, 0);
            EXPECT_EQ(g.Side[1].nGold, c.gold - 200);
        } else {
            EXPECT_EQ(g.Site[0].bRazed, c.razed);
        }
    }
}

TEST_F(SiteRebuild, EveryMachinePaysAndClearsTheRazedMarkOfTheCell) {
    playAs(1, 2);
    receive(MSG_REBUILD_SITE, 0, request(0, 200, 1));
    EXPECT_EQ(g.Site[0].bRazed, 0);
    EXPECT_EQ(siteCellRazed(war_test::cell(4, 4)), 0u);
    EXPECT_EQ(g.Side[1].nGold, 300);
    g.Site[0].bRazed = 1;
    // The price field is unsigned, so -40 travels as 65496. Gold staying at 300 shows that it is
    // neither charged as that large sum nor credited as 40.
    receive(MSG_REBUILD_SITE, 0, request(0, static_cast<uint16_t>(-40), 1));
    EXPECT_EQ(g.Side[1].nGold, 300) << "a negative price pays nothing";
}

} // namespace
