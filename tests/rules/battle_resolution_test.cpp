// Battles fought on the shared dice: golden event logs per seed, the bounds of a battle that could
// never end, and what a real battle changes (and a trial does not).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/dice.h"
#include "rules/battle_resolution.h"
#include "tests/rules/war_map_fixture.h"
#include "world/economy.h"

using namespace war_test;

namespace {

// Side 0's mixed stack of 8 at (2,2) against side 1's at (3,2), in the open.
void setUpMixedBattle() {
    // Map and war state are rebuilt on each call, so a test can call this again for every seed
    // without wounds or poison left from the last try.
    buildPlainMap(8, 6);
    prepareWar();
    // Both sides get the same eight types, so differences in a battle come from the order of the
    // fighters, their extras and the dice.
    for (int side = 0; side < 2; ++side) {
        defineArmyType(side, 0, {"Pikes", 4, 2, 12});
        defineArmyType(side, 1, {"Bows", 3, 1, 12, BONUS_MISSILES, 2});
        defineArmyType(side, 2, {"Lances", 6, 3, 16});
        defineArmyType(side, 3, {"Knives", 3, 1, 14, BONUS_ASSASSIN, 3});
        defineArmyType(side, 4, {"Rot", 4, 2, 10, BONUS_DISEASE, 2});
        defineArmyType(side, 5, {"Adders", 4, 2, 10, BONUS_POISON, 2});
        defineArmyType(side, 6, {"Ogres", 7, 4, 10});
        defineArmyType(side, 7, {"Guards", 5, 2, 12, BONUS_MORALE, 1});
    }
    const int attackSlots[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The defence is not a mirror of the attack: it has slot 0 twice and slot 3, the assassins,
    // not at all.
    const int defendSlots[8] = {6, 0, 0, 1, 2, 5, 7, 4};
    // The selection is set by hand: the log depends on the battle rules and the dice alone.
    SelectionRec& sel = gSelection[0];
    sel = SelectionRec{};
    for (int i = 0; i < 8; ++i) {
        // The last argument varies the armies within each stack: attackers 0, 3 and 6 get 1, and
        // defender 2 gets 2.
        sel.nArmy[i] = static_cast<uint16_t>(addArmy(0, attackSlots[i], 2, 2, 2, i % 3 == 0 ? 1 : 0));
        addArmy(1, defendSlots[i], 3, 2, 2, i == 2 ? 2 : 0);
    }
    sel.nLeader = sel.nArmy[0];
    sel.nCount = 8;
    // The points match the slowest types in the stack, whose last plain number is 10.
    sel.nMovesLeft = sel.nMaxMoves = 10;
    sel.nMoveMode = 1;
}

std::string logText(uint16_t seed, const BattleLogRec& log) {
    std::ostringstream out;
    out << "seed " << seed << "\nresult " << log.nResult << " gold " << log.nGoldTaken << " poisoned "
        << log.nPoisoned << " diseased " << log.nDiseased << "\nevents";
    for (int i = 0; i < kBattleEvents; ++i) {
        // The cast prints the event as a number; a byte-sized value would be written as a
        // character.
        out << ' ' << int(log.byEvent[i]);
        // The text stops at the winner's event, so leftovers further on in the log cannot change a
        // golden file.
        if (log.byEvent[i] == BATTLE_ATTACKER_WINS || log.byEvent[i] == BATTLE_DEFENDER_WINS) break;
    }
    out << '\n';
    return out.str();
}

// The parameter is the dice seed, and each seed has its own golden file.
class GoldenBattle : public ::testing::TestWithParam<uint16_t> {};

// A change to these files is a decision: regenerate with DV3_UPDATE_GOLDEN=1 and commit the reason.
TEST_P(GoldenBattle, SeedGivesItsRecordedLog) {
    setUpMixedBattle();
    const uint16_t seed = GetParam();
    // The seed is set before the battle is set up, so any roll made during set-up belongs to the
    // recorded sequence as well.
    xSetRandomSeed(seed);
    ASSERT_TRUE(setupBattle(0, 3, 2, gBattle[0]));
    resetFighters(gBattle[0]);
    simulateBattle(gBattle[0], gBattleLog[0], false);
    const std::string actual = logText(seed, gBattleLog[0]);

    const std::string path =
        std::string(DV3_SOURCE_DIR) + "/tests/rules/golden/battle_seed_" + std::to_string(seed) + ".txt";
    // The file is written into the source tree and the test then counts as skipped, so a
    // regenerating run is not mistaken for a comparison that passed.
    if (std::getenv("DV3_UPDATE_GOLDEN")) {
        std::ofstream(path) << actual;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path);
    // A missing file stops the test here with its path, before an empty text could be compared.
    ASSERT_TRUE(in) << "missing golden log " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenBattle, ::testing::Values(1, 4242, 65000));

// One fighter against one, built by hand.
BattleRec duel(int attackStrength, int attackHits, int defendStrength, int defendHits) {
    BattleRec b{};
    b.nAttackSide = 0;
    b.nDefendSide = 1;
    // The duel is fought in the open, so no city is named.
    b.nCity = -1;
    b.nAttackers = b.nDefenders = 1;
    FighterRec& a = b.Attacker[0];
    FighterRec& d = b.Defender[0];
    a.nArmy = 1;
    d.nArmy = 2;
    // Strength and hits are signed bytes, so 127 is the most a caller can pass without changing
    // the value.
    a.nStrength = static_cast<int8_t>(attackStrength);
    a.nHits = static_cast<int8_t>(attackHits);
    d.nStrength = static_cast<int8_t>(defendStrength);
    d.nHits = static_cast<int8_t>(defendHits);
    a.bAlive = d.bAlive = 1;
    return b;
}

TEST(BattleBounds, FightersHittingEveryRoundEndAtTheRoundLimit) {
    buildPlainMap(4, 4);
    prepareWar();
    // The sides of the combat die are kept from bit 3 upwards, so 10 sides are stored as 80.
    // Strength 15 is above any roll of a 10-sided or a 1-sided die, so both fighters hit in every
    // round and neither gains on the other.
    for (uint8_t combat : {uint8_t(0), uint8_t(10 << 3)}) { // a 0-sided die counts as 1
        g.Options.byCombat = combat;
        BattleRec b = duel(15, 2, 15, 2);
        BattleLogRec log;
        xSetRandomSeed(7);
        EXPECT_FALSE(simulateBattle(b, log, true));
        EXPECT_EQ(+log.byEvent[0], BATTLE_ATTACKER_ENTERS);
        EXPECT_EQ(+log.byEvent[1], BATTLE_DEFENDER_ENTERS);
        // The winner follows straight after the two entries: rounds in which both hit leave no
        // event. At the limit the attacker has not broken through, so the call returns false
        // although both still live.
        EXPECT_EQ(+log.byEvent[2], BATTLE_DEFENDER_WINS) << "the defender holds";
        EXPECT_TRUE(b.Attacker[0].bAlive && b.Defender[0].bAlive);
    }
    // The loop ended with the 10-sided setting, which is still in force here.
    EXPECT_EQ(combatDieSides(), 10);
}

TEST(BattleBounds, EventsStopInsideTheLogAndEndWithTheResult) {
    buildPlainMap(4, 4);
    prepareWar();
    BattleRec b = duel(10, 127, 10, 127); // far more hits than a log can tell
    b.nAttackers = kBattleAttackers;
    b.nDefenders = kBattleDefenders;
    // Copies the hand-made first fighter over the whole row, so a full stack faces a full stack.
    for (FighterRec& f : b.Attacker) f = b.Attacker[0];
    for (FighterRec& f : b.Defender) f = b.Defender[0];
    BattleLogRec log;
    // The pattern is planted to show up if the simulation fails to set the counts. Nobody here has
    // poison or disease, so any value other than 0 afterwards is wrong.
    log.nPoisoned = log.nDiseased = 0xBEEF;
    xSetRandomSeed(3);
    simulateBattle(b, log, true);
    // The fight is too long for the log, so the events run to its end and the very last byte has
    // to be kept for the result; readers search for a winner's event to know where to stop.
    const uint8_t last = log.byEvent[kBattleEvents - 1];
    EXPECT_TRUE(last == BATTLE_ATTACKER_WINS || last == BATTLE_DEFENDER_WINS);
    EXPECT_EQ(+log.nPoisoned, 0) << "the counts are the battle's, not overwritten events";
}

TEST(BattleRounds, EmptyCellIsWonAtOnce) {
    buildPlainMap(6, 4);
    prepareWar();
    defineArmyType(0, 0, {"Pikes", 4, 2, 12});
    selectStack(0, addArmy(0, 0, 1, 1));
    // Set-up succeeds for an empty cell and simply finds no defenders. The first event is then the
    // victory, with no fighter entering.
    ASSERT_TRUE(setupBattle(0, 2, 1, gBattle[0]));
    EXPECT_EQ(+gBattle[0].nDefenders, 0);
    EXPECT_TRUE(simulateBattle(gBattle[0], gBattleLog[0], true));
    EXPECT_EQ(+gBattleLog[0].byEvent[0], BATTLE_ATTACKER_WINS);
}

TEST(BattleRounds, MissilesNeverKillFourHitFighters) {
    buildPlainMap(4, 4);
    prepareWar();
    // Shows that the missiles can kill at all with these seeds. Without it the checks for four
    // hits would also pass if missiles never worked.
    bool killedThreeHits = false;
    for (uint16_t seed = 1; seed <= 60; ++seed) {
        for (int hits : {3, 4}) {
            BattleRec b = duel(15, 1, 1, hits);
            b.Attacker[0].nMissiles = 1;
            BattleLogRec log;
            xSetRandomSeed(seed);
            simulateBattle(b, log, true);
            // The string is built with a fixed length of 8, so a zero byte does not end it early
            // and the search covers just the opening events.
            const bool missileKill =
                std::string(reinterpret_cast<const char*>(log.byEvent), 8).find(char(8)) != std::string::npos;
            if (hits == 4) {
                EXPECT_FALSE(missileKill) << "seed " << seed;
            } else if (missileKill) {
                killedThreeHits = true;
            }
        }
    }
    EXPECT_TRUE(killedThreeHits);
}

TEST(BattleRounds, MissilesFiredTogetherCancel) {
    buildPlainMap(4, 4);
    prepareWar();
    BattleRec b = duel(10, 1, 10, 1);
    // Equal numbers are fired against each other, so all three on both sides are spent and the
    // opening events hold no missile kill.
    b.Attacker[0].nMissiles = b.Defender[0].nMissiles = 3;
    BattleLogRec log;
    xSetRandomSeed(11);
    simulateBattle(b, log, true);
    EXPECT_EQ(+b.Attacker[0].nMissiles, 0);
    EXPECT_EQ(+b.Defender[0].nMissiles, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(+log.byEvent[i], BATTLE_ATTACKER_MISSILE_KILLS);
        EXPECT_NE(+log.byEvent[i], BATTLE_DEFENDER_MISSILE_KILLS);
    }
}

TEST(BattleResult, TrialsLeaveTheGameAsItWas) {
    setUpMixedBattle();
    xSetRandomSeed(99);
    // The whole game state is kept as raw bytes with its length, so a change in any field shows,
    // even one this test does not know of.
    const std::string before(reinterpret_cast<const char*>(&g), sizeof g);
    // The shown battle lies outside g and needs its own copy. A trial that borrowed it for its own
    // fight would spoil what the players see.
    const BattleRec battleBefore = gBattle[0];
    // The estimate lies between 0 and 10, the ends included.
    const int16_t wins = estimateWinChance(0, 3, 2);
    EXPECT_GE(wins, 0);
    EXPECT_LE(wins, 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g), sizeof g), before);
    EXPECT_EQ(std::memcmp(&battleBefore, &gBattle[0], sizeof battleBefore), 0)
        << "no shown battle is overwritten";
}

