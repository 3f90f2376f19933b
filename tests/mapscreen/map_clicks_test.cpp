#include <gtest/gtest.h>

#include "engine/application.h"
#include "map_fixture.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_clicks.h"
#include "platform/clock.h"
#include "world/selection.h"

namespace {

using namespace mapfix;

// Side 0 plays: its stack A at (5, 5) and stack B at (9, 5); side 1 at (6, 6), next to A; side 2
// at (7, 5), two cells from A; an own city at (20, 20), a neutral one at (25, 20); a known ruin at
// (12, 12), an unknown one at (14, 12), a site at (16, 12); columns from 30 on unexplored.
class MapClicksTest : public MapTest {
protected:
    int16_t a = 0, b = 0;
    int16_t oldWidth = 0;

    void SetUp() override {
        MapTest::SetUp();
        oldWidth = gScreenWidth;
        gScreenWidth = 1024;
        buildMap(40, 40);
        a = addArmy(0, 1, 5, 5);
        b = addArmy(0, 2, 9, 5);
        addArmy(1, 1, 6, 6);
        addArmy(2, 1, 7, 5);
        addCity(20, 20, 0, 2);
        addCity(25, 20, 8, 1);
        g.nRuin = 2;
        g.Ruin[0].nX = 12, g.Ruin[0].nY = 12, g.Ruin[0].byKnownBy = 1;
        g.Ruin[1].nX = 14, g.Ruin[1].nY = 12;
        g.nSite = 1;
        g.Site[0].nX = 16, g.Site[0].nY = 12;
        cellFeature.set(*mapCellAt(12, 12), FEATURE_RUIN);
        cellFeature.set(*mapCellAt(14, 12), FEATURE_RUIN);
        cellFeature.set(*mapCellAt(16, 12), FEATURE_SITE);
        for (int y = 0; y < 40; ++y)
            for (int x = 30; x < 40; ++x) cellViewExplored.set(*mapCellAt(x, y), 0);
        for (int s = 0; s < 9; ++s) g.Diplomacy[0].nState[s] = DIPLO_WAR;
        gMapView.bSetUp = 0;
        ASSERT_TRUE(gMapView.setup(0, 0, 816, 768, nullptr));
        gMapView.setMargins(1, 2, 1, 1);
        gMapView.setOrigin(0, 0, 0, 0);
        gMoveOnRelease = gDragScroll = 0;
        gLastStackClickTime = 0;
        gLastStackClickX = gLastStackClickY = -1;
        platform::setVirtualClock(true, 10000);
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        gScreenWidth = oldWidth;
        gMapView.bSetUp = 0;
        MapTest::TearDown();
    }

