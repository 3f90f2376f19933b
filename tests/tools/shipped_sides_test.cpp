// The new-game set-up's side roster of every scenario the data set ships: SIDES.DAT as the compiler
// writes it, read back by the set-up page's reader, holds the sides of sides.txt and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/game_setup.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tools/data/art_palette.h"
#include "tools/data/art_units.h"
#include "tools/data/source_parser.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/sides_file.h"

namespace {

namespace fs = std::filesystem;

std::string field(const dv3data::SourceFile& file, const dv3data::SourceRecord& rec, const char* key) {
    return dv3data::FieldReader(file, rec).value(key, false);
}

// The level is read from the last character alone, so "computer 1" gives 0 and "computer 4" gives
// 3. It has to be a single digit, and the text must not be empty, since back() needs a character.
uint16_t controllerOf(const std::string& text) {
    if (text == "person") return kControllerPerson;
    if (text == "off") return kControllerOff;
    return static_cast<uint16_t>(text.back() - '1'); // "computer N": level N - 1
}

TEST(ShippedScenarios, EverySidesFileGivesTheSetUpTheSidesOfItsSources) {
    TempGameFolder folder;
    ASSERT_TRUE(buildGameFolder(folder.root()));
    installFileFolders();
    const fs::path data = fs::path(DV3_SOURCE_DIR) / "data";
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator(data / "scenarios"))
        if (e.is_directory()) sources.push_back(e.path());
    // Without this bound an empty scan would skip the loop below and the test would pass having
    // compared nothing.
    ASSERT_GE(sources.size(), 2u) << "the first scenario and the tutorial";

    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.filename().string());
        dv3data::SourceFile header, sides;
        ASSERT_TRUE(dv3data::readSourceFile(data, source / "scenario.txt", header));
        ASSERT_TRUE(dv3data::readSourceFile(data, source / "sides.txt", sides));
        const std::string name = field(header, header.records.at(0), "folder");
        // Strictly less, because the strcpy into gScenario below also writes the terminating zero.
        ASSERT_LT(name.size(), sizeof gScenario);

        resetGameState();
        // Every side gets a wrong name before the load, so a listed side whose name the reader
        // fails to fill in shows up as "stale" in the comparison.
        for (SideRec& s : g.Side) std::strcpy(s.szName, "stale");
        std::strcpy(gScenario, name.c_str());
        ASSERT_TRUE(loadSidesFile());

        std::vector<bool> listed(kSides, false);
        for (const dv3data::SourceRecord& rec : sides.records) {
            // The record's id is the side's number and indexes both listed and g.Side, so the
            // source files must keep it within 0 to kSides - 1.
            const int s = std::stoi(rec.id);
            SCOPED_TRACE("side " + rec.id);
            listed[static_cast<size_t>(s)] = true;
            const SideRec& side = g.Side[s];
            EXPECT_TRUE(side.bInGame);
            EXPECT_TRUE(side.bAlive);
            EXPECT_EQ(side.szName, field(sides, rec, "name"));
            EXPECT_EQ(side.szLongName, field(sides, rec, "long name"));
            EXPECT_EQ(side.nController, controllerOf(field(sides, rec, "controller")));
            EXPECT_EQ(side.nGold, std::stoi(field(sides, rec, "gold")));
            EXPECT_EQ(side.nStackMax, std::stoi(field(sides, rec, "stack max")));
        }
        EXPECT_TRUE(listed[kSides - 1]) << "every scenario has the neutral side";
        // The search stops one short of the end to leave out the neutral side in the last place;
        // getting that bound back means no other side was listed.
        EXPECT_TRUE(std::find(listed.begin(), listed.end() - 1, true) != listed.end() - 1)
            << "a side to play";
        // The other half of the comparison: a side the source does not list must come out of the
        // load neither in the game nor alive.
        for (int16_t s = 0; s < kSides; ++s)
            if (!listed[static_cast<size_t>(s)]) {
                EXPECT_FALSE(g.Side[s].bInGame) << "side " << s;
                EXPECT_FALSE(g.Side[s].bAlive) << "side " << s;
            }
    }
    // g is shared by the whole test program, so the last scenario's sides are cleared from it.
    resetGameState();
}

// A side's name is written in its colour: in the shipped palette each side's name colour lies
// nearer to that side's colour in the art than to any other side's.
TEST(ShippedScenarios, EverySideNameIsInItsOwnColour) {
    TempGameFolder folder;
    ASSERT_TRUE(buildGameFolder(folder.root()));
    const dv3data::ArtPalette palette(folder.root());
    ASSERT_TRUE(palette.fromGameFolder());
    // The squared distance is enough, as results are only compared with each other: differences of
    // 3, 4 and 0 give 25.
    auto distance = [](const platform::Rgb& a, dv3data::Rgb8 b) {
        const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return dr * dr + dg * dg + db * db;
    };
    for (int s = 0; s < kSides; ++s) {
        const platform::Rgb& shown = palette.table()[kSideColour[s]];
        // The search starts from side 0 and moves on only for a strictly smaller distance, so on a
        // tie the lower number stays. A colour equally near to sides 2 and 5 counts as side 2's,
        // and would fail for side 5.
        int nearest = 0;
        for (int other = 1; other < kSides; ++other)
            if (distance(shown, dv3data::sideColour(other)) < distance(shown, dv3data::sideColour(nearest)))
                nearest = other;
        EXPECT_EQ(nearest, s) << dv3data::sideColourNames()[static_cast<size_t>(s)];
    }
}

} // namespace
