// The base of the tests of the scenario readers: a fresh game folder holding the fixture scenario,
// with the set-up applied, the fake rules installed and nothing of an earlier test left in g.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/map_files.h"
#include "world/misc_file.h"
#include "world/side_type_files.h"
#include "world/terrain_files.h"

class ScenarioFileTest : public ::testing::Test {
protected:
    void SetUp() override { prepareScenario(fx); }
    void TearDown() override {
        FakeRules::uninstall();
        resetGameState();
    }
    // The loader's steps up to the map: terrain set, MISC.DAT, army types, MAP.DAT.
    static bool loadThroughMap() {
        return loadTerrainSet(false) && loadMiscFile() && loadSideTypes() && loadMapFile();
    }

    TempGameFolder folder;
    ScenarioFixture fx;
};