TEST(BattleResult, PoisonOfARealBattleReachesTheArmies) {
    setUpMixedBattle();
    uint16_t poisoned = 0;
    uint16_t seed = 0;
    // Poison depends on the dice, so seeds from 1 to 49 are tried until one poisons somebody. The
    // count is checked after the loop, since running out of seeds would leave nothing to compare.
    while (poisoned == 0 && ++seed < 50) {
        setUpMixedBattle();
        xSetRandomSeed(seed);
        setupBattle(0, 3, 2, gBattle[0]);
        // The last argument is null because the number of diseased is not wanted here.
        applyPoisonAndDisease(gBattle[0], false, &poisoned, nullptr);
    }
    ASSERT_GT(poisoned, 0);
    for (int i = 0; i < gBattle[0].nDefenders; ++i) {
        const FighterRec& f = gBattle[0].Defender[i];
        // The comparison works both ways: a poisoned fighter's army is marked, and one that was
        // spared stays unmarked.
        EXPECT_EQ(armyPoisoned(g.Army[f.nArmy]), f.bPoisoned);
    }
}

TEST(BattleResult, WonCityChangesHandsWithAQuarterOfTheGold) {
    // Half the gold of a side with one city is taken, half of that reaches the winner; a side in
    // debt has nothing to take (and, as every payment leaves it, ends with none).
    struct Case {
        int32_t defenderGold;
        int16_t taken;
        int32_t defenderAfter, winnerAfter;
    } const cases[] = {{101, 50, 51, 35}, {-101, 0, 0, 10}};
    // With 101 gold, half is 50 after rounding down, which leaves 51. Half of those 50 is 25, and
    // the winner's 10 becomes 35. With a debt of 101 nothing is taken, the loser ends at 0 and the
    // winner keeps 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defenderGold);
        buildPlainMap(8, 6);
        prepareWar();
        defineArmyType(0, 0, {"Pikes", 4, 2, 12});
        // No army defends the city, so the battle is won whatever the dice say and the gold alone
        // is under test.
        placeCity(3, 2, 1, 2);
        g.Side[1].nGold = c.defenderGold;
        g.Side[0].nGold = 10;
        selectStack(0, addArmy(0, 0, 2, 2));
        xSetRandomSeed(5);
        ASSERT_TRUE(setupBattle(0, 3, 2, gBattle[0]));
        ASSERT_TRUE(simulateBattle(gBattle[0], gBattleLog[0], false));
        EXPECT_EQ(+gBattleLog[0].nGoldTaken, c.taken);
        // The simulation only notes the gold in the log; the treasuries change when the result is
        // applied.
        applyBattleResult(gBattle[0], gBattleLog[0]);
        EXPECT_EQ(+g.Side[1].nGold, c.defenderAfter);
        EXPECT_EQ(+g.Side[0].nGold, c.winnerAfter);
    }
}

