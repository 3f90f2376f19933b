// The neutral-city phase: which links it uses, which neutral cities are weak targets, how groups
// are grown and sent against them, and which armies go searching.

#include <gtest/gtest.h>

#include <string>

#include "ai/ai_player.h"
#include "rules/state_hash.h"
#include "tests/ai/ai_phase_fixture.h"
#include "world/turn_sequencer.h"

using namespace ai_phase_test;

namespace {

// Wins out of 40 of a group by its size; a test fills it.
int gWinsBySize[9];

// Checks how a computer side goes for neutral cities, first step by step and then as a whole
// phase, with side 0 playing. Usable links of a city become records in gAiNeutralTarget, the
// city's armies stand in gAiCityArmy, and the send routines match the two and leave their result
// as tasks on the armies. Tests of one step fill these globals by hand, so SetUp empties them
// first. Battle odds come from gWinsBySize, so the size of a group alone decides its chance.
class NeutralCapture : public AiPhaseTest {
protected:
    void SetUp() override {
        // The base has to run first because buildWorld sets gWins back to null; a table installed
        // earlier would be lost.
        AiPhaseTest::SetUp();
        std::fill(std::begin(gWinsBySize), std::end(gWinsBySize), 0);
        // The modulo keeps the index inside the nine entries. fakeWinChance spreads the value over
        // four calls, so 30 wins come back as two eights and two sevens.
        gWins = [](int, int, int members) { return gWinsBySize[members % 9]; };
        for (AiNeutralTargetRec& t : gAiNeutralTarget) t = AiNeutralTargetRec{-1, 0, 0, 0, 0, 0};
        std::fill(std::begin(gAiCityArmy), std::end(gAiCityArmy), uint16_t{0});
    }
    // Armies in the city at (2, 2) from letters (F on foot, W flying, H a hero), in list order.
    static void cityArmies(const char* letters) {
        std::fill(std::begin(gAiCityArmy), std::end(gAiCityArmy), uint16_t{0});
        for (int i = 0; letters[i]; ++i)
            gAiCityArmy[i] = static_cast<uint16_t>(letters[i] == 'H' ? addHero(0, 2, 2, 5, 2, 10)
                                                                     : addArmy(0, letters[i] == 'W', 2, 2));
    }
    // Which of the listed armies (by their place in `armies`) have the task, as '1' and '0'.
    static std::string withTask(const uint16_t (&armies)[kStackMembers], uint8_t task, int city = -1) {
        // Zero entries are skipped, so "110" means the first two of three listed armies. With a
        // city given, the first task argument must match too.
        std::string s;
        for (uint16_t a : armies)
            if (a) s += g.Army[a].aiTask == task && (city < 0 || g.Army[a].aiTaskArg[0] == city) ? '1' : '0';
        return s;
    }
};

TEST_F(NeutralCapture, LinkUsability) {
    const int16_t city = placeCity(2, 2, 0), other = placeCity(20, 2, kNeutralSide);
    // A cost or sea value of 0 stands for no route of that kind. A land cost is judged before the
    // sea: slot 11 at cost 25 is refused although a sea route of 5 exists. A claim lifts the limit
    // for far slots, but the reserved city is refused even when claimed.
    struct Case {
        const char* what;
        int slot, cost, sea;
        bool claimed, reserved, usable;
    } cases[] = {
        {"slots 0-3 by land at any cost", 3, 90, 0, false, false, true},
        {"slots 0-3 by a short sea route", 0, 0, 24, false, false, true},
        {"slots 0-3 not by a long one", 0, 0, 25, false, false, false},
        {"slots 0-3 not when unreached", 2, 0, 0, false, false, false},
        {"slots 4-11 up to cost 24", 4, 24, 0, false, false, true},
        {"slots 4-11 not from cost 25", 11, 25, 5, false, false, false},
        {"slots 4-11 by a short sea route", 7, 0, 1, false, false, true},
        {"slots 4-11 not when unreached", 7, 0, 0, false, false, false},
        {"every slot of a city the side claims", 11, 200, 0, true, false, true},
        {"no slot of the reserved city", 0, 10, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link(city, c.slot, other, c.cost, c.sea);
        gCityClaim[city] = c.claimed ? 0 : kAiNoClaim;
        g.AiSide[0].nReservedCity = c.reserved ? static_cast<uint8_t>(city) : kAiNoReservedCity;
        EXPECT_EQ(aiIsLinkUsable(city, static_cast<int16_t>(c.slot)), c.usable ? 1 : 0);
    }
    EXPECT_EQ(aiIsLinkUsable(city, 12), 0);
    EXPECT_EQ(aiIsLinkUsable(80, 0), 0);
}

TEST_F(NeutralCapture, TargetsAreTheOtherCitiesOfUsableLinks) {
    const int16_t city = placeCity(2, 2, 0);
    const int16_t weak = placeCity(10, 2, kNeutralSide), strong = placeCity(14, 2, kNeutralSide);
    const int16_t foreign = placeCity(18, 2, 1), own = placeCity(22, 2, 0);
    const int16_t bySea = placeCity(26, 2, kNeutralSide), razed = placeCity(30, 2, kNeutralSide, 0);
    const int16_t far = placeCity(34, 2, kNeutralSide);
    // Each link tries one reason to list or drop a city. In slot 6 a cost of 30 is over the limit
    // of 24; slots 0 to 3 would let it pass.
    link(city, 0, weak, 12);
    link(city, 1, strong, 14);
    link(city, 2, foreign, 16);
    link(city, 3, own, 5);
    link(city, 4, bySea, 0, 10); // usable, but a target needs a land cost
    link(city, 5, razed, 5);
    link(city, 6, far, 30);
    g.AiSide[0].bCityHidden[foreign] = 1;
    uint16_t strength[80] = {};
    strength[weak] = 7;
    strength[strong] = 8;
    // The strong city is listed but not counted, so the list holds three records for a result of
    // 2, which is therefore not its length.
    EXPECT_EQ(aiCollectNeutralTargets(city, strength), 2) << "one weak and one hidden";
    const AiNeutralTargetRec& t = gAiNeutralTarget[0];
    EXPECT_EQ(t.nCity, weak);
    // The cell comes from the land pass, which link puts one column left of the city: 10 - 1 = 9.
    EXPECT_EQ(+t.nX, 9);
    EXPECT_EQ(+t.nY, 2);
    EXPECT_EQ(+t.nCost, 12);
    EXPECT_EQ(+t.bWeak, 1);
    EXPECT_EQ(gAiNeutralTarget[1].nCity, strong);
    EXPECT_EQ(+gAiNeutralTarget[1].bWeak, 0) << "strength 8 is not weak";
    EXPECT_EQ(gAiNeutralTarget[2].nCity, foreign);
    EXPECT_EQ(+gAiNeutralTarget[2].bHidden, 1);
    EXPECT_EQ(+gAiNeutralTarget[2].bWeak, 0);
    EXPECT_EQ(gAiNeutralTarget[3].nCity, -1);
}

TEST_F(NeutralCapture, NeutralArmiesAreHomedOnTheNearestStandingCity) {
    const int16_t west = placeCity(10, 10, kNeutralSide), east = placeCity(30, 10, kNeutralSide);
    placeCity(20, 10, kNeutralSide, 0);
    defineArmyType(kNeutralSide, 2, {"Guard", 4, 2, 10});
    const int16_t a = addArmy(kNeutralSide, 0, 10, 10);
    const int16_t b = addArmy(kNeutralSide, 2, 11, 11, 3);
    const int16_t c = addArmy(kNeutralSide, 0, 21, 10, 4); // on the razed city, nearer the east
    const int16_t homed = addArmy(kNeutralSide, 2, 30, 10, 5);
    // This army stands on the east city but already has its home in the west, marked by bit 2 of
    // the flags. It must count for its home, not its place.
    g.Army[homed].nHomeCity = static_cast<int8_t>(west);
    g.Army[homed].byAiFlags = 2;
    addArmy(0, 2, 10, 10, 6); // the side's own armies are not counted
    const uint64_t hash = gameStateHash();
    uint16_t strength[80] = {};
    aiHomeNeutralArmies(strength);
    EXPECT_EQ(g.Army[a].nHomeCity, west);
    EXPECT_EQ(g.Army[b].nHomeCity, west);
    EXPECT_EQ(g.Army[c].nHomeCity, east);
    EXPECT_EQ(g.Army[homed].nHomeCity, west) << "a home once set stays";
    for (int16_t army : {a, b, c}) EXPECT_EQ(g.Army[army].byAiFlags & 2, 2);
    // Strengths add up by home: Foot gives 3 and Guard 4, so the west has a, b and homed, the east
    // only c.
    EXPECT_EQ(strength[west], 3 + 4 + 4);
    EXPECT_EQ(strength[east], 3);
    EXPECT_EQ(gameStateHash(), hash) << "the homes are the host's own notes";
}

TEST_F(NeutralCapture, GroupsGrowUntilTheOddsAreGoodEnough) {
    // Wins are out of 40: 30 is 75 per cent and enough for a plain group, 29 is not. With 29 for
    // one army and 30 for two, the group grows to two and stops. With a hero 36 wins fail and 37
    // pass. A size not listed has 0 wins. Controller 0 is level 1, which ignores the odds: three
    // or more go together, two stay even at 40 wins.
    struct Case {
        const char* what;
        int level; // controller
        const char* armies;
        std::initializer_list<std::pair<int, int>> wins; // group size, wins of 40
        int committed;
        const char* sent;
    } cases[] = {
        {"75 per cent with one army", 1, "FFF", {{1, 30}}, 0, "100"},
        {"72 with one, 75 with two", 1, "FFF", {{1, 29}, {2, 30}}, 0, "110"},
        {"never 75: given up", 1, "FF", {{1, 29}, {2, 29}}, 0, "00"},
        {"a hero joins with everybody else and needs more than 90", 1, "FH", {{2, 36}}, 0, "00"},
        {"92 per cent with the hero", 1, "FH", {{2, 37}}, 0, "11"},
        {"without the hero 75 is enough", 1, "FFH", {{1, 30}}, 0, "100"},
        {"all the candidates, as many as max send, go whatever the odds", 1, "FFH", {}, 0, "111"},
        {"only heroes send nobody", 1, "HH", {{2, 40}}, 0, "00"},
        {"level 1 sends all of three", 0, "FFF", {{1, 40}}, 0, "111"},
        {"level 1 sends all of four", 0, "FFFF", {{1, 40}}, 0, "1111"},
        {"level 1 does not send two", 0, "FF", {{1, 40}, {2, 40}}, 0, "00"},
        {"two groups sent before", 1, "FF", {{1, 40}}, 2, "10"},
        {"three groups sent before", 1, "FF", {{1, 40}}, 3, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is rebuilt for each case. This must come before the table is filled, because
        // SetUp zeroes gWinsBySize.
        SetUp();
        placeCity(2, 2, 0);
        const int16_t target = placeCity(10, 2, kNeutralSide);
        g.Side[0].nController = static_cast<uint16_t>(c.level);
        for (const auto& [size, wins] : c.wins) gWinsBySize[size] = wins;
        cityArmies(c.armies);
        uint16_t armies[kStackMembers];
        std::copy(std::begin(gAiCityArmy), std::end(gAiCityArmy), armies);
        // The fields are city, x, y, cost, hidden and weak. Row 3 differs from the city's row 2,
        // so the task must take its cell from here.
        gAiNeutralTarget[0] = AiNeutralTargetRec{target, 9, 3, 14, 0, 1};
        uint8_t committed[80] = {};
        committed[target] = static_cast<uint8_t>(c.committed);
        aiSendNeutralAttacks(0, committed);
        const std::string sent = withTask(armies, AI_TASK_CITY_POINT, target);
        EXPECT_EQ(sent, c.sent);
        const int count = static_cast<int>(std::count(sent.begin(), sent.end(), '1'));
        // The count is of armies, so a group of two raises it by two. At 2 another group may still
        // go, at 3 none does.
        EXPECT_EQ(committed[target], c.committed + count);
        for (uint16_t a : armies) {
            if (!a || g.Army[a].aiTask != AI_TASK_CITY_POINT) continue;
            EXPECT_EQ((std::pair{+g.Army[a].aiTaskArg[1], +g.Army[a].aiTaskArg[2]}), (std::pair{9, 3}));
        }
    }
}

TEST_F(NeutralCapture, CityListPutsTheMostMovesFirst) {
    cityArmies("FWFW"); // 10, 16, 10, 16 moves
    // Armies with equal moves keep their order: the flyers from places 1 and 3 come first, then
    // the two on foot from 0 and 2.
    const uint16_t before[4] = {gAiCityArmy[0], gAiCityArmy[1], gAiCityArmy[2], gAiCityArmy[3]};
    aiSortCityArmyLists();
    EXPECT_EQ(gAiCityArmy[0], before[1]);
    EXPECT_EQ(gAiCityArmy[1], before[3]);
    EXPECT_EQ(gAiCityArmy[2], before[0]);
    EXPECT_EQ(gAiCityArmy[3], before[2]);
    EXPECT_EQ(gAiCityArmy[4], 0);
}

TEST_F(NeutralCapture, SentArmiesLeaveTheListForTheNextTarget) {
    placeCity(2, 2, 0);
    const int16_t first = placeCity(10, 2, kNeutralSide), hidden = placeCity(14, 2, kNeutralSide),
                  strong = placeCity(18, 2, kNeutralSide), second = placeCity(22, 2, kNeutralSide);
    gWinsBySize[2] = 30;
    cityArmies("FFFFF");
    uint16_t armies[kStackMembers];
    std::copy(std::begin(gAiCityArmy), std::end(gAiCityArmy), armies);
    gAiNeutralTarget[0] = AiNeutralTargetRec{first, 9, 2, 10, 0, 1};
    // Two armies are needed for 75 per cent. This hidden city and the strong one after it must be
    // passed over without using up a pair.
    gAiNeutralTarget[1] = AiNeutralTargetRec{hidden, 13, 2, 10, 1, 1};
    gAiNeutralTarget[2] = AiNeutralTargetRec{strong, 17, 2, 10, 0, 0};
    gAiNeutralTarget[3] = AiNeutralTargetRec{second, 21, 2, 10, 0, 1};
    uint8_t committed[80] = {};
    aiSendNeutralAttacks(0, committed);
    EXPECT_EQ(withTask(armies, AI_TASK_CITY_POINT, first), "11000");
    EXPECT_EQ(withTask(armies, AI_TASK_CITY_POINT, second), "00110");
    EXPECT_EQ(gAiCityArmy[0], armies[4]);
    EXPECT_EQ(gAiCityArmy[1], 0);
}

TEST_F(NeutralCapture, FullStackOptionRaisesMaxSend) {
    placeCity(2, 2, 0);
    const int16_t target = placeCity(10, 2, kNeutralSide);
    // Level 1 ignores the odds, which are 0 here, so only the group size matters. With the option
    // at 2 max send follows nStackMax: three armies are too few for 8 and enough for 3.
    g.Side[0].nController = 0;
    optNeutralStrength.set(g.Options, 2);
    for (int stackMax : {8, 3}) {
        SCOPED_TRACE(stackMax);
        g.Side[0].nStackMax = static_cast<uint16_t>(stackMax);
        cityArmies("FFF");
        gAiNeutralTarget[0] = AiNeutralTargetRec{target, 9, 2, 10, 0, 1};
        uint8_t committed[80] = {};
        aiSendNeutralAttacks(0, committed);
        EXPECT_EQ(committed[target], stackMax == 3 ? 3 : 0);
    }
}

TEST_F(NeutralCapture, SearchersAreSingleArmiesOfTheSearchType) {
    optHiddenMap.set(g.Options, 1); // everything explored: a searcher finds nothing and waits
    placeCity(2, 2, 0);
    const int16_t hidden = placeCity(10, 2, kNeutralSide);
    struct Case {
        const char* what;
        int searchType, turn, hiddenTargets;
        const char* searching;
    } cases[] = {
        {"no search type yet: any army, one per hidden city", kAiNoSearchType, 5, 2, "1100"},
        {"only flyers beside the search type", 3, 5, 4, "0100"},
        {"the search type and flyers", 0, 5, 4, "1110"},
        {"anybody on the first turn", 3, 1, 1, "1000"},
        {"no hidden city", kAiNoSearchType, 5, 0, "0000"},
    };
    // In FWFH only the second army flies. Two hidden records stop the search after two armies;
    // with four, the type decides: type 3 matches nobody and leaves the flyer, type 0 adds both on
    // foot but not the hero. Each case lists and judges fresh armies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cityArmies("FWFH");
        uint16_t armies[kStackMembers];
        std::copy(std::begin(gAiCityArmy), std::end(gAiCityArmy), armies);
        g.AiSide[0].nSearchType = static_cast<uint8_t>(c.searchType);
        gTurnSequencer.nTurn = static_cast<int16_t>(c.turn);
        for (int i = 0; i < kAiCityLinks; ++i)
            gAiNeutralTarget[i] = i < c.hiddenTargets ? AiNeutralTargetRec{hidden, 9, 2, 10, 1, 0}
                                                      : AiNeutralTargetRec{-1, 0, 0, 0, 0, 0};
        aiSendSearchArmies(0);
        EXPECT_EQ(withTask(armies, AI_TASK_WAIT), c.searching);
    }
}

TEST_F(NeutralCapture, NewCitiesJoinAsNeutralAndPassesEndWithoutTargets) {
    const int16_t fresh = placeCity(2, 2, 0), quiet = placeCity(20, 20, 0);
    g.AiSide[0].nCityRole[fresh] = AI_ROLE_NEW;
    g.AiSide[0].nCityRole[quiet] = AI_ROLE_NEUTRAL;
    addArmy(0, 0, 20, 20); // would make the city active if it were looked at
    uint8_t committed[80] = {};
    uint16_t strength[80] = {};
    // Without links the pass finds no target and returns 0, so the quiet city keeps its role. The
    // whole phase, tested next, turns such a city active.
    EXPECT_EQ(neutralPhase(1, committed, strength), 0);
    EXPECT_EQ(g.AiSide[0].nCityRole[fresh], AI_ROLE_NEUTRAL);
    EXPECT_EQ(g.AiSide[0].nCityRole[quiet], AI_ROLE_NEUTRAL);
}

TEST_F(NeutralCapture, PhaseSendsCityArmiesAgainstWeakNeighbours) {
    const int16_t city = placeCity(2, 2, 0), idle = placeCity(30, 30, 0);
    const int16_t target = placeCity(10, 2, kNeutralSide), taken = placeCity(2, 10, kNeutralSide);
    link(city, 0, target, 12);
    link(city, 1, taken, 12);
    defineArmyType(kNeutralSide, 2, {"Guard", 4, 2, 10});
    addArmy(kNeutralSide, 2, 10, 2); // strength 4: still weak
    const int16_t sent = addArmy(0, 0, 2, 2);
    const int16_t staying = addArmy(0, 0, 30, 30, 3);
    // Three armies elsewhere already go for the second city.
    for (int i = 0; i < 3; ++i) {
        // These tasks are written by hand. Three is the number at which aiSendNeutralAttacks sends
        // no further group, so the lone army has only the first target left.
        const int16_t a = addArmy(0, 0, 5, 20 + i, static_cast<uint8_t>(4 + i));
        g.Army[a].aiTask = AI_TASK_CITY_POINT;
        g.Army[a].aiTaskArg[0] = static_cast<uint8_t>(taken);
    }
    uint16_t list[kStackMembers] = {};
    ASSERT_GT(aiArmiesInCity(city, list), 0);
    g.AiSide[0].nCityRole[city] = g.AiSide[0].nCityRole[idle] = AI_ROLE_NEUTRAL;
    gWinsBySize[1] = 40;
    aiRunNeutralPhase();
    EXPECT_EQ(g.Army[sent].aiTask, AI_TASK_CITY_POINT);
    EXPECT_EQ(g.Army[sent].aiTaskArg[0], target);
    EXPECT_EQ(g.Army[staying].aiTask, AI_TASK_NULL);
    EXPECT_EQ(g.AiSide[0].nCityRole[idle], AI_ROLE_ACTIVE) << "no target: the city goes active";
}

} // namespace
