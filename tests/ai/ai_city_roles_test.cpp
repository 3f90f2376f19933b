// The role upkeep and the shared judgements of the computer player, for side 1.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_player.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/posted_messages.h"

namespace {

using namespace war_test;

// The words of every post: the id, then the payload's.
std::vector<std::vector<uint16_t>> postedWords() {
    // Each post becomes one row, so a test can compare a whole exchange, ids and order included,
    // with one literal table.
    std::vector<std::vector<uint16_t>> out;
    for (const PostedMsg& p : gPostedMsgs) {
        std::vector<uint16_t> words = {static_cast<uint16_t>(p.id)};
        // Payload bytes are read in pairs: four bytes give the words at offsets 0 and 2. Testing i
        // + 1 keeps an empty payload out of the loop, and an odd last byte would be left out.
        for (size_t i = 0; i + 1 < p.payload.size(); i += 2) words.push_back(p.word(i));
        out.push_back(words);
    }
    return out;
}

// Runs the judgements as side 1 on a plain map with a fresh solo session. Posts are both recorded
// and applied, so a test can check the messages as well as the state they leave behind.
class AiRolesTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(20, 20);
        prepareWar();
        defineArmyType(1, 0, {"Scout", 2, 2, 12});
        defineArmyType(2, 0, {"Scout", 2, 2, 12});
        defineArmyType(3, 0, {"Scout", 2, 2, 12});
        // The calls under test mostly take only the other side's number; whose view they judge
        // from comes from this global.
        gAiCurSide = 1;
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = recordAndDispatch;
        gPostedMsgs.clear();
    }
    // The session is global, so it is replaced here; otherwise the recording handler would stay
    // installed for whatever test runs next.
    void TearDown() override { gNet = xcNet(); }
};