TEST(BattleResult, WonCityChangesHandsWithItsArmies) {
    buildPlainMap(8, 6);
    prepareWar();
    defineArmyType(0, 0, {"Pikes", 4, 2, 12});
    const int16_t city = placeCity(3, 2, 1, 2);
    // The lowest bit switches the loss of a level on. It is added with an or, so the die sides
    // kept in the higher bits survive. The city starts at level 2 and ends at 1.
    g.Options.byCombat |= 1; // a taken city loses a level
    const int16_t a = addArmy(0, 0, 2, 2);
    addArmy(0, 0, 2, 2);
    selectStack(0, a);
    xSetRandomSeed(5);
    ASSERT_TRUE(setupBattle(0, 3, 2, gBattle[0]));
    EXPECT_EQ(+gBattle[0].nCity, city);
    ASSERT_TRUE(simulateBattle(gBattle[0], gBattleLog[0], false));
    applyBattleResult(gBattle[0], gBattleLog[0]);
    EXPECT_EQ(+g.City[city].nOwner, 0);
    EXPECT_EQ(+g.City[city].nLevel, 1);
    // This is the corner of the city opposite the attacked cell (3, 2), so the check shows that
    // the owner changes on the whole city.
    EXPECT_EQ(cellOwner(cell(4, 3)), 0u);
    EXPECT_EQ(+g.Army[a].nX, 3);
    EXPECT_EQ(+g.Army[a].nY, 2);
    EXPECT_EQ(+gSelection[0].nCount, 2) << "the winners are selected again";
}

