/*
 * Checks map queries, computer selection and the handlers of host copies against a small game
 * built afresh for each test. Control runs through plain globals: gNet.nLocalPlayer decides
 * whether this machine is the host, which ignores copies, or a client, which takes those that pass
 * the checks. A refused copy shows only in a record left as it was, so the tests set or know the
 * old value first.
 */
#include "world/unit_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/net_session.h"
#include "tests/world/game_builder.h"
#include "world/game_messages.h"
#include "world/rule_services.h"
#include "world/state_queries.h"

namespace {

class UnitServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testgame::build({16, 16, 0, 0, false});
        gAiCurSide = 1;
    }
    // The services and the player number are globals that outlive a test; left changed, they would
    // make the next test run with this one's estimate or as a client.
    void TearDown() override {
        gWorldRuleServices = WorldRuleServices{};
        gNet.nLocalPlayer = 0;
    }
};

TEST_F(UnitServicesTest, WinPercentDistanceAndCityCells) {
    gWorldRuleServices.estimateWinChance = [](int16_t, int16_t, int16_t) -> int16_t { return 7; };
    // The estimate of 7 comes back as 70, so the service counts in tenths.
    EXPECT_EQ(aiWinPercent(3, 3), 70);
    EXPECT_EQ(tileDistance(0, 0, 3, 4), 5);
    // The root of 2, about 1.41, becomes 1: distances are whole numbers.
    EXPECT_EQ(tileDistance(0, 0, 1, 1), 1);
    testgame::addCity(6, 6, 1, 1);
    cellFeature.set(*mapCellAt(7, 7), FEATURE_NONE);
    EXPECT_EQ(cityAtTile(6, 7, false), 0);
    EXPECT_EQ(cityAtTile(7, 7, true), -1) << "not a city cell, although the city covers it";
    EXPECT_EQ(nearestCityEuclid(1, 1, false), 0);
    // The city's first cell goes in and the nearest of its cells comes out. The city covers 6-7
    // both ways, so from (9, 2) the nearest is (7, 6).
    uint16_t cx = 6, cy = 6;
    nearestFootprintTile(9, 2, &cx, &cy);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 6);
}

TEST_F(UnitServicesTest, TaskGroupIsLedByTheHighestSlot) {
    // The selection is posted: applied here as every machine applies it.
    const xcNet::MessageHandler previous = gNet.pfnMessageHandler;
    // The handler is a plain function pointer, so the lambda captures nothing. The payload is
    // copied into a message struct rather than read in place through a cast pointer.
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t) {
        if (msg->nId != MSG_AI_SELECT_STACK) return;
        AiSelectStackMsg p{};
        std::memcpy(&p, msg->abPayload, sizeof p);
        msgAiSelectStack(p.nSide, p.nArmy);
    };
    g.Side[1].nController = 1;
    const int16_t a = testgame::addArmy(1, 5, 5, 0), b = testgame::addArmy(1, 5, 5, 1);
    const int16_t c = testgame::addArmy(1, 5, 5, 1);
    // All three armies share a cell, but c has another task and must stay out: the count is 2 and
    // b, the higher slot, leads although a was asked for.
    for (int16_t x : {a, b}) g.Army[x].aiTask = 3;
    g.Army[c].aiTask = 4;
    aiSelectTaskGroup(a);
    EXPECT_EQ(int(gSelection[1].nCount), 2);
    EXPECT_EQ(int(gSelection[1].nLeader), b);
    g.Side[1].nController = kControllerPerson;
    aiSelectArmy(static_cast<uint16_t>(c));
    EXPECT_EQ(int(gSelection[1].nLeader), b) << "no computer selection for a person's side";
    // TearDown does not restore the handler, so the test does.
    gNet.pfnMessageHandler = previous;
}

// Host copies come only from the host, into a record of the table, and only as valid records.
TEST_F(UnitServicesTest, HostCopiesAreCheckedBeforeTheyReplaceRecords) {
    // A record that passes every check: in use, a real side, a cell on the map, and -1 for no
    // destination and no cities. Each refusal below then has a single cause.
    ArmyRec copy{};
    armyInUse.set(copy, 1);
    armySide.set(copy, 1);
    copy.nX = copy.nY = 3;
    copy.nDestX = copy.nDestY = -1;
    copy.nFromCity = copy.nToCity = -1;
    msgSyncArmy(5, copy);
    EXPECT_FALSE(armyInUse(g.Army[5])) << "the host applies no copies";
    gNet.nLocalPlayer = 1;
    // Slot 1000 lies past the army table and slot 0 is never an army, so both are refused even on
    // a client.
    msgSyncArmy(1000, copy);
    msgSyncArmy(0, copy);
    EXPECT_FALSE(armyInUse(g.Army[0]));
    ArmyRec bad = copy;
    armySide.set(bad, 12);
    msgSyncArmy(5, bad);
    EXPECT_FALSE(armyInUse(g.Army[5]));
    msgSyncArmy(5, copy);
    EXPECT_TRUE(armyInUse(g.Army[5]));
    // Taking slot 5 raises the count to 6, one past the highest slot in use.
    EXPECT_EQ(g.nArmy, 6);

    CityRec city{};
    city.nX = 40; // off the map
    city.nVectorTo = -1;
    msgSyncCity(0, city);
    EXPECT_EQ(g.City[0].nX, 0);
}

