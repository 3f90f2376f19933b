/*
 * Loads the built-in test scenario and checks the state it leaves in g, the map and the save
 * header. The rules that create heroes and armies are replaced by fakes that record their calls,
 * so those are checked through FakeRules. Other tests remove one file at a time, load a second
 * scenario over a used game, or call resetSides directly. A fixed random seed keeps the loads
 * repeatable.
 */
#include "world/scenario_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/application.h"
#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/game_file_error.h"
#include "world/save_header.h"

namespace {

class ScenarioLoader : public ScenarioFileTest {
protected:
    void SetUp() override {
        gScreenWidth = 640;
        ScenarioFileTest::SetUp();
        xSetRandomSeed(1234);
    }
    // Loads fx over whatever g holds, as the set-up of a second game in the same run does.
    int reload() {
        // Files, fakes and set-up must be ready before the load. Seeding again right before it
        // gives both loads of a comparison the same random draws. g is deliberately not reset
        // here, since clearing what is left over is the loader's job.
        fx.write();
        FakeRules::install();
        fx.applySetup();
        xSetRandomSeed(1234);
        return loadScenario();
    }
};

// Joins g, the map cells and the terrain set in that order. An offset of sizeof g or more in a
// failed comparison therefore lies in the cells or the terrain.
std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&g),
                               reinterpret_cast<const uint8_t*>(&g) + sizeof g);
    const auto* cells = reinterpret_cast<const uint8_t*>(gMapCell);
    bytes.insert(bytes.end(), cells, cells + sizeof gMapCell);
    const auto* terrain = reinterpret_cast<const uint8_t*>(&gTerrainSet);
    bytes.insert(bytes.end(), terrain, terrain + sizeof gTerrainSet);
    return bytes;
}

} // namespace

TEST_F(ScenarioLoader, LoadsTheFixtureWithEverythingInPlace) {
    ASSERT_EQ(loadScenario(), 1);

    EXPECT_EQ(g.nCity, 4);
    EXPECT_EQ(g.Side[0].nCapital, 0); // "ashford" names Ashford whatever the case
    EXPECT_EQ(g.Side[1].nCapital, 3);
    EXPECT_EQ(g.City[0].nOwner, 0);
    EXPECT_EQ(g.City[2].nOwner, 0); // a starting city of capital mode 0
    EXPECT_EQ(g.City[3].nOwner, 1);
    EXPECT_EQ(g.City[1].nOwner, kNeutralSide);
    const MapCell* corner = mapCellAt(13, 13);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(cellFeature(*corner), FEATURE_CITY);
    EXPECT_EQ(cityCellCorner(*corner), 3u);
    EXPECT_EQ(cityCellOwner(*corner), 1u);
    EXPECT_EQ(cellOwner(*corner), 1u);

    EXPECT_EQ(g.nRuin, 2);
    EXPECT_EQ(cellFeature(*mapCellAt(6, 6)), FEATURE_RUIN);
    EXPECT_EQ(g.nSite, 1);
    EXPECT_EQ(cellPort(*mapCellAt(1, 8)), 1u);
    // The count depends on what the load drew: a source of 16 for item 1 brings a third item, any
    // other leaves two.
    EXPECT_EQ(g.nItem, 2 + (g.Item[1].nSource == 16 ? 1 : 0));
    EXPECT_EQ(g.Ruin[0].nPrize, PRIZE_ITEM); // the sword of ITEM.INI

    ASSERT_EQ(FakeRules::heroes.size(), 1u);
    EXPECT_STREQ(FakeRules::heroes[0].szName, "Elara");
    EXPECT_EQ(FakeRules::heroes[0].nCity, -1);
    // The two ARMY.INI records, then one garrison in each city that still has no army.
    ASSERT_GE(FakeRules::armies.size(), 2u);
    EXPECT_EQ(FakeRules::armies[0].count, 2);
    EXPECT_EQ(FakeRules::armies[1].side, 1);
    EXPECT_EQ(FakeRules::armies.size(), 2u + 4u);

    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[1].nState[0], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[0].nState[kNeutralSide], DIPLO_WAR);
    EXPECT_STREQ(g.szCityLevel[0][2], "Level2");
    EXPECT_EQ(g.nStdTypes[0], 2);
    EXPECT_EQ(g.nAllyTypes[kNeutralSide], 2);
    EXPECT_NE(gSaveHeader.dwSeed, 0u);
    EXPECT_EQ(gSaveHeader.nMode, SAVE_MODE_SINGLE);
}