TEST_F(AiRolesTest, HostilityFollowsTheDiplomacyOptionAndTheWarState) {
    g.Diplomacy[1].nState[2] = DIPLO_WAR;
    g.Diplomacy[1].nState[3] = DIPLO_PEACE;
    g.Diplomacy[1].nState[4] = DIPLO_ALLIED;
    struct Case {
        int16_t side;
        // Side 1 is not hostile to itself and the neutral side 8 is hostile either way. Sides 3
        // and 4, at peace and allied, are spared only while diplomacy is on. The numbers -1 and 9
        // stand for no side and give 0.
        int16_t withDiplomacy, without;
    } const cases[] = {{1, 0, 0}, {8, 1, 1}, {2, 1, 1}, {3, 0, 1}, {4, 0, 1}, {-1, 0, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        optDiplomacy.set(g.Options, 1);
        EXPECT_EQ(aiIsHostile(c.side), c.withDiplomacy);
        optDiplomacy.set(g.Options, 0);
        EXPECT_EQ(aiIsHostile(c.side), c.without);
    }
    optDiplomacy.set(g.Options, 1);
    EXPECT_EQ(aiIsAttackableSide(8), 1);
    EXPECT_EQ(aiIsAttackableSide(2), 1);
}

// Lost, gained and held cities; a role held for ever stays old instead of wrapping to new.
TEST_F(AiRolesTest, RoleUpkeepCountsLossesMarksGainsAndAgesRoles) {
    // The first city belongs to side 2 while side 1's record still gives it a role, which is how a
    // loss shows. The second belongs to side 1 but gets no role here, which is how a gain shows.
    const int16_t lost = placeCity(2, 2, 2), gained = placeCity(6, 2, 1), held = placeCity(10, 2, 1);
    const int16_t old = placeCity(14, 2, 1);
    AiSideRec& rec = g.AiSide[1];
    rec.nCityRole[lost] = AI_ROLE_ACTIVE;
    rec.nRoleTurns[lost] = 9;
    rec.nCityRole[held] = AI_ROLE_ATTACK;
    rec.nRoleTurns[held] = 4;
    rec.nCityRole[old] = AI_ROLE_ACTIVE;
    rec.nRoleTurns[old] = 255;
    aiUpdateCityRoles(1);
    EXPECT_EQ(rec.nCityRole[lost], AI_ROLE_NULL);
    EXPECT_EQ(rec.nRoleTurns[lost], 0);
    EXPECT_EQ(rec.nCitiesLost, 1);
    EXPECT_EQ(rec.nCityRole[gained], AI_ROLE_NEW);
    EXPECT_EQ(rec.nRoleTurns[gained], 0);
    EXPECT_EQ(rec.nRoleTurns[held], 5);
    EXPECT_EQ(rec.nRoleTurns[old], 255);
    // The second pass meets the records the first one left: the lost city's role is already null,
    // so the count stays at 1. With the argument 0 held roles do not age, so 5 stays 5.
    aiUpdateCityRoles(0);
    EXPECT_EQ(rec.nCitiesLost, 1) << "a loss counts once";
    EXPECT_EQ(rec.nRoleTurns[held], 5) << "no ageing between the neutral passes";
    EXPECT_EQ(rec.nRoleTurns[gained], 0);
}

TEST_F(AiRolesTest, OnlyAStandingCitysPlainAttackRoleMarksItsTarget) {
    // The last argument of 0 places the third city razed, so its attack role must not count
    // although its record is filled in like the first one's.
    const int16_t a = placeCity(2, 2, 1), b = placeCity(6, 2, 1), razed = placeCity(10, 2, 1, 0);
    AiSideRec& rec = g.AiSide[1];
    rec.nCityRole[a] = AI_ROLE_ATTACK;
    // Only three cities stand in the table, so 7, 8 and 9 are bare numbers. The answer comes from
    // the roles and targets of the side's own cities, not from the target city itself.
    rec.nRoleTarget[a] = 7;
    rec.nCityRole[b] = AI_ROLE_FLY_ATTACK;
    rec.nRoleTarget[b] = 8;
    rec.nCityRole[razed] = AI_ROLE_ATTACK;
    rec.nRoleTarget[razed] = 9;
    EXPECT_EQ(aiIsAttackTarget(-1), 1) << "no city counts as taken";
    EXPECT_EQ(aiIsAttackTarget(7), 1);
    EXPECT_EQ(aiIsAttackTarget(8), 0);
    EXPECT_EQ(aiIsAttackTarget(9), 0);
}

// Without the hidden map everything counts as seen; with it, the side's bits of the 4 x 4 block
// around the city decide, and cells off the map are passed over.
TEST_F(AiRolesTest, WhatTheSideHasSeen) {
    const int16_t corner = placeCity(0, 0, 8), inland = placeCity(8, 8, 8);
    // Sight is wiped over the whole map, so that the bits set further down are the only ones that
    // can change an answer.
    for (int i = 0; i < gMapHeader.nCells; ++i) gMapCell[i].bySeenBy = 0;
    EXPECT_EQ(aiCellSeenBy(5, 5, 1), 1);
    EXPECT_EQ(aiIsCityUnseen(inland), 0);
    optHiddenMap.set(g.Options, 1);
    EXPECT_EQ(aiCellSeenBy(5, 5, 1), 0);
    EXPECT_EQ(aiCellSeenBy(-1, 5, 1), 0);
    EXPECT_EQ(aiIsCityUnseen(inland), 1);
    EXPECT_EQ(aiIsCityUnseen(corner), 1);
    // Sight is one bit per side. The block around a city at (8, 8) runs from (7, 7) to (10, 10),
    // so this cell is inside it, yet side 2's bit says nothing for side 1.
    cell(10, 10).bySeenBy = 1 << 2; // another side's sight
    EXPECT_EQ(aiIsCityUnseen(inland), 1);
    cell(10, 10).bySeenBy |= 1 << 1; // the block's far corner
    EXPECT_EQ(aiIsCityUnseen(inland), 0);
    EXPECT_EQ(aiCellSeenBy(10, 10, 1), 1);
    // For the city at (0, 0) the block starts at (-1, -1) and ends here, at (2, 2). The cells with
    // a negative coordinate are skipped and the rest still decide.
    cell(2, 2).bySeenBy = 1 << 1;
    EXPECT_EQ(aiIsCityUnseen(corner), 0);
}

// The side's armies on the top-left cell only, highest index first, never more than the list holds.
TEST_F(AiRolesTest, ArmiesInACityAreTheTopLeftCellsInFallingOrderAtMostEight) {
    const int16_t city = placeCity(4, 4, 1);
    g.Side[1].nStackMax = 16;
    std::vector<int16_t> mine;
    for (int i = 0; i < 10; ++i) {
        // The two sides' armies alternate on one cell, so the search has to pick side 1's out of
        // the mix rather than take a run of neighbouring numbers.
        mine.push_back(addArmy(1, 0, 4, 4));
        addArmy(2, 0, 4, 4);
    }
    addArmy(1, 0, 5, 4);
    addArmy(1, 0, 4, 5);
    uint16_t list[8] = {};
    EXPECT_EQ(aiArmiesInCity(city, list), 8);
    // Ten armies qualify and eight fit: the list runs from mine[9] down to mine[2], and the two
    // lowest numbers are left out.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list[i], mine[9 - i]) << i;
    // The list is optional, and the limit of eight holds for the returned count even when nothing
    // is written.
    EXPECT_EQ(aiArmiesInCity(city, nullptr), 8);
    EXPECT_EQ(aiArmiesInCity(80, list), 0);
    // The list still held mine[9] from the earlier call. A city number without a city clears it,
    // so a caller does not read old entries.
    EXPECT_EQ(list[0], 0);
}

TEST_F(AiRolesTest, TheNearestEnemyAndTheNearestOtherForeignArmy) {
    uint16_t other = 0;
    // With no foreign army on the map both distances come back as 10000, which callers must read
    // as nothing found.
    EXPECT_EQ(aiNearestEnemyArmy(0, 0, &other), 10000);
    EXPECT_EQ(other, 10000);
    optDiplomacy.set(g.Options, 1);
    g.Diplomacy[1].nState[2] = DIPLO_WAR;
    g.Diplomacy[1].nState[3] = DIPLO_PEACE;
    addArmy(1, 0, 1, 0); // own
    addArmy(8, 0, 2, 0); // neutral
    addArmy(2, 0, 9, 0);
    addArmy(2, 0, 6, 0);
    addArmy(3, 0, 4, 0);
    // Side 2 is at war and stands 9 and 6 away, so 6 wins. The other distance is side 3's 4:
    // neither the own army at 1 nor the neutral one at 2 counts for either result.
    EXPECT_EQ(aiNearestEnemyArmy(0, 0, &other), 6);
    EXPECT_EQ(other, 4);
    // On the hidden map an army on a cell its own side never saw is passed over.
    optHiddenMap.set(g.Options, 1);
    // The whole byte is cleared, side 2's own bit included, so the army at distance 6 drops out
    // and the one at 9 becomes the nearest.
    cell(6, 0).bySeenBy = 0;
    EXPECT_EQ(aiNearestEnemyArmy(0, 0, nullptr), 9);
}

TEST_F(AiRolesTest, WarIsDeclaredInThreeMessagesOnceAndProposalsOnlyForAChange) {
    g.Diplomacy[1].nState[2] = DIPLO_PEACE;
    g.Diplomacy[2].nState[1] = DIPLO_PEACE;
    aiDeclareWarOn(2);
    // The declaration comes first, then the state for each direction, because each side keeps its
    // own record of the other. The last word is 1 in side 1's message and 0 in side 2's.
    const std::vector<std::vector<uint16_t>> war = {{MSG_DECLARE_WAR, 1, 2},
                                                    {MSG_DIPLOMACY_STATE, 1, 2, DIPLO_WAR, 1},
                                                    {MSG_DIPLOMACY_STATE, 2, 1, DIPLO_WAR, 0}};
    EXPECT_EQ(postedWords(), war);
    EXPECT_EQ(g.Diplomacy[2].nState[1], DIPLO_WAR);
    gPostedMsgs.clear();
    // War with side 2 already stands and the neutral side takes no diplomacy, so these four calls
    // must post nothing.
    aiDeclareWarOn(2);
    aiDeclareWarOn(8);
    aiSetDiplomacyState(2, DIPLO_WAR);
    aiSetDiplomacyState(8, DIPLO_PEACE);
    EXPECT_TRUE(gPostedMsgs.empty());
    // Going from war to peace only posts a proposal; no state message goes out with it.
    aiSetDiplomacyState(2, DIPLO_PEACE);
    EXPECT_EQ(postedWords(),
              (std::vector<std::vector<uint16_t>>{{MSG_DIPLOMACY_PROPOSAL, 1, 2, DIPLO_PEACE}}));
}

} // namespace
