// The first scenario's map drawn by the real renderer from the art dv3-data draws, at 1024 x 768
// on the headless display, saved as screenshots for people to look at (build/screenshots/).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dice.h"
#include "engine/font.h"
#include "engine/palette.h"
#include "mapscreen/map_view.h"
#include "platform/display.h"
#include "rules/economy_services.h"
#include "rules/turn_sequencer.h"
#include "rules/turn_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_sides.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/selection.h"
#include "world/side_records.h"

namespace {

class KaldmereMapScreenshot : public testing::Test {
protected:
    void SetUp() override {
        savedLoadServices = gScenarioLoadServices;
        savedRuleServices = gWorldRuleServices;
        ASSERT_TRUE(buildGameFolder(folder.root()));
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gVorn.xReset();
        std::string error;
        ASSERT_TRUE(dv3sim::openHeadlessEngine(error, 1024, 768)) << error;
        installFileFolders();
        installTurnServices();
        installEconomyServices();
        resetGameState();
        std::strcpy(gScenario, "KALDMERE");
        ASSERT_TRUE(dv3sim::takeScenarioSides(error)) << error;
        g.Options = OptionsRec{};
        xSetRandomSeed(4711);
        ASSERT_EQ(loadScenario(), 1);
        g.nViewSide = 0;
    }
    void TearDown() override {
        dv3sim::closeHeadlessEngine();
        gFontManager.xReset();
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gVorn.xReset();
        xSetPathCallback(nullptr);
        gScenarioLoadServices = savedLoadServices;
        gWorldRuleServices = savedRuleServices;
        resetGameState();
    }

    // Renders the view centred on a cell and saves the screen; the view's distinct colours.
    std::set<uint8_t> shoot(int16_t x, int16_t y, const std::string& name) {
        gMapView.centreOn(x, y, 0, 0);
        gMapView.invalidateAll();
        gMapView.render();
        const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::display().saveScreenshot((dir / name).string()));
        std::set<uint8_t> colours;
        const uint8_t* px = platform::display().pixels();
        for (int r = 0; r < gMapView.nHeight; ++r)
            for (int c = 0; c < gMapView.nWidth; ++c) colours.insert(px[r * platform::display().pitch() + c]);
        return colours;
    }

    TempGameFolder folder;
    ScenarioLoadServices savedLoadServices;
    WorldRuleServices savedRuleServices;
};

TEST_F(KaldmereMapScreenshot, EveryTileOfTheViewIsPaintedWithTexturedArt) {
    ASSERT_TRUE(gMapView.bSetUp);
    EXPECT_EQ(gMapView.nWidth, 816);
    // The royal city in the middle, the south-west fens and the north-east peaks and snow.
    for (auto [x, y, name] :
         {std::tuple{31, 41, "map_kaldmere_centre.bmp"}, std::tuple{14, 60, "map_kaldmere_sw.bmp"},
          std::tuple{50, 12, "map_kaldmere_ne.bmp"}}) {
        const std::set<uint8_t> colours = shoot(static_cast<int16_t>(x), static_cast<int16_t>(y), name);
        EXPECT_EQ(colours.count(10), 0u) << name; // nothing left unpainted
        EXPECT_GE(colours.size(), 25u) << name;   // shaded and textured, not flat fields
    }
}

TEST_F(KaldmereMapScreenshot, ArmiesAtTheCapitalWithASelectedStackAndItsPath) {
    const CityRec& capital = g.City[g.Side[0].nCapital];
    int16_t army = 0;
    for (int16_t a = 1; a < g.nArmy && !army; ++a)
        if (armyInUse(g.Army[a]) && armySide(g.Army[a]) == 0) army = a;
    ASSERT_NE(army, 0);
    SelectionRec& s = gSelection[0];
    s.nLeader = s.nArmy[0] = static_cast<uint16_t>(army);
    s.nCount = 1;
    s.nAnimFromX = g.Army[army].nX, s.nAnimFromY = g.Army[army].nY;
    for (int i = 0; i < 6; ++i)
        s.nPath[i][0] = static_cast<int16_t>(g.Army[army].nX + 1 + i), s.nPath[i][1] = g.Army[army].nY;
    s.nPathLen = 6;
    s.nPathAffordable = 4;
    gTurnSequencer.nSide = 0;
    g.Side[0].nController = kControllerPerson;
    const std::set<uint8_t> colours = shoot(capital.nX, capital.nY, "map_kaldmere_capital.bmp");
    EXPECT_EQ(colours.count(10), 0u);
    const int c = g.Army[army].nX + 1 - gMapView.nOriginX, r = g.Army[army].nY - gMapView.nOriginY;
    EXPECT_NE(gMapView.pCache[static_cast<std::size_t>(r * gMapView.nCols + c)].nPathCode, 0);
}

} // namespace