TEST_F(ScenarioLoader, MandatoryFilesFailOptionalOnesFallBack) {
    // One file to remove and whether the scenario must still load without it.
    struct Case {
        const char* file;
        bool loads;
    };
    const Case cases[] = {
        {"MISC.DAT", false}, {"TERRAIN.DAT", false}, {"MAP.DAT", false}, {"CITY.DAT", false},
        {"CITY.INI", true},  {"RUIN.DAT", true},     {"SITE.DAT", true}, {"ARMY.INI", true},
        {"HERO.INI", true},  {"DIPLOM.INI", true},   {"ITEM.DAT", true}, {"ITEM.INI", true},
    };
    for (const Case& c : cases) {
        // Puts back the file removed in the previous round, so only one is missing at a time.
        prepareScenario(fx);
        // Without this check, a misspelt name of an optional file would remove nothing and still
        // pass.
        ASSERT_TRUE(folder.exists(std::string("SCENARIO/TEST/") + c.file)) << c.file;
        std::filesystem::remove(folder.host(std::string("SCENARIO/TEST/") + c.file));
        EXPECT_EQ(loadScenario(), c.loads ? 1 : 0) << c.file;
        // A refusal names the file it stopped at; a load that worked leaves no reason behind.
        if (c.loads)
            EXPECT_EQ(lastGameFileError(), "") << c.file;
        else
            EXPECT_NE(lastGameFileError().find(c.file), std::string::npos) << lastGameFileError();
    }
}

TEST_F(ScenarioLoader, CampaignGameTakesModeThreeWhateverElse) {
    // Both an e-mail game and a campaign are requested, and the campaign name decides the mode.
    g.Options.byTurn = 1; // play by e-mail
    std::strcpy(gCampaign, "SAGA");
    g.nCampaignScenario = 4;
    EXPECT_EQ(loadScenario(), 1);
    EXPECT_EQ(gSaveHeader.nMode, SAVE_MODE_CAMPAIGN);
    EXPECT_EQ(gSaveHeader.nCampaignScenario, 4);
    // Cleared by hand, so the campaign name does not carry over into a later test.
    gCampaign[0] = '\0';
}

TEST_F(ScenarioLoader, OddScreenWidthStillLoads) {
    gScreenWidth = 700;
    EXPECT_EQ(loadScenario(), 1);
    EXPECT_TRUE(placeMainScreenViews());
}

// Whatever an earlier game left in g, the next scenario starts from the same state as a fresh run.
TEST_F(ScenarioLoader, SecondScenarioLeavesNothingOfTheFirst) {
    // The scenario under test is smaller than the default one, with no ruins and one city and
    // capital fewer. Ruins or a fourth city left by the larger first game would then show as
    // differing bytes.
    fx.withRuins = false;
    fx.cities.pop_back();
    fx.capitals.pop_back();
    ASSERT_EQ(reload(), 1);
    const std::vector<uint8_t> fresh = snapshot();

    // Takes the part of the earlier game: a full default scenario, then dirtied as play would do,
    // before the smaller one is loaded again.
    ScenarioFixture first;
    prepareScenario(first);
    ASSERT_EQ(loadScenario(), 1);
    // Members a game changes while it runs.
    g.nArrival = 7;
    g.Arrival[3].nCity = 9;
    g.bManaShort = 1;
    g.bNoMoveAnim = 1;
    g.AiSide[2].nRazedCount = 5;
    g.nKillCount[1][2][3] = 4;
    g.Event[5].bUsed = 1;

    ASSERT_EQ(reload(), 1);
    const std::vector<uint8_t> again = snapshot();
    ASSERT_EQ(again.size(), fresh.size());
    // Stops at the first differing byte, whose offset points to the member that was not reset.
    for (std::size_t i = 0; i < fresh.size(); ++i) ASSERT_EQ(again[i], fresh[i]) << "byte " << i;
}

TEST_F(ScenarioLoader, ResetSidesTakesSwitchedOffSidesOutOfPlay) {
    // Two ways out of play: side 1 has its controller off and loses bInGame as well, while side 2
    // is already out of the game and only has its stale bAlive cleared.
    g.Side[1].nController = kControllerOff;
    g.Side[2].bInGame = 0;
    g.Side[2].bAlive = 1;
    g.Side[0].bBankrupt = 1;
    g.Options.byView = 0x10; // hidden map
    EXPECT_EQ(resetSides(), 1);
    EXPECT_EQ(g.Side[1].bInGame, 0);
    EXPECT_EQ(g.Side[1].bAlive, 0);
    EXPECT_EQ(g.Side[2].bAlive, 0);
    EXPECT_EQ(g.Side[0].bBankrupt, 0);
    EXPECT_EQ(g.Side[0].bMapRevealed, 0);
    // The last entry holds its own index, and the neutral side gets this order too.
    EXPECT_EQ(g.Side[kNeutralSide].nArmyOrder[16], 16);
}
