/*
 * Writes small ruin and site files into a scenario folder, loads them and checks what reaches g.
 * Set-up loads terrain, the misc file and the map first, and each test then replaces one input and
 * calls its loader again. The cases separate three outcomes: a record quietly dropped, a load that
 * succeeds with fewer entries, and a file refused as a whole with a result of 0.
 */
#include "world/ruin_site_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bitmap_list.h"
#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/map_files.h"
#include "world/misc_file.h"
#include "world/terrain_files.h"

namespace {

class RuinSiteFiles : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        ASSERT_EQ(loadTerrainSet(false), 1);
        ASSERT_EQ(loadMiscFile(), 1);
        ASSERT_EQ(loadMapFile(), 1);
    }
    int loadRuinsOf(const std::vector<RuinFileRec>& ruins) {
        writeCountedFile("RUIN.DAT", FILE_KIND_SCENARIO, ruins);
        return loadRuins();
    }
};

} // namespace

TEST_F(RuinSiteFiles, FileIndexCountsDroppedRecords) {
    std::vector<RuinFileRec> ruins;
    for (int i = 0; i < 5; ++i) ruins.push_back(fixture::ruin(("R" + std::to_string(i)).c_str(), 3, 3));
    ruins[1].nPresence = 0; // never kept
    ASSERT_EQ(loadRuinsOf(ruins), 1);
    ASSERT_EQ(g.nRuin, 4);
    // Record 1 is dropped, but the records after it keep their position in the file, so g.Ruin[1]
    // carries file index 2. Array index and file index must not be mixed up.
    const uint16_t expected[4] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Ruin[i].nFileIndex, expected[i]);
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0xFF);
    EXPECT_EQ(g.Ruin[0].nGuardian, kNoGuardian);
}

TEST_F(RuinSiteFiles, MalformedRuinFiles) {
    RuinFileRec offMap = fixture::ruin("Far", 16, 2);
    RuinFileRec badType = fixture::ruin("Odd", 2, 2);
    badType.nType = 8;
    EXPECT_EQ(loadRuinsOf({offMap}), 0);
    EXPECT_EQ(loadRuinsOf({badType}), 0);
    EXPECT_EQ(g.nRuin, 0);

    EXPECT_EQ(
        loadRuinsOf({fixture::ruin("Twin", 2, 2), fixture::ruin("Twin", 4, 4), fixture::ruin("twin", 5, 5)}),
        1);
    EXPECT_EQ(g.nRuin, 2) << "the same name with the exact case is dropped";

    std::vector<RuinFileRec> many(60, fixture::ruin("", 1, 1));
    // The names must differ, or the duplicate rule would drop records before the table limit is
    // reached. Records past kMaxRuins are left out without failing the load.
    for (int i = 0; i < 60; ++i) fixture::setText(many[i].szName, ("R" + std::to_string(i)).c_str());
    EXPECT_EQ(loadRuinsOf(many), 1);
    EXPECT_EQ(g.nRuin, kMaxRuins);

    // The count says two records, but after its 2 bytes come one whole record of 192 and one of
    // 191. The load fails, and even the complete first record is not kept.
    std::vector<uint8_t> shortFile(2 + 192 + 191, 0);
    shortFile[0] = 2;
    writeGameFile("RUIN.DAT", FILE_KIND_SCENARIO, shortFile.data(), shortFile.size());
    EXPECT_EQ(loadRuins(), 0);
    EXPECT_EQ(g.nRuin, 0);
}

TEST_F(RuinSiteFiles, SitesMayStartRazed) {
    fx.sites[0].bRazed = 1;
    fx.write();
    ASSERT_EQ(loadSites(), 1);
    EXPECT_EQ(g.nSite, 1);
    EXPECT_EQ(g.Site[0].bRazed, 1);
    EXPECT_STREQ(g.Site[0].szName, "Harbour");

    fx.sites[0].nType = 9;
    fx.write();
    EXPECT_EQ(loadSites(), 0);
    // Having no sites is no error: the load succeeds with a count of 0, unlike the bad type just
    // before.
    fx.withSites = false;
    fx.write();
    EXPECT_EQ(loadSites(), 1);
    EXPECT_EQ(g.nSite, 0);
}

// Ruins and sites of a type the world does not name take a named type the same way round, so none
// is drawn from a picture nobody loaded.
TEST_F(RuinSiteFiles, AnUnnamedTypeTakesANamedOne) {
    for (RuinTypeRec& t : g.RuinType) std::memset(t.szPicture, 0, sizeof t.szPicture);
    std::strcpy(g.RuinType[0].szPicture, "TOMB");
    std::strcpy(g.RuinType[2].szPicture, "TOMB");
    std::vector<RuinFileRec> ruins;
    // Only types 0 and 2 have a picture now. An unnamed type picks from that list by remainder: 5
    // % 2 = 1 gives type 2, and 6 % 2 = 0 gives type 0.
    for (uint8_t type : {2, 5, 6}) {
        ruins.push_back(fixture::ruin(("R" + std::to_string(type)).c_str(), 3, type));
        ruins.back().nType = type;
    }
    ASSERT_EQ(loadRuinsOf(ruins), 1);
    ASSERT_EQ(g.nRuin, 3);
    EXPECT_EQ(g.Ruin[0].nType, 2) << "a named type stays";
    EXPECT_EQ(g.Ruin[1].nType, 2) << "5 is the second of the two named";
    EXPECT_EQ(g.Ruin[2].nType, 0);
}

TEST_F(RuinSiteFiles, TypesAndTheirSheets) {
    ASSERT_EQ(loadRuinTypes(), 1);
    ASSERT_EQ(loadSiteTypes(), 1);
    EXPECT_EQ(g.SiteType[0].Bonus.nCode, BONUS_PORT);
    const xcBmap* ruins = gBmapList.xFind(79);
    ASSERT_TRUE(ruins->xIsLoaded());
    // A pixel is found at row times pitch plus column, so this reads row 179, column 1.
    EXPECT_EQ(ruins->xPixels()[179 * ruins->xPitch() + 1], 40) << "third frame of type 0";
    EXPECT_EQ(ruins->xPixels()[179 * ruins->xPitch() + 88], 0) << "type 1 has no picture";
    const xcBmap* sites = gBmapList.xFind(80);
    EXPECT_EQ(sites->xPixels()[200 * sites->xPitch() + 5], 50);

    SiteTypeRec bad{};
    fixture::setText(bad.szName, "PORT");
    bad.Bonus.nCode = -1;
    writeRecordFile("PORT.SIT", FILE_KIND_SITES, bad);
    EXPECT_EQ(loadSiteTypes(), 0);
    // The first load in this test succeeded with this file present, so the failure comes from its
    // absence.
    std::remove(folder.host("RUINS/TOMB.RUI").c_str());
    EXPECT_EQ(loadRuinTypes(), 0);
}
