#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "minimap_fixture.h"
#include "world/item_records.h"
#include "world/options_records.h"
#include "world/preferences.h"

namespace {

using namespace mapfix;

// The dialog mini-map (200 x 250, marker offset 0 on a 44-cell map) draws straight into picture 106.
class MiniMapModesTest : public MiniMapTest {
protected:
    DialogStrategicMap m;
    void SetUp() override {
        MiniMapTest::SetUp();
        buildMap(44, 44);
        ASSERT_TRUE(m.initInDialog(0, 0, 200, 250, &view(), 0));
        ASSERT_EQ(m.nMarkerX, 0);
        g.nCurSide = g.nViewSide = 0;
    }
    void show(int16_t mode, int16_t item) { m.setMode(mode, item); }
    int n(uint8_t colour) const { return count(kStratDialogBitmap, 200, 250, colour); }
    std::array<int, 4> where(uint8_t colour) const { return box(kStratDialogBitmap, 200, 250, colour); }
    static int16_t heroArmy(int side, int hero, int x, int y) {
        const int16_t a = addArmy(side, 16, x, y);
        armyHeroIndex.set(g.Army[a], static_cast<unsigned>(hero));
        return a;
    }
};

TEST_F(MiniMapModesTest, ModesOutsideOneToTwentyThreeDrawOnlyTheBase) {
    addCity(10, 10, 1, 2);
    for (int16_t mode : {0, 24, 99, -1}) {
        show(mode, 0);
        EXPECT_EQ(n(kCityEmblemColour + 1), 0) << mode;
    }
    show(16, -1);
    EXPECT_EQ(n(kCityEmblemColour + 1), 64);
}

TEST_F(MiniMapModesTest, RazedCitiesAndCityFramesOfModeOne) {
    addCity(10, 10, 1, 2);
    addCity(20, 20, 3, 0); // razed, whatever its owner
    for (int16_t mode : {1, 4, 8, 10, 16, 19, 20, 21}) {
        show(mode, -1);
        EXPECT_EQ(n(kRazedColour), 64) << mode;
        EXPECT_EQ(n(kCityEmblemColour + 3), 0) << mode;
        EXPECT_EQ(n(kCityEmblemColour + 1), 64) << mode;
    }
    show(1, 0);
    const auto frame = where(kStratOutlineColour);
    int16_t lx = 0, ly = 0;
    m.mapToLocal(10, 10, &lx, &ly);
    EXPECT_EQ(frame, (std::array<int, 4>{lx - 1, ly - 1, lx + 8, ly + 8}));
    for (int16_t item : {2, 80, -1, -5}) { // outside the city table: the cities without a frame
        show(1, item);
        EXPECT_EQ(n(kStratOutlineColour), 0) << item;
        EXPECT_EQ(n(kCityEmblemColour + 1), 64);
    }
}

TEST_F(MiniMapModesTest, MarkersAtTheMapsEdgeStayInsideThePicture) {
    addCity(42, 42, 0, 1);
    addCity(0, 0, 1, 1);
    show(4, 0);
    const auto marker = where(kChosenStack);
    EXPECT_EQ(marker[2], 199);
    EXPECT_EQ(marker[3], 249);
    EXPECT_EQ(n(kChosenStack), 13 * 15);
    show(4, 1);
    EXPECT_EQ(where(kChosenStack)[0], 0); // anchor 2 would put it at -2
    EXPECT_EQ(where(kChosenStack)[1], 0);
}

TEST_F(MiniMapModesTest, ManaSpriteGoesWhereItFitsOrNowhere) {
    buildMap(10, 10); // 20 x 25 pixels a cell: a city fills most of the picture's width
    ASSERT_TRUE(m.initInDialog(0, 0, 200, 250, &view(), 0));
    addCity(0, 0, 0, 1);
    g.City[0].nManaKind = 3;
    g.City[0].nMana = 9; // amount 4 or more: 17 x 17
    show(11, -1);
    // Above left, above right and below left fall outside; below right, 12 from the city, fits.
    EXPECT_EQ(where(kManaColour), (std::array<int, 4>{4 + 12, 4 + 12, 4 + 12 + 16, 4 + 12 + 16}));

    // On a tiny picture no candidate fits: neither the sprite nor its line is drawn.
    DialogStrategicMap tiny;
    ASSERT_TRUE(tiny.initInDialog(0, 0, 25, 25, &view(), 0));
    tiny.nMarkerX = tiny.nMarkerY = 0;
    tiny.setMode(11, -1);
    EXPECT_EQ(count(kStratDialogBitmap, 25, 25, kManaColour), 0);
    EXPECT_EQ(count(kStratDialogBitmap, 25, 25, 72), 0);
}

TEST_F(MiniMapModesTest, QuestItemCarriedByAHeroIsFoundThroughTheHero) {
    // The hero index (3) differs from any army index that would be at the item's cell.
    const int16_t questHero = heroArmy(0, 1, 5, 5);
    const int16_t carrier = heroArmy(1, 3, 30, 30);
    addArmy(1, 0, 3, 3); // army 3: what indexing the army table with the hero index would find
    ASSERT_EQ(carrier, 2);
    g.nItem = 1;
    itemState.set(g.Item[0], ITEM_CARRIED);
    g.Item[0].nHolder = 3;
    g.Quest[0] = {};
    g.Quest[0].bActive = 1;
    g.Quest[0].nArmy = static_cast<uint16_t>(questHero);
    g.Quest[0].nKind = 9;
    g.Quest[0].nTarget = 0;
    show(8, -1);
    int16_t lx = 0, ly = 0;
    m.mapToLocal(30, 30, &lx, &ly);
    const auto place = where(kPlaceColour);
    EXPECT_EQ(place[0], lx - 7);
    EXPECT_EQ(place[1], ly - 7);
    EXPECT_EQ(n(kOtherStack), 13 * 15); // the marker at the quest hero
    EXPECT_GT(n(72), 0);                // the line from the hero to the place

    itemState.set(g.Item[0], ITEM_IN_RUIN);
    g.Item[0].nHolder = 7; // a ruin index beyond the table: no place
    show(8, -1);
    EXPECT_EQ(n(kPlaceColour), 0);
    g.Quest[0].nKind = 13; // kinds outside 1-12 draw nothing
    show(8, -1);
    EXPECT_EQ(n(kOtherStack), 0);
}

TEST_F(MiniMapModesTest, HeroPathWithoutAnEndEventHasNoPlaceMarker) {
    g.HeroSummary[0][0] = {};
    g.HeroSummary[0][0].bUsed = 1;
    std::strcpy(g.HeroSummary[0][0].szName, "Alda");
    g.HeroSummary[0][0].nHeroId = 4;
    g.HeroSummary[0][0].nX = g.HeroSummary[0][0].nY = -1; // no present cell
    MiniMapEvent events[3] = {
        {1, 14, 0, "Alda", 2, 2, 4}, {2, 5, 0, "Alda", 10, 2, 4}, {3, 5, 0, "Alda", 10, 20, 4}};
    gMiniMapEvents = {events, 3};
    show(18, 0);
    EXPECT_GT(n(kChosenStack), 150); // at the first event, as no present cell got one; the path crosses it
    EXPECT_GT(n(kStratOutlineColour), 20);
    EXPECT_EQ(n(kPlaceColour), 0);
    events[2].nImportance = 16;
    show(18, 0);
    EXPECT_GT(n(kPlaceColour), 0);
    show(18, -1);
    EXPECT_EQ(n(kChosenStack), 0);
}

TEST_F(MiniMapModesTest, HistoryModesReadTheOwnersOfTheChosenTurn) {
    addCity(10, 10, 1, 2);
    addCity(20, 20, 2, 2);
    const uint8_t owners[2][2] = {{3, 0xFF}, {1, 2}}; // turn 1: city 1 razed
    gCityOwnerHistory = {&owners[0][0], 2, 2};
    show(12, 1);
    EXPECT_EQ(n(kCityEmblemColour + 1), 64); // history mode off: the cities as they are
    gReportHistoryMode = 1;
    for (int16_t mode : {12, 13, 14, 17}) {
        show(mode, 1);
        EXPECT_EQ(n(kCityEmblemColour + 3), 64) << mode;
        EXPECT_EQ(n(kRazedColour), 64) << mode;
    }
    show(14, 5); // a turn beyond the history: the present owners
    EXPECT_EQ(n(kCityEmblemColour + 2), 64);
}

TEST_F(MiniMapModesTest, ArmiesOnTheMapSkipStandingCitiesAndFoggedCells) {
    addCity(10, 10, 1, 2);
    addArmy(1, 0, 10, 10); // inside its standing city
    addArmy(2, 0, 30, 30);
    addArmy(3, 0, 5, 30);
    addArmy(8, 0, 35, 5); // neutral
    cellFog.set(*mapCellAt(5, 30), 1);
    g.Options.byView = 0x20;
    show(16, -1);
    EXPECT_EQ(n(kArmyEmblemColour + 1), 0);
    EXPECT_EQ(n(kArmyEmblemColour + 2), 90);
    EXPECT_EQ(n(kArmyEmblemColour + 3), 0);
    EXPECT_EQ(n(kArmyEmblemColour + 8), 0);
    cityCellRazed.set(*mapCellAt(10, 10), 1);
    show(16, -1);
    EXPECT_EQ(n(kArmyEmblemColour + 1), 90);
}

TEST_F(MiniMapModesTest, MainViewFollowsTheMapFilters) {
    addCity(10, 10, 0, 2);
    addCity(20, 20, 1, 2);
    g.nRuin = 1;
    g.Ruin[0].nX = g.Ruin[0].nY = 30;
    cellFeature.set(*mapCellAt(30, 30), FEATURE_RUIN);
    ruinCellKnownBy.set(*mapCellAt(30, 30), 0x01);
    const PrefsRec kept = gPrefs;
    show(22, -1);
    EXPECT_EQ(n(kCityEmblemColour + 0), 64);
    EXPECT_EQ(n(kCityEmblemColour + 1), 64);
    gPrefs.byMapFilter[0] = 0;
    gPrefs.byMapFilter[2] = 0;
    show(22, -1);
    EXPECT_EQ(n(kCityEmblemColour + 0), 0);
    EXPECT_EQ(n(kCityEmblemColour + 1), 64);
    gPrefs = kept;
}

} // namespace
