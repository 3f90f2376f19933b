// The rows of the hero levels and the heroes' sequence the hero deeds and mini-map mode 18 share.
#include "dialogs/hero_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapscreen/minimap_sources.h"
#include "rules/war_armies.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/test_globals.h"
#include "world/hero_records.h"
#include "world/map_records.h"

namespace {

class HeroRows : public ::testing::Test {
protected:
    void SetUp() override {
        resetTestGlobals();
        war_test::buildPlainMap(12, 12);
        g.nCurSide = g.nViewSide = 0;
    }
    // Puts a hero's army on row 2 at column x and returns the army's index. Level and experience
    // are written into the hero record afterwards, over what addHero left there.
    static int16_t hero(int side, int x, int level, int exp, const char* name) {
        const int16_t a = war_test::addHero(side, x, 2, 3, 2, 20, name);
        HeroRec& h = heroOfArmy(g.Army[a]);
        heroLevel.set(h, level);
        h.nExp = static_cast<uint16_t>(exp);
        return a;
    }
    // Joins the names with spaces, so one comparison checks both which rows exist and their order.
    static std::string names(const std::vector<HeroLevelRow>& rows) {
        std::string s;
        for (const HeroLevelRow& r : rows) s += std::string(s.empty() ? "" : " ") + r.szName;
        return s;
    }
};

TEST_F(HeroRows, OwnOrAllByLevelThenExperienceUnderTheVisibilityOptions) {
    hero(0, 1, 2, 100, "Ama");
    hero(0, 2, 3, 50, "Bel");
    hero(1, 3, 2, 300, "Cor");
    hero(0, 4, 2, 300, "Dun");
    // Level 15 still sorts ahead of level 3 and is shown as 9, with -1 for the next level.
    hero(1, 5, 15, 0, "Eon"); // a damaged level: shown as the last
    EXPECT_EQ(names(buildHeroLevelRows(false)), "Bel Dun Ama");
    EXPECT_EQ(names(buildHeroLevelRows(true)), "Eon Bel Cor Dun Ama") << "equal rows keep their order";
    EXPECT_EQ(buildHeroLevelRows(true)[0].nLevel, 9);
    EXPECT_EQ(buildHeroLevelRows(true)[0].nNext, -1);

    optHiddenMap.set(g.Options, 1);
    // Bit 1 stands for side 1, so side 0 has not seen the cell where Cor stands and his row goes.
    war_test::cell(3, 2).bySeenBy = 0x02; // not seen by side 0
    EXPECT_EQ(names(buildHeroLevelRows(true)), "Eon Bel Dun Ama");
    optFogOfWar.set(g.Options, 1);
    // Eon stands at (5, 2); the fog on that cell hides him only once the option is on.
    cellFog.set(war_test::cell(5, 2), 1);
    EXPECT_EQ(names(buildHeroLevelRows(true)), "Bel Dun Ama");

    // Four more make seven heroes of side 0, one above the limit of own mode.
    for (int x = 6; x < 10; ++x) hero(0, x, 0, 0, "Fay");
    EXPECT_EQ(buildHeroLevelRows(false).size(), 6u) << "own mode shows six at most";
}

TEST_F(HeroRows, TheSummaryComesFirstThenTheHeroesWhoJoinedInHistoryOrder) {
    // Slot 1 is filled and slot 0 is not, yet Ama is entry 0: an unused slot takes up no index.
    HeroSummaryRec& living = g.HeroSummary[0][1];
    living.bUsed = 1;
    std::strcpy(living.szName, "Ama");
    living.nHeroId = 7;
    MiniMapEvent events[3] = {};
    events[0] = {1, 14, 0, "Bel", 2, 3, 8};
    events[1] = {1, 14, 1, "Cor", 2, 3, 9}; // another side's
    events[2] = {2, 14, 0, "Dun", 4, 5, 10};
    const MiniMapEventList list{events, 3};
    // One summary and two events of side 0 make three; Cor's event belongs to side 1 and is passed
    // over.
    EXPECT_EQ(heroSequenceCount(0, list), 3);
    HeroSequenceEntry e;
    const struct {
        int index;
        const char* name;
        bool summary;
    } cases[] = {{0, "Ama", true}, {1, "Bel", false}, {2, "Dun", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(heroSequenceEntry(0, c.index, list, &e)) << c.index;
        EXPECT_STREQ(e.szName, c.name);
        EXPECT_EQ(e.bSummary, c.summary);
    }
    EXPECT_FALSE(heroSequenceEntry(0, 3, list, &e));
    EXPECT_EQ(heroSequenceCount(2, list), 0) << "no hero at all: nothing to show";
}

} // namespace
