/*
 * Checks loading MISC.DAT into the game state: the bonus cap, the names, the guardians and the
 * flags that mark the end of a game. Each test changes a copy of the fixture record, writes it and
 * loads it.
 */
#include "world/misc_file.h"

#include <gtest/gtest.h>

#include "tests/support/scenario_test.h"

namespace {

class MiscFile : public ScenarioFileTest {
protected:
    int loadWith(const MiscFileRec& misc) {
        writeRecordFile("MISC.DAT", FILE_KIND_SCENARIO, misc);
        return loadMiscFile();
    }
};

} // namespace

TEST_F(MiscFile, BonusCapIsCutAtFive) {
    const struct {
        int16_t cap;
        uint16_t stored;
    } cases[] = {{7, 5}, {5, 5}, {4, 4}, {0, 0}, {-2, 0xFFFE}};
    // The cut compares signed values and only then stores them unsigned. So 7 becomes 5, while -2
    // is below 5 and is kept as 0xFFFE.
    for (const auto& c : cases) {
        MiscFileRec misc = fx.misc;
        misc.nBonusCap = c.cap;
        ASSERT_EQ(loadWith(misc), 1);
        EXPECT_EQ(g.nBonusCap, c.stored) << c.cap;
    }
}

TEST_F(MiscFile, CopiesNamesAndResetsTheGameEnd) {
    // Set beforehand so that the zeros checked below can only come from the load.
    g.bVictory = g.bGameEnded = g.bSurrenderDone = g.bSurrenderOffer = 1;
    g.Spell[39].bActive = 1;
    MiscFileRec misc = fx.misc;
    fixture::setText(misc.szMoneyPrefix, "$");
    std::memset(misc.szSiteType[3], 'S', 9); // no terminator: cut to its field
    ASSERT_EQ(loadWith(misc), 1);
    EXPECT_STREQ(g.szMoneyPrefix, "$");
    EXPECT_STREQ(g.szMoneySuffix, "gp");
    EXPECT_STREQ(g.RuinType[0].szPicture, "TOMB");
    EXPECT_STREQ(g.SiteType[3].szName, "SSSSSSSS");
    EXPECT_STREQ(g.szCitySet[0], "STONE");
    EXPECT_EQ(g.Guardian[7].nStrength, 8);
    EXPECT_EQ(g.bVictory | g.bGameEnded | g.bSurrenderDone | g.bSurrenderOffer | g.Spell[39].bActive, 0);
    EXPECT_EQ(g.nSurrenderSide, 0xFFFF);
}

TEST_F(MiscFile, ShortOrMissingFileFailsWithTheDefaultSuffix) {
    writeGameFile("MISC.DAT", FILE_KIND_SCENARIO, &fx.misc, sizeof fx.misc - 1);
    // A wrong suffix put in first shows that the load sets the default "gp" even when it then
    // fails.
    std::strcpy(g.szMoneySuffix, "xx");
    EXPECT_EQ(loadMiscFile(), 0);
    EXPECT_STREQ(g.szMoneySuffix, "gp");
}