// The host moves armies between a city's cells without a move; a copy marks both cells anew.
TEST_F(UnitServicesTest, ArmyCopiesStampTheCellsLeftAndEntered) {
    testgame::addCity(6, 6, 1, 1);
    const int16_t a = testgame::addArmy(2, 6, 6, 0);
    // Marks the army's cell first, so that the copy has an old mark to remove.
    rebuildMapOccupancy();
    gNet.nLocalPlayer = 1;
    ArmyRec copy = g.Army[a];
    copy.nX = 7;
    msgSyncArmy(a, copy);
    EXPECT_EQ(cellArmy(*mapCellAt(6, 6)), 0u);
    EXPECT_EQ(cellOwner(*mapCellAt(6, 6)), 1u) << "the city's owner again";
    EXPECT_EQ(cellArmy(*mapCellAt(7, 6)), 1u);
    EXPECT_EQ(cellOwner(*mapCellAt(7, 6)), 2u);
    // An army in transit stands on no cell: the old one is cleared and no new one is marked.
    copy.nX = copy.nY = kArmyInTransit;
    msgSyncArmy(a, copy);
    EXPECT_EQ(cellArmy(*mapCellAt(7, 6)), 0u) << "gone into transit";
}

TEST_F(UnitServicesTest, SelectionCopyCarriesTheBroadcastFields) {
    const int16_t a = testgame::addArmy(1, 5, 5, 0);
    SelectionRec sel{};
    sel.nLeader = static_cast<uint16_t>(a);
    sel.nArmy[0] = static_cast<uint16_t>(a);
    sel.nCount = 1;
    sel.bAllInvisible = 1;
    uint8_t fields[kSelectionSyncBytes];
    packSelectionFields(sel, fields);
    EXPECT_EQ(fields[0], a);
    EXPECT_EQ(fields[40], 1) << "the invisibility mark, the last field";
    gNet.nLocalPlayer = 2;
    msgSyncSelection(fields, 1);
    EXPECT_EQ(int(gSelection[1].nLeader), a);
    EXPECT_EQ(gSelection[1].bAllInvisible, 1);
    // Cleared first, so that a copy wrongly taken would show as leader a again.
    gSelection[1].nLeader = 0;
    msgSyncSelection(fields, 9); // no such side
    fields[16] = 0xFF;           // a member past the army table
    fields[17] = 0xFF;
    msgSyncSelection(fields, 1);
    EXPECT_EQ(int(gSelection[1].nLeader), 0);
}

} // namespace

// A city's production is the army type slot it builds (0-15, -1 none), not one of its four
// production slots: a host copy of a city building slot 12 is taken, one past the types is not.
TEST_F(UnitServicesTest, CityCopiesCarryEveryArmyTypeSlotInProduction) {
    testgame::addCity(4, 4, 1, 1);
    gNet.nLocalPlayer = 1;
    const struct {
        int slot;
        bool taken;
    } cases[] = {{-1, true}, {0, true}, {4, true}, {12, true}, {15, true}, {16, false}, {-2, false}};
    for (const auto& c : cases) {
        CityRec copy = g.City[0];
        copy.nCurSlot = static_cast<int8_t>(c.slot);
        copy.nTurnsLeft = 3;
        // The copy carries 3 and the record is reset to 0 each round, so a 3 afterwards proves
        // that this copy was taken, not an earlier one.
        g.City[0].nTurnsLeft = 0;
        msgSyncCity(0, copy);
        EXPECT_EQ(g.City[0].nTurnsLeft == 3, c.taken) << "slot " << c.slot;
    }
}

// Under way: the countdown has moved off the build time of the type being built.
TEST_F(UnitServicesTest, ProductionUnderwayReadsTheArmyTypeSlot) {
    testgame::addCity(4, 4, 1, 1);
    CityRec& c = g.City[0];
    // The two build times differ on purpose. With 2 turns left, type 12 (4 turns) is under way,
    // while a lookup of type 0 (2 turns) would call it just started.
    g.ArmyType[1][12].nTurns = 4;
    g.ArmyType[1][0].nTurns = 2;
    c.nSlots = 1;
    c.nSlotType[0] = 12;
    c.nCurSlot = 12;
    c.nTurnsLeft = 4;
    EXPECT_FALSE(isProductionUnderway(0)) << "just started";
    c.nTurnsLeft = 2;
    EXPECT_TRUE(isProductionUnderway(0)) << "two turns done";
    c.nTurnsLeft = 0;
    EXPECT_FALSE(isProductionUnderway(0)) << "nothing built";
    c.nTurnsLeft = 2;
    c.nCurSlot = -1;
    EXPECT_FALSE(isProductionUnderway(0)) << "no type";
}
