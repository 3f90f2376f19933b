// The surrender rules file: sections, defaults, names that match nothing, and which file is read.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/path_prefix.h"
#include "engine/text_file.h"
#include "rules/resign_file.h"
#include "tests/rules/economy_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

// Fixture with two sides in play, each owning a city, and a third out of play, so a rules file can
// name entries that match and entries that must be passed over.
class ResignFile : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        std::strcpy(g.Side[0].szName, "Sunfolk");
        std::strcpy(g.Side[1].szName, "Ravens");
        g.Side[2].bInGame = 1; // out of play
        std::strcpy(g.Side[2].szName, "Lost");
        // Cities are numbered in the order placed, Harbour 0 and Keep 1; the expected city lists
        // depend on it.
        placeCity(1, 1, 0, 1, "Harbour");
        placeCity(5, 5, 1, 1, "Keep");
    }
    // Sends the text through a real file, so line endings and blank lines meet the same reader as
    // a file on disk. A failed ASSERT here leaves only this helper; the calling test goes on.
    void parse(const char* text) {
        folder.write("RESIGN.TXT", text);
        xcTextFile file("RESIGN.TXT", xcFile::kRead, 0, 82);
        ASSERT_TRUE(file.xOpen("RESIGN.TXT", xcFile::kRead, 0));
        parseResignFile(&file);
    }
    TempGameFolder folder;
};

TEST_F(ResignFile, SectionsSetTheRules) {
    // Names match whatever their case, a blank line does not end a section, and the lists keep the
    // file's order, not the index order: Ravens before Sunfolk gives 1, 0. Of the offer only the
    // first line is kept.
    parse("[OPTION]\r\n\r\npowerful\r\n[SIDES]\r\nravens\r\nLost\r\nNobody\r\n\r\nSUNFOLK\r\n"
          "[CITIES]\r\nkeep\r\nAtlantis\r\nHarbour\r\n[RESIGNOFFER]\r\nWe yield.\r\nignored\r\n"
          "[RESIGNREFUSE]\r\nThen war.\r\n");
    EXPECT_EQ(g.nSurrenderMode, SURRENDER_POWERFUL);
    ASSERT_EQ(g.nSurrenderSides, 2); // an out-of-play side and an unknown name are passed over
    EXPECT_EQ(g.nSurrenderSideList[0], 1);
    EXPECT_EQ(g.nSurrenderSideList[1], 0);
    ASSERT_EQ(g.nSurrenderCities, 2);
    EXPECT_EQ(g.nSurrenderCity[0], 1);
    EXPECT_EQ(g.nSurrenderCity[1], 0);
    EXPECT_STREQ(g.szSurrenderOffer, "We yield.");
    EXPECT_STREQ(g.szSurrenderRefuse, "Then war.");
}

TEST_F(ResignFile, ModesAndDefaults) {
    struct Case {
        const char* text;
        uint8_t mode;
    } const cases[] = {
        {"[OPTION]\ndomination\n", SURRENDER_DOMINATION},
        {"[option]\nOVERWHELMING\n", SURRENDER_OVERWHELMING},
        {"[OPTION]\nDravans2\n", SURRENDER_DRAVANS2},
        {"[OPTION]\nwhatever\n", SURRENDER_DIPLOMATIC},
        {"[OPTION]\n", SURRENDER_DIPLOMATIC},
        // Without [OPTION] nothing else is read.
        {"[SIDES]\nRavens\n[CITIES]\nKeep\n[RESIGNOFFER]\nNo.\n", SURRENDER_DIPLOMATIC},
    };
    for (const Case& c : cases) {
        // Stale values from an imagined earlier file: the parser must reset the fields even when
        // the text has no section for them.
        g.nSurrenderMode = 9;
        g.nSurrenderSides = g.nSurrenderCities = 5;
        std::strcpy(g.szSurrenderOffer, "old");
        parse(c.text);
        EXPECT_EQ(g.nSurrenderMode, c.mode) << c.text;
        EXPECT_EQ(g.nSurrenderSides, 0) << c.text;
        EXPECT_EQ(g.nSurrenderCities, 0) << c.text;
        EXPECT_STREQ(g.szSurrenderOffer, "") << c.text; // text 215 of an unloaded table
    }
    // A null file is accepted and gives the default mode.
    parseResignFile(nullptr);
    EXPECT_EQ(g.nSurrenderMode, SURRENDER_DIPLOMATIC);
}

TEST_F(ResignFile, ListsHoldEightNames) {
    std::string text = "[OPTION]\nDIPLOMATIC\n[CITIES]\n";
    // Only two cities exist, so repeated names take entries of their own; twelve names still stop
    // at eight.
    for (int i = 0; i < 12; ++i) text += i % 2 ? "Keep\n" : "Harbour\n";
    parse(text.c_str());
    EXPECT_EQ(g.nSurrenderCities, 8);
}

// A campaign scenario reads its own file, else the scenario's.
TEST_F(ResignFile, TheCampaignFallsBackToTheScenario) {
    installFileFolders();
    std::strcpy(gScenario, "Isle");
    std::strcpy(gCampaign, "Saga");
    g.bCampaign = 1;
    // The scenario number becomes part of the campaign file's name: 3 gives RESIGN3.TXT.
    g.nCampaignScenario = 3;
    folder.write("SCENARIO/Isle/RESIGN.TXT", "[OPTION]\nPOWERFUL\n");
    loadResignFile();
    EXPECT_EQ(g.nSurrenderMode, SURRENDER_POWERFUL);
    folder.write("CAMPAIGN/Saga/RESIGN3.TXT", "[OPTION]\nOVERWHELMING\n");
    loadResignFile();
    EXPECT_EQ(g.nSurrenderMode, SURRENDER_OVERWHELMING);
    g.bCampaign = 0;
    // RESIGN3.TXT still exists but is passed over outside a campaign. The empty scenario file has
    // no [OPTION], so the mode returns to the default.
    folder.write("SCENARIO/Isle/RESIGN.TXT", "");
    loadResignFile();
    EXPECT_EQ(g.nSurrenderMode, SURRENDER_DIPLOMATIC);
    // The path callback and both names are globals, so they are cleared for the tests that follow.
    xSetPathCallback(nullptr);
    gScenario[0] = gCampaign[0] = 0;
}

} // namespace