TEST(BattleResult, LostBattleRemovesTheDead) {
    buildPlainMap(8, 6);
    prepareWar();
    // The attacker is as weak as can be set against a strong defender, so the loss does not hang
    // on a close fight.
    defineArmyType(0, 0, {"Pikes", 1, 1, 12});
    defineArmyType(1, 0, {"Ogres", 9, 4, 10});
    const int16_t a = addArmy(0, 0, 2, 2);
    const int16_t d = addArmy(1, 0, 3, 2);
    selectStack(0, a);
    xSetRandomSeed(2);
    setupBattle(0, 3, 2, gBattle[0]);
    ASSERT_FALSE(simulateBattle(gBattle[0], gBattleLog[0], false));
    applyBattleResult(gBattle[0], gBattleLog[0]);
    EXPECT_FALSE(armyInUse(g.Army[a]));
    EXPECT_TRUE(armyInUse(g.Army[d]));
    // The only army of the stack is dead, so the selection must let go of it; leader 0 means
    // nobody is selected.
    EXPECT_EQ(+gSelection[0].nLeader, 0);
    // The first index is the side that scores, the second the kind of count, 0 for armies and 4
    // for battles, and the last the side that suffered it.
    EXPECT_EQ(+g.nKillCount[1][0][0], 1) << "side 1 killed an army of side 0";
    EXPECT_EQ(+g.nKillCount[1][4][0], 1) << "and won a battle";
}

} // namespace