    static int16_t px(int cell) { return static_cast<int16_t>(cell * 48 + 24); }
};

TEST_F(MapClicksTest, ClassifiesByCellFactsModifiersAndState) {
    enum Leader { NONE, A };
    struct Case {
        const char* what;
        int x, y, button, modifiers;
        Leader leader;
        uint8_t toSide1;
        bool advisor;
        MapAction action;
        int out0, out1; // -1: the screen point
    };
    const int kA = 1, kB = 2; // out0 markers for the armies
    const Case cases[] = {
        {"own stack, nothing selected", 9, 5, 0, 0, NONE, DIPLO_WAR, false, MAP_SELECT, kB, 0},
        {"own stack, another selected: join it", 9, 5, 0, 0, A, DIPLO_WAR, false, MAP_SET_DESTINATION, 9, 5},
        {"own stack with control: select it", 9, 5, 0, kModControl, A, DIPLO_WAR, false, MAP_SELECT, kB, 0},
        {"the selected stack itself", 5, 5, 0, 0, A, DIPLO_WAR, false, MAP_SELECT, kA, 0},
        {"empty cell with a stack selected", 10, 10, 0, 0, A, DIPLO_WAR, false, MAP_SET_DESTINATION, 10, 10},
        {"empty cell, nothing selected", 10, 10, 0, 0, NONE, DIPLO_WAR, false, MAP_DRAG, -1, -1},
        {"enemy next to the stack, at war", 6, 6, 0, 0, A, DIPLO_WAR, false, MAP_ATTACK_WAR, 6, 6},
        {"enemy next to the stack, at peace", 6, 6, 0, 0, A, DIPLO_PEACE, false, MAP_ATTACK_PEACE, 6, 6},
        {"ally next to the stack", 6, 6, 0, 0, A, DIPLO_ALLIED, false, MAP_ATTACK_ALLY, 6, 6},
        {"enemy with shift and the advisor", 6, 6, 0, kModShift, A, DIPLO_WAR, true, MAP_ADVISOR, 6, 6},
        {"enemy with shift, no advisor", 6, 6, 0, kModShift, A, DIPLO_WAR, false, MAP_ATTACK_WAR, 6, 6},
        {"enemy two cells away: a drag", 7, 5, 0, 0, A, DIPLO_WAR, false, MAP_DRAG, -1, -1},
        {"unexplored cell: a drag", 32, 5, 0, 0, A, DIPLO_WAR, false, MAP_DRAG, -1, -1},
        {"own city with shift", 20, 20, 0, kModShift, A, DIPLO_WAR, false, MAP_OWN_CITY, 20, 20},
        {"own city with a stack selected", 21, 21, 0, 0, A, DIPLO_WAR, false, MAP_SET_DESTINATION, 21, 21},
        {"own city, nothing selected", 21, 20, 0, 0, NONE, DIPLO_WAR, false, MAP_OWN_CITY, 21, 20},
        {"neutral city far away", 25, 21, 0, 0, A, DIPLO_WAR, false, MAP_OTHER_CITY, 25, 21},
        {"known ruin", 12, 12, 0, 0, NONE, DIPLO_WAR, false, MAP_KNOWN_RUIN, 12, 12},
        {"unknown ruin", 14, 12, 0, 0, NONE, DIPLO_WAR, false, MAP_DRAG, -1, -1},
        {"site", 16, 12, 0, 0, NONE, DIPLO_WAR, false, MAP_SITE, 16, 12},
        {"right on the selected stack", 5, 5, 1, 0, A, DIPLO_WAR, false, MAP_ARMY_MENU, 0, 0},
        {"right on other armies", 9, 5, 1, 0, A, DIPLO_WAR, false, MAP_STACK_POPUP, 9, 5},
        {"right elsewhere", 10, 10, 1, 0, A, DIPLO_WAR, false, MAP_INFO_POPUP, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSelection[0] = SelectionRec{};
        if (c.leader == A) select(0, a);
        g.Diplomacy[0].nState[1] = c.toSide1;
        g.Options.byCombat = c.advisor ? 0x02 : 0;
        gMoveOnRelease = 0;
        gLastStackClickTime = 0;
        int16_t out[4] = {9, 9, 9, 9};
        EXPECT_EQ(classifyMapClick(px(c.x), px(c.y), static_cast<int16_t>(c.button), out, false,
                                   static_cast<int16_t>(c.modifiers), true),
                  c.action);
        const int out0 = c.out0 == kA ? a : c.out0 == kB ? b : c.out0 == -1 ? px(c.x) : c.out0;
        const int out1 = c.out0 == kA || c.out0 == kB ? out[1] : c.out1 == -1 ? px(c.y) : c.out1;
        EXPECT_EQ(out[0], out0);
        EXPECT_EQ(out[1], out1);
        // The hover asks the same question without side effects.
        gMoveOnRelease = 0;
        int16_t hover[4];
        classifyMapClick(px(c.x), px(c.y), static_cast<int16_t>(c.button), hover, true,
                         static_cast<int16_t>(c.modifiers), true);
        EXPECT_EQ(gMoveOnRelease, 0);
    }
}

TEST_F(MapClicksTest, StatesBeforeTheCellDecide) {
    int16_t out[4];
    select(0, a);
    // The side shield of the 1024 layout.
    EXPECT_EQ(classifyMapClick(400, 30, 0, out, false, 0, true), MAP_SIDE_SHIELD);
    // The diplomacy notice only with the diplomacy option.
    EXPECT_NE(classifyMapClick(405, 745, 0, out, true, 0, true), MAP_DIPLOMACY_ICON);
    g.Options.byRules |= 0x08;
    EXPECT_EQ(classifyMapClick(405, 745, 0, out, false, 0, true), MAP_DIPLOMACY_ICON);
    // Handed on: every left click drags the map.
    gTurnSequencer.bWaiting = 1;
    EXPECT_EQ(classifyMapClick(px(6), px(6), 0, out, false, 0, true), MAP_DRAG);
    EXPECT_EQ(classifyMapClick(px(6), px(6), 1, out, false, 0, true), MAP_STACK_POPUP);
    gTurnSequencer.bWaiting = 0;
    // A destination being dragged: the cell, or the same destination again.
    gMoveOnRelease = 1;
    EXPECT_EQ(classifyMapClick(px(11), px(12), 0, out, false, 0, false), MAP_SET_DESTINATION);
    EXPECT_EQ(out[0], 11);
    g.Army[a].nDestX = 11, g.Army[a].nDestY = 12;
    EXPECT_EQ(classifyMapClick(px(11), px(12), 0, out, false, 0, false), MAP_DESTINATION_AGAIN);
    gSelection[0].nLeader = 0;
    EXPECT_EQ(classifyMapClick(px(11), px(12), 0, out, false, 0, false), MAP_NOTHING);
    gMoveOnRelease = 0;
    // A drag step over an empty cell does not start a move.
    select(0, a);
    EXPECT_EQ(classifyMapClick(px(10), px(10), 0, out, false, 0, false), MAP_NOTHING);
    EXPECT_EQ(gMoveOnRelease, 0);
}

TEST_F(MapClicksTest, TheFrameOverTheViewsEdgesIsNoCell) {
    select(0, a);
    // Beside the side shield in the top band, the left and right bands, the bottom band: the cells
    // under them do not show, and a press drags the map; then the first pixels inside the frame.
    const struct {
        int16_t x, y;
        MapAction action;
    } cases[] = {{380, 30, MAP_DRAG},
                 {430, 48, MAP_DRAG},
                 {3, 300, MAP_DRAG},
                 {810, 300, MAP_DRAG},
                 {300, 740, MAP_DRAG},
                 {300, 49, MAP_SET_DESTINATION},
                 {8, 300, MAP_SET_DESTINATION},
                 {300, 733, MAP_SET_DESTINATION}};
    int16_t out[4];
    for (const auto& c : cases) {
        gMoveOnRelease = 0;
        EXPECT_EQ(classifyMapClick(c.x, c.y, 0, out, false, 0, true), c.action) << c.x << "," << c.y;
        EXPECT_EQ(gMoveOnRelease, c.action == MAP_SET_DESTINATION ? 1 : 0) << c.x << "," << c.y;
    }
    gMoveOnRelease = 0;
    EXPECT_EQ(classifyMapClick(405, 35, 0, out, false, 0, true), MAP_SIDE_SHIELD) << "the shield in the band";
}

TEST_F(MapClicksTest, TwoClicksOnTheSelectedStackWithin600MsGroupIt) {
    for (uint32_t gap : {599u, 600u}) {
        select(0, a);
        gLastStackClickTime = 0;
        gLastStackClickX = gLastStackClickY = -1;
        platform::setVirtualClock(true, 50000);
        int16_t out[4];
        EXPECT_EQ(classifyMapClick(px(5), px(5), 0, out, false, 0, true), MAP_SELECT);
        platform::setVirtualClock(true, 50000 + gap);
        EXPECT_EQ(classifyMapClick(px(5), px(5), 0, out, false, 0, true),
                  gap < 600 ? MAP_DOUBLE_CLICK : MAP_SELECT)
            << gap;
    }
}

TEST_F(MapClicksTest, ADoubleClickOnAStackNothingSelectedSelectsAndGroupsIt) {
    int16_t out[4];
    platform::setVirtualClock(true, 50000);
    ASSERT_EQ(classifyMapClick(px(9), px(5), 0, out, false, 0, true), MAP_SELECT);
    select(0, b); // the first click's selection
    platform::setVirtualClock(true, 50300);
    EXPECT_EQ(classifyMapClick(px(9), px(5), 0, out, false, 0, true), MAP_DOUBLE_CLICK);
    // A quick click on another stack (control held) only selects that one.
    platform::setVirtualClock(true, 50400);
    EXPECT_EQ(classifyMapClick(px(5), px(5), 0, out, false, kModControl, true), MAP_SELECT);
}

// Selecting a stack moves the view only when the leader lies more than two cells from the middle
// of the visible cells (columns 0-17 and rows 0-16 here: the middle is (9, 8)); a stack in view is
// followed a tenth of a second later, one out of view at once.
TEST_F(MapClicksTest, SelectingAStackCentresTheViewOnlyFarFromItsMiddle) {
    g.nCurSide = g.nViewSide = 0;
    g.nWatchMode = 2;
    gTurnSequencer.bValid = 1;
    const struct {
        int16_t x, y;
        bool delayed, pending;
        int16_t originX;
    } cases[] = {{11, 10, true, false, 0}, {12, 8, true, true, 0}, {25, 8, false, false, 25 - 8}};
    for (const auto& c : cases) {
        gMapView.setOrigin(0, 0, 0, 0);
        gFollowPending = 0;
        const int16_t army = addArmy(0, 3, c.x, c.y);
        msgSelectStack(0, army, true, c.delayed, false, false);
        EXPECT_EQ(gFollowPending, c.pending ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(gMapView.nOriginX, c.originX) << c.x << "," << c.y;
    }
}

TEST_F(MapClicksTest, DraggingMovesTheMapWithThePointer) {
    gMapView.setOrigin(10, 10, 0, 0);
    int16_t out[4];
    ASSERT_EQ(classifyMapClick(px(15), px(15), 0, out, false, 0, true), MAP_DRAG);
    doMapAction(MAP_DRAG, 500, 400, out);
    EXPECT_EQ(gDragScroll, 1);
    EXPECT_EQ(gMapView.nOriginX, 10);
    // Every further step, whatever lies under the pointer, moves the map by the pointer's travel.
    EXPECT_EQ(classifyMapClick(px(6), px(6), 0, out, false, 0, false), MAP_DRAG);
    doMapAction(MAP_DRAG, 450, 380, out);
    EXPECT_EQ(gMapView.nOriginX, 11);
    EXPECT_EQ(gMapView.nPixelX, 2);
    EXPECT_EQ(gMapView.nOriginY, 10);
    EXPECT_EQ(gMapView.nPixelY, 20);
    doMapAction(MAP_DRAG, 550, 430, out);
    EXPECT_EQ(gMapView.nOriginX, 8);
    EXPECT_EQ(gMapView.nPixelX, 46);
    EXPECT_EQ(gMapView.nOriginY, 9);
    EXPECT_EQ(gMapView.nPixelY, 18);
    EXPECT_EQ(gDragX, 550);
}

} // namespace
