// The first scenario loaded on the headless display (1024 x 768 unless a fixture says otherwise) with
// the art dv3-data draws: the fixture of the screenshots people look at (build/screenshots/).
#pragma once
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
#include "rules/turn_services.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_globals.h"
#include "tests/tools/game_folder_build.h"
#include "tests/tools/headless_game.h"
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
#include "world/turn_sequencer.h"

class KaldmereScreen : public testing::Test {
protected:
    void SetUp() override {
        resetTestGlobals();
        std::string error = game.open(folder.root(), nScreenW, nScreenH);
        ASSERT_TRUE(error.empty()) << error;
        resetGameState();
        std::strcpy(gScenario, "KALDMERE");
        ASSERT_TRUE(dv3sim::takeScenarioSides(error)) << error;
        g.Options = OptionsRec{};
        xSetRandomSeed(4711);
        ASSERT_EQ(loadScenario(), 1);
        g.nViewSide = 0;
    }
    void TearDown() override { game.close(); }

    // Renders the view centred on a cell and saves the screen; the distinct colours of the map inside
    // its frame.
    std::set<uint8_t> shoot(int16_t x, int16_t y, const std::string& name) {
        gMapView.centreOn(x, y, 0, 0);
        gMapView.invalidateAll();
        gMapView.render();
        const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::display().saveScreenshot((dir / name).string()));
        std::set<uint8_t> colours;
        const uint8_t* px = platform::display().pixels();
        // Inside the map frame, whose bands carry the status texts.
        for (int r = 84; r < gMapView.nHeight - 40; ++r)
            for (int c = 16; c < gMapView.nWidth - 16; ++c)
                colours.insert(px[r * platform::display().pitch() + c]);
        return colours;
    }

    int16_t nScreenW = 1024, nScreenH = 768;
    TempGameFolder folder;
    HeadlessGame game;
};
