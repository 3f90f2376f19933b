// The first scenario's map drawn by the real renderer from the art dv3-data draws, at 1024 x 768
// on the headless display, saved as screenshots for people to look at (build/screenshots/).
#include "tests/tools/kaldmere_screen_fixture.h"

#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"

namespace {

using KaldmereMapScreenshot = KaldmereScreen;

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

// Where the river rises in the hills, bends west and meets the sea, and the coasts of the snow and
// the sand.
TEST_F(KaldmereMapScreenshot, TheRiverAndTheCoastsOfSnowAndSand) {
    for (auto [x, y, name] : {std::tuple{34, 18, "map_kaldmere_river_source.bmp"},
                              std::tuple{30, 34, "map_kaldmere_river_bend.bmp"},
                              std::tuple{10, 36, "map_kaldmere_river_mouth.bmp"},
                              std::tuple{44, 5, "map_kaldmere_snow_coast.bmp"},
                              std::tuple{52, 72, "map_kaldmere_sand_coast.bmp"}}) {
        const std::set<uint8_t> colours = shoot(static_cast<int16_t>(x), static_cast<int16_t>(y), name);
        EXPECT_EQ(colours.count(10), 0u) << name;
        EXPECT_EQ(colours.count(xk_TRANSPARENT), 0u) << name << ": the shores are filled from the land";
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

TEST_F(KaldmereMapScreenshot, MessageLinesCentredOverTheMapAndAChatLineInItsSidesColours) {
    gScreenLayout = 2;
    clearMapMessages();
    clearChatLines();
    postMapMessage("Your group has been sent...", 50);
    postMapMessage("to the city of its choice.", 50);
    g.Side[1].nColour = 59;
    g.Side[1].nColour2 = 10;
    postChatLine(1, "Well met, neighbour!", 50);
    const CityRec& capital = g.City[g.Side[0].nCapital];
    const std::set<uint8_t> colours = shoot(capital.nX, capital.nY, "map_kaldmere_messages.bmp");
    EXPECT_EQ(colours.count(144), 1u) << "the message lines' colour";
    EXPECT_EQ(colours.count(59), 1u) << "the chat line in its side's colour";
    clearMapMessages();
    clearChatLines();
}

} // namespace
