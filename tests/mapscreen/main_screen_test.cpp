/*
 * Runs the main screen's handlers directly on a small map and checks the globals they change, the
 * messages they post and the pixels they draw. The fixture routes outgoing messages through gNet
 * into gPosted, where they are recorded and not applied, so a command's effect on groups or
 * selection has to be read from its payload. Because of that, the game state stays as the test set
 * it between two commands. Screen size, network session and map view are globals, which SetUp()
 * prepares after the base fixture and TearDown() puts back before it. Drawing is checked by
 * locking small bitmaps and reading single pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dialogs/event_log.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "map_fixture.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_clicks.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/turn_loop.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "tests/support/temp_folder.h"
#include "world/army_bar.h"
#include "world/game_messages.h"

namespace {

using namespace mapfix;

// What the screen's commands post, captured instead of applied.
struct Posted {
    int16_t id;
    std::vector<uint8_t> payload;
};
std::vector<Posted> gPosted;

// Copies the payload bytes, so a record can still be read after the sender's message is gone. The
// size counts the payload alone, without the id.
void capture(const GameMsgRec* msg, uint16_t size) {
    gPosted.push_back({msg->nId, {msg->abPayload, msg->abPayload + size}});
}

// Reads a captured payload as the message type T. The copy is limited to the shorter of the two
// sizes and t starts zeroed, so the fields a short message does not carry read as 0.
template <typename T>
T payloadAs(const Posted& p) {
    T t{};
    std::memcpy(&t, p.payload.data(), std::min(sizeof t, p.payload.size()));
    return t;
}

class MainScreenTest : public MapTest {
protected:
    TempGameFolder folder; // a finished round writes its turn history here, not beside other tests
    int16_t oldWidth = 0, oldHeight = 0;

    void SetUp() override {
        MapTest::SetUp();
        oldWidth = gScreenWidth;
        oldHeight = gScreenHeight;
        // The expected edge positions and the event log's place depend on these sizes: the last
        // column is 1023 and the last row 767.
        gScreenWidth = 1024;
        gScreenHeight = 768;
        buildMap(60, 60);
        gTurnSequencer.bValid = 1;
        gMapView.bSetUp = 0;
        ASSERT_TRUE(gMapView.setup(0, 0, 816, 768, nullptr));
        // Starting 20 cells in leaves 960 pixels to scroll to the left. The 17 ticks of the ramp
        // test use 471 of them, so the map's border does not cut a step short.
        gMapView.setOrigin(20, 20, 0, 0);
        gEdgeScrollPref = 1;
        gEdgeScrollX = gEdgeScrollY = 0;
        gDragScroll = gMoveOnRelease = 0;
        gF12Count = 0;
        // The order matters: a fresh session replaces the whole object, so the handler has to be
        // set after it or it would be lost.
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = capture;
        gPosted.clear();
        std::memset(&gArmyBar, 0, sizeof gArmyBar);
        // Row 0 is a valid row, so the zero left by memset would mean that the first row is
        // selected.
        gArmyBar.nFirstSelected = -1;
        gStatusBar.nShowMode = 0;
    }
    void TearDown() override {
        // Also drops the capturing handler, so later tests do not post into gPosted.
        gNet = xcNet();
        gScreenWidth = oldWidth;
        gScreenHeight = oldHeight;
        gMapView.bSetUp = 0;
        MapTest::TearDown();
    }

    static xcEvent event(int16_t type, int32_t a = 0) {
        xcEvent ev;
        ev.xSet(type, a, 0, 0, 0, 0, 0);
        return ev;
    }

    // The bar of one cell: rows with their groups, the first `selected` rows selected.
    void bar(std::initializer_list<int16_t> armies, std::initializer_list<uint8_t> groups, int selected) {
        int i = 0;
        for (int16_t a : armies) gArmyBar.nArmy[i++] = static_cast<uint16_t>(a);
        gArmyBar.nCount = static_cast<int16_t>(i);
        i = 0;
        // Groups are written through the bar's rows, which is why the armies must be filled in
        // first.
        for (uint8_t gr : groups) g.Army[gArmyBar.nArmy[i++]].nGroup = gr;
        // Only flags of selected rows are written and none are cleared, so within one test a later
        // call must not select fewer rows than an earlier one.
        for (int k = 0; k < selected; ++k) {
            gArmyBar.bSelected[k] = 1;
            gSelection[0].nArmy[k] = gArmyBar.nArmy[k];
        }
        gArmyBar.nFirstSelected = selected ? 0 : -1;
        gSelection[0].nCount = static_cast<uint16_t>(selected);
        // Leader 0 stands for no selected stack.
        gSelection[0].nLeader = selected ? gArmyBar.nArmy[0] : 0;
    }
};

TEST_F(MainScreenTest, EdgeScrollRampsUpAtTheEdgesAndStopsInside) {
    // Left edge: 4, 7, 10 ... up to 48 a tick; the view moves by that much each tick.
    std::vector<int16_t> speeds;
    for (int t = 0; t < 17; ++t) {
        // The view's position in pixels, made of whole cells of 48 and the offset within the cell,
        // so a step across a cell border still compares correctly.
        const int16_t before = gMapView.nOriginX * 48 + gMapView.nPixelX;
        ASSERT_TRUE(stepEdgeScroll(1, 300));
        speeds.push_back(gEdgeScrollX);
        EXPECT_EQ(before - (gMapView.nOriginX * 48 + gMapView.nPixelX), -gEdgeScrollX) << t;
    }
    EXPECT_EQ(speeds.front(), -4);
    EXPECT_EQ(speeds[1], -7);
    EXPECT_EQ(speeds[14], -46);
    // The speed on tick t is 4 + 3t: tick 14 gives 46, and tick 15 would give 49 but is held at
    // 48.
    EXPECT_EQ(speeds[15], -48);
    EXPECT_EQ(speeds[16], -48);
    EXPECT_EQ(gEdgeScrollY, 0);
    // Back inside: still at once.
    EXPECT_FALSE(stepEdgeScroll(2, 300));
    EXPECT_EQ(gEdgeScrollX, 0);

    struct Case {
        int x, y;
        int16_t dx, dy;
    };
    // The bands differ in width. On the left x = 1 scrolls and x = 2 does not, while on the right
    // 1016 still scrolls and 1015 is the first column at rest. The last case is a corner, where
    // both axes move at once.
    for (const Case& c : {Case{1023 - 7, 300, 4, 0}, Case{1023 - 8, 300, 0, 0}, Case{400, 0, 0, -4},
                          Case{400, 767 - 7, 0, 4}, Case{0, 767, -4, 4}}) {
        // Clears the ramp, so each case shows the speed of a first tick.
        gEdgeScrollX = gEdgeScrollY = 0;
        stepEdgeScroll(c.x, c.y);
        EXPECT_EQ(gEdgeScrollX, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(gEdgeScrollY, c.dy) << c.x << "," << c.y;
    }
}

TEST_F(MainScreenTest, EdgeScrollOffOrADragInProgressResetsTheSpeeds) {
    // The plus turns each lambda into a plain function pointer; the list needs one common type.
    for (auto off : {+[] { gEdgeScrollPref = 0; }, +[] { gDragScroll = 1; }, +[] { gMoveOnRelease = 1; }}) {
        gEdgeScrollPref = 1;
        gDragScroll = gMoveOnRelease = 0;
        // Speeds left over from earlier scrolling, with the pointer at the corner (0, 0), where a
        // step would otherwise go on. They must be cleared and not just paused, or the next scroll
        // would start at the old speed.
        gEdgeScrollX = -10, gEdgeScrollY = 7;
        off();
        const int16_t origin = gMapView.nOriginX;
        EXPECT_FALSE(stepEdgeScroll(0, 0));
        EXPECT_EQ(gEdgeScrollX, 0);
        EXPECT_EQ(gEdgeScrollY, 0);
        EXPECT_EQ(gMapView.nOriginX, origin);
    }
}

TEST_F(MainScreenTest, APendingTurnLoopTakesTheWholeIdleTick) {
    xcEvent tick;
    tick.xSet(xk_EV_TIMER, 0, 0, 1, 300, -1, -1); // the pointer at the left edge
    // The first tick clears the flag and does nothing else; the same event sent again then scrolls
    // at the starting speed.
    gTurnLoopPending = 1;
    mainScreenOnEvent(tick);
    EXPECT_EQ(gTurnLoopPending, 0);
    EXPECT_EQ(gEdgeScrollX, 0) << "no scrolling in the tick that ran the turn loop";
    mainScreenOnEvent(tick);
    EXPECT_EQ(gEdgeScrollX, -4);
}

TEST_F(MainScreenTest, AnUnboundCtrlZGivesNoCityAway) {
    addCity(20, 20, 1, 2);
    addCity(30, 20, 2, 1);
    // 26 is the code of Ctrl+Z. Owners and posted messages are both checked, since a city could
    // change hands directly or by way of a message.
    mainScreenOnEvent(event(xk_EV_KEY, 26));
    EXPECT_EQ(g.City[0].nOwner, 1);
    EXPECT_EQ(g.City[1].nOwner, 2);
    EXPECT_TRUE(gPosted.empty());
}

TEST_F(MainScreenTest, ThreeF12InARowAndAnythingElseStartsAgain) {
    const xcEvent f12 = [] {
        xcEvent ev;
        ev.xSet(xk_EV_KEY, 0x94, 0, -1, -1, -1, -1);
        return ev;
    }();
    EXPECT_FALSE(countF12(f12));
    EXPECT_FALSE(countF12(f12));
    EXPECT_TRUE(countF12(f12));
    // The third press also resets the count, so a fourth one begins a new run.
    EXPECT_EQ(gF12Count, 0);
    // F12, a click, F12, F12: nothing; a timer tick or a mouse move does not break the run.
    for (int16_t breaker : {int16_t(xk_EV_LBUTTON), int16_t(xk_EV_HELDPRESS), int16_t(xk_EV_ACTIVATED)}) {
        gF12Count = 0;
        countF12(f12);
        countF12(event(breaker));
        // Three F12 presses have been made by the end of each round, but only two since the
        // breaker, so neither of these may report a full run.
        EXPECT_FALSE(countF12(f12));
        EXPECT_FALSE(countF12(f12)) << breaker;
    }
    gF12Count = 0;
    countF12(f12);
    countF12(event(xk_EV_TIMER));
    countF12(event(xk_EV_MOUSEMOVE));
    countF12(f12);
    EXPECT_TRUE(countF12(f12));
    gF12Count = 0;
    countF12(f12);
    countF12(event(xk_EV_KEY, 'a'));
    countF12(f12);
    EXPECT_FALSE(countF12(f12)) << "another key breaks the run";
}

TEST_F(MainScreenTest, ControlStatesFollowWhoseTurnItIs) {
    const int16_t a = addArmy(0, 1, 5, 5), b = addArmy(0, 2, 5, 5);
    // One state for each control, indexed by control number. The fields of Case below are matched
    // to these indices by the checks at the end of the loop.
    uint16_t st[24];
    constexpr uint16_t N = xk_STATE_NORMAL, D = xk_STATE_DISABLED, H = kControlHidden;
    struct Case {
        const char* what;
        void (*set)();
        uint16_t endTurn, move, group, map, miniMap, bonus, slot0, slot2;
    };
    const Case cases[] = {
        {"a person's turn, no stack", [] {}, N, D, D, N, N, N, H, H},
        {"a person's turn, a stack with a destination",
         [] {
             // A lambda without captures cannot see a, so it names army 1 directly and counts on
             // the first army added getting that slot.
             gSelection[0].nLeader = 1;
             g.Army[1].nDestX = 9, g.Army[1].nDestY = 9;
             // Two armies in the bar make the first slot usable and the third disabled. In the
             // cases with show mode 0 the slots are hidden instead.
             gArmyBar.nCount = 2;
             gStatusBar.nShowMode = 1;
         },
         N, N, N, N, N, N, N, D},
        {"handed on", [] { gTurnSequencer.bWaiting = 1; }, D, D, D, N, N, D, H, H},
        {"a computer side here", [] { g.Side[0].nController = 1; }, D, D, D, D, N, D, H, H},
        {"a computer side, the game over",
         [] {
             g.Side[0].nController = 1;
             // The end of the game gives the map back even though a computer side is to move; the
             // turn controls stay disabled.
             g.bGameEnded = 1;
         },
         D, D, D, N, N, D, H, H},
        {"a computer side seen from another machine",
         [] {
             g.Side[0].nController = 1;
             // The local player no longer matches the side's player, which disables the mini map
             // as well.
             gNet.nLocalPlayer = 1;
         },
         D, D, D, D, D, D, H, H},
        {"no game", [] { gTurnSequencer.bValid = 0; }, D, D, D, D, N, D, H, H},
    };
    for (const Case& c : cases) {
        // Undoes whatever the previous case may have set. A field changed by a new case needs its
        // reset here too, or it leaks into the cases after it.
        gSelection[0] = SelectionRec{};
        g.Army[a].nDestX = g.Army[a].nDestY = -1;
        gArmyBar.nCount = 0;
        gStatusBar.nShowMode = 0;
        gTurnSequencer.bWaiting = 0;
        gTurnSequencer.bValid = 1;
        g.Side[0].nController = kControllerPerson;
        g.bGameEnded = 0;
        gNet.nLocalPlayer = 0;
        c.set();
        mainScreenControlStates(st);
        EXPECT_EQ(st[20], c.endTurn) << c.what;
        EXPECT_EQ(st[16], c.move) << c.what;
        EXPECT_EQ(st[19], c.group) << c.what;
        EXPECT_EQ(st[4], c.map) << c.what;
        EXPECT_EQ(st[3], c.miniMap) << c.what;
        EXPECT_EQ(st[23], c.bonus) << c.what;
        // The gold and mana popups' windows are not built: their figures never take a press.
        EXPECT_EQ(st[21], D) << c.what;
        EXPECT_EQ(st[22], D) << c.what;
        EXPECT_EQ(st[5], c.slot0) << c.what;
        EXPECT_EQ(st[7], c.slot2) << c.what;
    }
    (void)b;
}

TEST_F(MainScreenTest, TogglingASlotPostsTheGroupsAndWhoLeads) {
    const int16_t a = addArmy(0, 1, 5, 5), b = addArmy(0, 2, 5, 5), c = addArmy(0, 3, 5, 5);
    // The only member of the selection stays in it.
    bar({a, b, c}, {0, 0, 0}, 1);
    // Taking out the only selected row would leave no leader, so no message is posted.
    toggleStackSlot(0);
    EXPECT_TRUE(gPosted.empty());

    // An ungrouped leader gets a new group with the slot added to it.
    toggleStackSlot(2);
    ASSERT_EQ(gPosted.size(), 1u);
    EXPECT_EQ(gPosted[0].id, MSG_SET_GROUPS);
    auto m = payloadAs<SetGroupsMsg>(gPosted[0]);
    EXPECT_EQ(m.nCount, 3);
    // New group ids start at 2: 0 means ungrouped, and 1 is not kept as a group of the leader's
    // own.
    EXPECT_GE(m.nGroup[0], 2);
    EXPECT_EQ(m.nGroup[2], m.nGroup[0]);
    EXPECT_EQ(m.nGroup[1], 0);
    EXPECT_EQ(m.nSelect, uint16_t(a));

    // Taking the first member out passes the lead to the next selected row.
    gPosted.clear();
    bar({a, b, c}, {5, 5, 0}, 2);
    toggleStackSlot(0);
    ASSERT_EQ(gPosted.size(), 1u);
    m = payloadAs<SetGroupsMsg>(gPosted[0]);
    EXPECT_EQ(m.nGroup[0], 0);
    EXPECT_EQ(m.nGroup[1], 5);
    // Row 0 led and has just left group 5, so the selection passes to row 1, the next one still
    // selected.
    EXPECT_EQ(m.nSelect, uint16_t(b));

    // Selecting a slot of the lead group on its own takes it out first, then selects it.
    gPosted.clear();
    // The previous toggle was only captured, so a and b are still together in group 5 with a
    // leading. Row 1 must leave that group before it is selected, otherwise selecting it would
    // bring the whole group along.
    selectStackSlot(1);
    ASSERT_EQ(gPosted.size(), 2u);
    EXPECT_EQ(gPosted[0].id, MSG_SET_GROUPS);
    EXPECT_EQ(gPosted[1].id, MSG_SELECT_STACK);
    EXPECT_EQ(payloadAs<SelectStackMsg>(gPosted[1]).nArmy, uint16_t(b));
}

// The leader's group decides. An id of 2 or more is spread over all rows, while 0 or 1 is replaced
// by a new id. Rows that already share a real group are split to 0, unless only joining was asked,
// in which case nothing is posted.
TEST_F(MainScreenTest, GroupJoinsWithANewIdOrSplits) {
    const int16_t a = addArmy(0, 1, 5, 5), b = addArmy(0, 2, 5, 5), c = addArmy(0, 3, 5, 5);
    struct Case {
        const char* what;
        uint8_t groups[3];
        int16_t groupOnly, ungroup;
        bool posts;
        int expected; // -1: a new id of 2 or more
    };
    const Case cases[] = {
        {"leader in group 1 joins under a new id", {1, 0, 7}, 0, 0, true, -1},
        {"leader's own group taken by all", {9, 0, 7}, 0, 0, true, 9},
        {"all in one group: split", {9, 9, 9}, 0, 0, true, 0},
        {"ungroup asked", {9, 0, 7}, 0, 1, true, 0},
        {"join only, already one group", {9, 9, 9}, 1, 0, false, 0},
        {"join only", {0, 0, 7}, 1, 0, true, -1},
        // Group 0 is no group: a fresh stack is three groups of one.
        {"a fresh stack joins", {0, 0, 0}, 0, 0, true, -1},
        {"join only, a fresh stack", {0, 0, 0}, 1, 0, true, -1},
    };
    for (const Case& k : cases) {
        gPosted.clear();
        // One selected row makes a the leader, so the first entry of groups is the leader's group.
        bar({a, b, c}, {k.groups[0], k.groups[1], k.groups[2]}, 1);
        groupStackArmies(k.groupOnly, k.ungroup);
        ASSERT_EQ(gPosted.size(), k.posts ? 1u : 0u) << k.what;
        if (!k.posts) continue;
        const auto m = payloadAs<SetGroupsMsg>(gPosted[0]);
        for (int i = 0; i < 3; ++i) {
            if (k.expected < 0)
                EXPECT_GE(m.nGroup[i], 2) << k.what;
            else
                EXPECT_EQ(m.nGroup[i], k.expected) << k.what;
            // Joined or split, all three rows must end with the same value, also where the new id
            // itself is not known.
            EXPECT_EQ(m.nGroup[i], m.nGroup[0]) << k.what;
        }
        EXPECT_EQ(m.nSelect, uint16_t(a)) << k.what;
    }
}

TEST_F(MainScreenTest, MoveAllAsksOnlyForArmiesThatCanGoAndEndsWhenNoSelectionComes) {
    // Gives an army the two things Move All looks for, a destination and moves left.
    const auto ready = [](int16_t army, unsigned moves) {
        g.Army[army].nDestX = 30, g.Army[army].nDestY = 30;
        armyMovesLeft.set(g.Army[army], moves);
    };
    // Each army but two fails one condition: slow has 5 moves where 6 are enough, idle has moves
    // but no destination, and enemy belongs to side 1. That leaves done and fast.
    const int16_t fast = addArmy(0, 1, 5, 5), slow = addArmy(0, 1, 8, 8), idle = addArmy(0, 1, 9, 9),
                  done = addArmy(0, 1, 10, 10), enemy = addArmy(1, 1, 12, 12);
    ready(fast, 6);
    ready(slow, 5);
    armyMovesLeft.set(g.Army[idle], 20);
    ready(done, 20);
    ready(enemy, 20);
    (void)done;
    // Nothing applies the captured selections: each wait gives up and Move All still ends.
    platform::setVirtualClock(true, 1000);
    moveAllStacks();
    platform::setVirtualClock(false);
    std::vector<uint16_t> asked;
    for (const Posted& p : gPosted)
        if (p.id == MSG_SELECT_STACK) asked.push_back(payloadAs<SelectStackMsg>(p).nArmy);
    EXPECT_EQ(asked, (std::vector<uint16_t>{uint16_t(done), uint16_t(fast)})) << "highest slot first";

    // A stop (an army lost while selected) ends it before the next stack.
    gPosted.clear();
    gStopMoveAll = 0;
    // Records the message and stops Move All from within the first selection, so a second
    // SELECT_STACK would show that the stop was not looked at before going on.
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t size) {
        capture(msg, size);
        stopMoveAll(0);
    };
    moveAllStacks();
    EXPECT_EQ(gPosted.size(), 1u);
}

TEST_F(MainScreenTest, AComputerSidesShieldFillsFromTheBottomWithItsProgress) {
    constexpr uint8_t kColoured = 50, kGrey = 51, kBack = 1;
    // Columns from 108 on are grey and those before it coloured, so a pixel on the target tells
    // which part of the sheet it was copied from.
    addSheet(135, 135, 216, [](int x, int) { return x >= 108 ? kGrey : kColoured; });
    addSheet(901, 40, 40, [](int, int) { return kBack; });
    g.nCurSide = 0;
    g.Side[0].nController = 1;
    const auto rowOf = [](int row) {
        int32_t pitch = 0;
        xcBmap* b = gBmapList.xFind(901);
        const uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
        // The shield is drawn at (2, 2), so this reads its column 13 in the given row. The value
        // is copied out before the bitmap is unlocked.
        const uint8_t v = p[(2 + row) * pitch + 2 + 13];
        b->xUnlock();
        return v;
    };
    struct Case {
        int16_t progress;
        int greyRows;
    };
    // The coloured part is 27 * progress / 100 rows, rounded down: 99 gives 26 and leaves one grey
    // row on top. Values outside 0 to 100 count as the nearer limit, so -5 looks like 0 and 250
    // like 100.
    for (const Case c : {Case{0, 27}, Case{99, 1}, Case{100, 0}, Case{-5, 27}, Case{250, 0}}) {
        gAiProgress = c.progress;
        drawSideShield(901, 2, 2);
        for (int r = 0; r < 27; ++r)
            EXPECT_EQ(rowOf(r), r < c.greyRows ? kGrey : kColoured) << c.progress << "% row " << r;
    }
    // The fixture does not reset this global.
    gAiProgress = 0;
}

TEST_F(MainScreenTest, EndOfTurnMarksOnlyWithTwoOrMorePlayers) {
    constexpr uint8_t kMarkColour = 77, kBack = 1;
    addSheet(7, 160, 112, [](int, int) { return kMarkColour; });
    addSheet(902, 120, 20, [](int, int) { return kBack; });
    g.Side[1].nController = kControllerPerson;
    g.Side[1].nPlayer = 1;
    const auto marked = [] {
        int32_t pitch = 0;
        xcBmap* b = gBmapList.xFind(902);
        const uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
        int n = 0;
        // Counts the pixels of row 2 that no longer have the background colour.
        for (int x = 0; x < 120; ++x) n += p[2 * pitch + x] != kBack;
        b->xUnlock();
        return n;
    };
    gNet.nPlayers = 1;
    drawEndTurnMarks(902, 0, 0);
    EXPECT_EQ(marked(), 0);
    gNet.nPlayers = 2;
    drawEndTurnMarks(902, 0, 0);
    // Each mark covers 11 pixels of this row, and with a spacing of 12 the two do not overlap, so
    // the count is 22.
    EXPECT_EQ(marked(), 2 * 11) << "a mark for each of the two person sides, 12 pixels apart";
}

TEST_F(MainScreenTest, TheEventLogTakesItsPlaceByScreenWidthAndADoubleClickOnALineCentresTheMap) {
    struct Case {
        int16_t width, height;
        int16_t x, y, w, h, lines;
    } const cases[] = {{800, 600, 587, 523, 201, 68, 4}, {1024, 768, 824, 524, 192, 236, 15}};
    // The order of the cases matters: the clicks below use the layout of the last one, 1024 by
    // 768.
    for (const Case& k : cases) {
        gScreenWidth = k.width;
        gScreenHeight = k.height;
        setMainScreenLayout();
        EXPECT_TRUE(gEventLogPanel.bPlaced) << k.width;
        EXPECT_EQ(gEventLogPanel.nX, k.x);
        EXPECT_EQ(gEventLogPanel.nY, k.y);
        EXPECT_EQ(gEventLogPanel.nWidth, k.w);
        EXPECT_EQ(gEventLogPanel.nHeight, k.h);
        EXPECT_EQ(gEventLogPanel.nCapacity, k.lines);
    }

    cellViewExplored.set(*mapCellAt(50, 45), 1);
    // The event carries cell (50, 45), which the double click is expected to bring to the middle
    // of the view.
    gEventLogPanel.addEvent(1, 0, 0, "", 50, 45);
    const auto press = [](int16_t type, int32_t down, int32_t x, int32_t y) {
        xcEvent ev;
        ev.xSet(type, down, 0, x, y, x, y);
        mainScreenOnEvent(ev);
    };
    int16_t vx = 0, vy = 0, vw = 0, vh = 0;
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    const int16_t before = vx;
    // The panel starts at (824, 524), so this point lies six pixels inside its corner, on the
    // first line.
    press(xk_EV_LBUTTON, 1, 830, 530);
    press(xk_EV_LBUTTON, 0, 830, 530);
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    EXPECT_EQ(vx, before) << "one click only remembers its time";
    // With a destination being set the press must not reach the log, where it would count as the
    // second click.
    gMoveOnRelease = 1;
    press(xk_EV_LBUTTON, 1, 830, 530);
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    EXPECT_EQ(vx, before) << "a destination being set takes the press";
    gMoveOnRelease = 0;
    press(xk_EV_LBUTTON, 1, 830, 530);
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    // One cell of tolerance, because halving the visible size drops a remainder.
    EXPECT_LE(std::abs(vx + vw / 2 - 50), 1) << "the second click centres the map on the line's cell";
    EXPECT_LE(std::abs(vy + vh / 2 - 45), 1);
}

// Unsigned badges show the size of the number in one or two digits, so -5 appears as 5. Signed
// badges put glyph 10 before zero and positive values and glyph 11 before negative ones, which
// leaves room for a single digit. A value beyond 99, or beyond 9 when signed, gives no glyphs at
// all.
TEST(NumberBadge, GlyphsAndPlacementByRange) {
    struct Case {
        int32_t value;
        bool bSigned;
        std::vector<int> glyphs;
    };
    const Case cases[] = {
        {0, false, {0}},    {7, false, {7}},    {42, false, {4, 2}},  {99, false, {9, 9}},
        {100, false, {}},   {-5, false, {5}},   {-99, false, {9, 9}}, {-100, false, {}},
        {3, true, {10, 3}}, {0, true, {10, 0}}, {-9, true, {11, 9}},  {12, true, {}},
        {-10, true, {}},
    };
    for (const Case& c : cases) {
        int glyphs[3] = {-1, -1, -1};
        const int n = numberBadgeGlyphs(c.value, c.bSigned, glyphs);
        EXPECT_EQ(std::vector<int>(glyphs, glyphs + n), c.glyphs) << c.value << (c.bSigned ? " signed" : "");
    }
    // Centred on the 32-pixel badge by the glyphs' widths: "42" is 11 + 10 wide.
    const int g42[2] = {4, 2};
    // The glyphs are 21 wide, so 11 pixels remain and half of that, rounded down, is 5: the text
    // starts at 105.
    EXPECT_EQ(numberBadgeStartX(100, g42, 2), 100 + 16 - 11);
    const int g1[1] = {1};
    EXPECT_EQ(numberBadgeStartX(0, g1, 1), 16 - 4);
}

} // namespace
