// The activity report: which battles a person's side keeps, what an entry holds, the 80-entry cap,
// the per-side clear and the nearest report.
#include <gtest/gtest.h>

#include <cstring>

#include "rules/attack_reports.h"
#include "rules/battle_resolution.h"
#include "tests/support/test_globals.h"
#include "world/game_state.h"

namespace {

// Feeds hand-made battles and event logs straight to the report code, so no dice or armies on the
// map are involved. Sides 1 and 2 are persons who can receive reports, and side 0 attacks.
class AttackReports : public ::testing::Test {
protected:
    void SetUp() override {
        resetTestGlobals();
        for (int s = 0; s < 3; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side%d", s);
        }
        g.Side[1].nController = g.Side[2].nController = kControllerPerson; // side 0 the computer's
        resetAttackReports();
    }

    // Side 0 attacks side `defender` at (x, y) with two armies (and a hero when asked).
    static void battle(int defender, bool won, bool hero, int16_t x = 5, int16_t y = 5,
                       std::initializer_list<uint8_t> events = {BATTLE_DEFENDER_DIES, BATTLE_ATTACKER_WINS}) {
        BattleRec b{};
        b.nAttackSide = 0;
        b.nDefendSide = static_cast<uint8_t>(defender);
        b.nX = x;
        b.nY = y;
        // The hero's entry is filled in either way, but it belongs to the battle only when the
        // count is 3.
        b.nAttackers = hero ? 3 : 2;
        b.Attacker[0].nSlot = 4;
        b.Attacker[1].nSlot = 2;
        b.Attacker[2].nSlot = kHeroSlot;
        b.Attacker[2].nHeroPicture = 5;
        b.nDefenders = 3;
        // The defending hero stands first, so the first defender's death in a log is the hero's
        // and the later ones are armies.
        b.Defender[0].nSlot = kHeroSlot;
        b.Defender[1].nSlot = 1;
        b.Defender[2].nSlot = 3;
        BattleLogRec log{};
        log.nResult = won ? 1 : 0;
        // The unused rest of the log is filled with plain hits, which are neither deaths nor an
        // end, so only the listed events can change what is counted.
        std::memset(log.byEvent, BATTLE_ATTACKER_HITS, sizeof log.byEvent);
        std::copy(events.begin(), events.end(), log.byEvent);
        log.nPoisoned = 2;
        addAttackReport(b, log);
    }
};

TEST_F(AttackReports, TheDefendersFilterChoosesWhatIsKept) {
    // The filter is a set of bits: 1 keeps battles the attacker lost, 2 those he won and 4 those
    // with a hero among the attackers. A filter of 2 therefore drops a lost battle even with a
    // hero in it, and 7 keeps all three kinds.
    struct Case {
        uint8_t filter;
        bool won, hero, kept;
    } const cases[] = {
        {7, true, false, true},  {1, true, false, false}, {1, false, false, true}, {2, true, false, true},
        {2, false, true, false}, {4, false, true, true},  {4, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "filter " << int(c.filter) << " won " << c.won << " hero " << c.hero);
        resetAttackReports();
        // The filter is read from the defender's side and is set after the reset, so this case's
        // value is the one in force.
        g.EventFilter[1].byFilter = c.filter;
        // The events end with the defender's victory in every case, even where the result says the
        // attacker won. The filter has to go by the result and not by the log.
        battle(1, c.won, c.hero, 5, 5, {BATTLE_ATTACKER_HITS, BATTLE_DEFENDER_WINS});
        EXPECT_EQ(g.Event[0].bUsed, c.kept ? 1 : 0);
        EXPECT_EQ(g.EventFilter[1].nCount, c.kept ? 1 : 0);
    }
    battle(0, true, true);
    EXPECT_EQ(attackReportCount(0), 0) << "a computer's side keeps none";
}

TEST_F(AttackReports, AnEntryNamesTheAttackersAndCountsTheFallenInBattleOrder) {
    // Deaths after the winner's event do not count; the hero fell first, then an army.
    battle(1, true, true, 7, 9,
           {BATTLE_DEFENDER_DIES, BATTLE_ATTACKER_DIES, BATTLE_ATTACKER_MISSILE_KILLS, BATTLE_ATTACKER_WINS,
            BATTLE_DEFENDER_DIES});
    const EventRec& e = g.Event[0];
    // The entry's result is seen from the defender: 0 when the attacker won, 1 when the defence
    // held, the reverse of the log's nResult.
    EXPECT_EQ(e.bResult, 0);
    EXPECT_EQ(e.bHero, 1);
    EXPECT_EQ(e.bHeroLost, 1);
    // The first death takes the hero and the missile kill takes the next defender, an army. The
    // attacker's own death between them is not counted, which leaves one of each.
    EXPECT_EQ(e.nHeroesLost, 1);
    EXPECT_EQ(e.nArmiesLost, 1);
    EXPECT_EQ(e.nArmyType[0], 4);
    // A hero is stored as the hero slot plus his picture number, so the two can be read back from
    // one value. The entry after the last attacker holds 0xFFFF.
    EXPECT_EQ(e.nArmyType[2], kHeroSlot + 5);
    EXPECT_EQ(e.nArmyType[3], 0xFFFF);
    EXPECT_EQ(e.nX, 7);
    // The number of poisoned from the log, 2, ends up in this count.
    EXPECT_EQ(e.nCountC, 2);
    EXPECT_STREQ(e.szName, "Side0") << "a hero with no army record keeps the side's name";

    // A log with no winner's event stops at its end: only the three defenders can fall.
    resetAttackReports();
    BattleRec b{};
    b.nDefendSide = 1;
    b.nDefenders = 3;
    BattleLogRec log{};
    // Each byte reports a defender's death, far more than the three who stand there, so the count
    // must stop at 3 and not follow the log.
    std::memset(log.byEvent, BATTLE_DEFENDER_DIES, sizeof log.byEvent);
    addAttackReport(b, log);
    EXPECT_EQ(g.Event[0].nArmiesLost, 3);
    EXPECT_EQ(g.Event[0].bResult, 1);
}

TEST_F(AttackReports, EightyEntriesAtMostThenEachSideClearsItsOwn) {
    // The sides share one table: 50 entries go to side 1, the next 30 fill it up, and the last 10
    // battles of side 2 find no room.
    for (int i = 0; i < 50; ++i) battle(1, true, false);
    for (int i = 0; i < 40; ++i) battle(2, true, false);
    EXPECT_EQ(attackReportCount(1), 50);
    EXPECT_EQ(attackReportCount(2), 30) << "the rest dropped";
    EXPECT_EQ(g.EventFilter[2].nCount, 30);
    // The current entry is an index into the shared table, so the last one kept is 79 and not 29.
    EXPECT_EQ(g.EventFilter[2].nCurrent, 79);

    clearAttackReports(1);
    EXPECT_EQ(attackReportCount(1), 0);
    EXPECT_EQ(attackReportCount(2), 30) << "another person's reports wait for his turn";
    EXPECT_EQ(g.EventFilter[2].bNew, 1);

    // A beaten side gets no further turn in which to clear its own entries, so they go when
    // another side clears.
    g.Side[2].bAlive = 0;
    clearAttackReports(1);
    EXPECT_EQ(attackReportCount(2), 0) << "a beaten side's reports go";
}

TEST_F(AttackReports, TheNearestReportIsFoundByChebyshevDistanceFirstWins) {
    EXPECT_EQ(nearestAttackReport(1, 0, 0), -1);
    battle(1, true, false, 10, 10);
    // This report lies exactly on the point asked about but belongs to side 2, so it must not win
    // side 1's search.
    battle(2, true, false, 0, 0);
    battle(1, true, false, 3, 8);
    battle(1, true, false, 8, 3);
    EXPECT_EQ(nearestAttackReport(1, 0, 0), 1) << "(3,8) and (8,3) tie at 8: the first page";
    // From (9, 12) the distances are 2 to (10, 10), 6 to (3, 8) and 9 to (8, 3), so page 0 is
    // nearest.
    EXPECT_EQ(nearestAttackReport(1, 9, 12), 0);
    // Pages count one side's reports and entries count the whole table. Side 2 holds entry 1, so
    // side 1's pages 0, 1 and 2 are entries 0, 2 and 3.
    EXPECT_EQ(attackReportEntry(1, 2), 3);
    EXPECT_EQ(attackReportEntry(1, 3), -1);
}

} // namespace
