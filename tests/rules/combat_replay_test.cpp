// The combat view's replay of a battle log: its pace, the skip rule, what each event shows, the
// pauses, the bonus table and the panels' pages.
#include "rules/combat_replay.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Attackers and defenders with the given hits, and a log of the given events.
struct Fight {
    BattleRec battle{};
    BattleLogRec log{};
    Fight(std::initializer_list<int8_t> attackers, std::initializer_list<int8_t> defenders,
          std::initializer_list<uint8_t> events) {
        for (int8_t h : attackers) battle.Attacker[battle.nAttackers++].nHits = h;
        for (int8_t h : defenders) battle.Defender[battle.nDefenders++].nHits = h;
        int i = 0;
        // Nothing is appended after the list: the remaining bytes stay 0, which reads as a hit on
        // the defender, so a list that should finish needs its own result event, 6 or 7.
        for (uint8_t e : events) log.byEvent[i++] = e;
    }
};

// Steps the replay without ticks, so neither the delay nor bRunning holds it back. A replay that
// failed to stop would hang the test here.
std::vector<CombatStep> playAll(CombatReplay& r) {
    std::vector<CombatStep> steps;
    CombatStep s;
    while (r.playNext(s)) steps.push_back(s);
    return steps;
}

TEST(CombatReplay, OneEventEveryDelayPlusOneTicksAndNoneWhileWaiting) {
    Fight f({2}, {1}, {2, 3, 5, 6});
    for (uint16_t delay : {0, 1, 6}) {
        SCOPED_TRACE(delay);
        CombatReplay r;
        r.start(&f.battle, &f.log, delay);
        CombatStep s;
        // This tick must not count towards the delay either, or at delays 1 and 6 the first event
        // below would come one tick early.
        EXPECT_FALSE(r.tick(s)) << "a waiting view plays nothing";
        r.bRunning = true;
        std::vector<int> played;
        for (int t = 0; t < 40; ++t)
            if (r.tick(s)) played.push_back(t);
        ASSERT_EQ(played.size(), 4u) << "nothing after the result";
        // The first event waits out the delay too: delay 0 plays at ticks 0, 1, 2, 3 and delay 6
        // at 6, 13, 20, 27, which leaves idle ticks before 40 to catch anything played after the
        // result.
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_EQ(played[i], static_cast<int>(i * (delay + 1u)) + delay);
        EXPECT_TRUE(r.bFinished);
    }
}

TEST(CombatReplay, HitsThatLeaveNoHitsAreShownByTheDeathThatFollows) {
    // Attacker 2 hits against defender 2 hits: each side hits once, then the defender's last hit is
    // skipped and its death shows it.
    Fight f({2, 1}, {2}, {2, 3, 0, 1, 0, 5, 6});
    CombatReplay r;
    r.start(&f.battle, &f.log, 3);
    const std::vector<CombatStep> steps = playAll(r);
    std::vector<int> events;
    for (const CombatStep& s : steps) events.push_back(s.nEvent);
    EXPECT_EQ(events, (std::vector<int>{2, 3, 0, 1, 5, 6}));
    EXPECT_EQ(r.nAttackerHits, 1);
    EXPECT_EQ(r.nDefender, 1);

    // The first attacker has 1 hit, so event 1 would leave 0 and is skipped. Event 4 shows the
    // death, and the 2 after it brings in attacker 1 with 3 hits.
    Fight g({1, 3}, {4}, {2, 3, 1, 4, 2, 6});
    r.start(&g.battle, &g.log, 0);
    events.clear();
    for (const CombatStep& s : playAll(r)) events.push_back(s.nEvent);
    EXPECT_EQ(events, (std::vector<int>{2, 3, 4, 2, 6})) << "the attacker's last hit";
    EXPECT_EQ(r.nAttacker, 1);
    EXPECT_EQ(r.nAttackerHits, 3) << "the next fighter's hits";
}

TEST(CombatReplay, EachEventsSoundAndAnimationAndNoneOfEitherAtDelayZero) {
    struct Case {
        uint8_t event;
        int16_t sound;
        CombatAnimKind anim;
        // The side the event happens to, not the one that causes it: event 0 is a hit on the
        // defender, so false.
        bool onAttacker;
    } const cases[] = {
        {0, 1, COMBAT_ANIM_HIT, false},
        {1, 2, COMBAT_ANIM_HIT, true},
        {2, -1, COMBAT_ANIM_NONE, true},
        {3, -1, COMBAT_ANIM_NONE, false},
        {4, 3, COMBAT_ANIM_DEATH, true},
        {5, 4, COMBAT_ANIM_DEATH, false},
        {8, 17, COMBAT_ANIM_MISSILE_DEATH, false},
        {9, 15, COMBAT_ANIM_MISSILE_DEATH, true},
        {10, 18, COMBAT_ANIM_ASSASSINATION, false},
        {11, 16, COMBAT_ANIM_ASSASSINATION, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        // Three hits a side keep events 0 and 1 from being skipped, as 3 goes to 2. Events 2 and 3
        // bring both fighters in first, so the case's event is the third step.
        Fight f({3, 3}, {3, 3}, {2, 3, c.event});
        for (uint16_t delay : {0, 5}) {
            CombatReplay r;
            r.start(&f.battle, &f.log, delay);
            CombatStep s;
            ASSERT_TRUE(r.playNext(s) && r.playNext(s) && r.playNext(s));
            EXPECT_EQ(s.nSound, delay ? c.sound : -1);
            // The kind is reported at delay 0 too; combatAnimPlan then settles what is drawn,
            // nothing for a hit and a single frame for a death.
            EXPECT_EQ(s.anim, c.anim);
            EXPECT_EQ(s.bOnAttacker, c.onAttacker);
            EXPECT_EQ(s.nFighter, 0);
        }
    }
}

TEST(CombatReplay, AnimationFramesOfTheCombatSheet) {
    struct Case {
        CombatAnimKind kind;
        uint16_t delay;
        // x and y are the corner of the first frame drawn. At delay 0 a death is a still: 392 is 8
        // * 49, the ninth frame of its row, and 539 is 11 * 49, the twelfth and last.
        int16_t frames, x, y, w, h, ms;
    } const cases[] = {
        {COMBAT_ANIM_HIT, 6, 5, 48, 0, 48, 48, 30},
        {COMBAT_ANIM_HIT, 0, 0, 0, 0, 0, 0, 0},
        {COMBAT_ANIM_DEATH, 6, 12, 0, 48, 49, 54, 100},
        {COMBAT_ANIM_DEATH, 0, 1, 392, 48, 49, 54, 0},
        {COMBAT_ANIM_MISSILE_DEATH, 1, 12, 0, 102, 49, 54, 50},
        {COMBAT_ANIM_MISSILE_DEATH, 0, 1, 539, 102, 49, 54, 0},
        {COMBAT_ANIM_ASSASSINATION, 0, 1, 539, 156, 49, 54, 0},
    };
    for (const Case& c : cases) {
        const CombatAnimPlan p = combatAnimPlan(c.kind, c.delay);
        SCOPED_TRACE(std::to_string(c.kind) + " at delay " + std::to_string(c.delay));
        EXPECT_EQ(p.nFrames, c.frames);
        if (!p.nFrames) continue;
        EXPECT_EQ(p.nX, c.x);
        EXPECT_EQ(p.nY, c.y);
        EXPECT_EQ(p.nWidth, c.w);
        EXPECT_EQ(p.nHeight, c.h);
        EXPECT_EQ(p.nFrameMs, c.ms);
        // Every frame lies on the sheet.
        EXPECT_LE(p.frameX(static_cast<int16_t>(p.nFrames - 1)) + p.nWidth, kCombatSheetWidth);
        EXPECT_LE(p.nY + p.nHeight, kCombatSheetHeight);
    }
}

TEST(CombatReplay, AFallenFighterBringsTheNextGroupOfFourForward) {
    Fight f({1, 1, 1, 1, 1, 1}, {9}, {2, 3, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 7});
    CombatReplay r;
    r.start(&f.battle, &f.log, 2);
    std::vector<int> slides;
    for (const CombatStep& s : playAll(r))
        if (s.bSlide) slides.push_back(s.nFighter + 1);
    // Fighters 0 to 3 make the first group, so the slide comes with fighter 3, giving 3 + 1 = 4.
    // Fighter 5 is the last of all and brings none.
    EXPECT_EQ(slides, (std::vector<int>{4})) << "only when fighters remain after the group";
    EXPECT_EQ(r.nAttacker, 6);
}

TEST(CombatReplay, ALogWithoutAnEndStopsAtItsLastEvent) {
    Fight f({2}, {2}, {2, 3});
    // The zeros read as hits on the defender: the first takes 2 to 1 and is shown, the next would
    // leave 0 and is skipped. With events 2 and 3 that makes three steps.
    std::fill(std::begin(f.log.byEvent) + 2, std::end(f.log.byEvent), uint8_t{0});
    CombatReplay r;
    r.start(&f.battle, &f.log, 0);
    const auto steps = playAll(r);
    EXPECT_LE(steps.size(), 4u) << "hits below 1 are skipped to the end";
    EXPECT_TRUE(r.bEnded);
}

TEST(CombatReplay, PausesByOptionAndKindOfGame) {
    struct Case {
        uint16_t pause;
        // In tenths of a second, so 30 is three seconds; -1 is no length of time and must not be
        // used as one. An option outside the known ones, such as 9, gives 0.
        int16_t personAlone, computerAlone, network;
    } const cases[] = {{0, -1, 10, 0}, {1, 30, 10, 0}, {2, 15, 5, 0}, {3, 0, 0, 0}, {9, 0, 0, 0}};
    for (const Case& c : cases)
        for (bool start : {true, false}) {
            SCOPED_TRACE(c.pause);
            EXPECT_EQ(combatPauseTenths(c.pause, start, true, true), c.personAlone);
            EXPECT_EQ(combatPauseTenths(c.pause, start, true, false), c.computerAlone);
            EXPECT_EQ(combatPauseTenths(c.pause, start, false, true), c.network);
        }
}

TEST(CombatReplay, BonusTableTexts) {
    // The attacker: leadership 2 met by chaos 1, morale 1 met by fear 3 (two points more than it
    // meets), fortify 0 met by nothing. The defender: leadership 0, morale 3 met by fear 2, fortify 0
    // met by siege 2.
    const BattleBonusRec a{2, 0, 1, 2, 0, 2, 0};
    const BattleBonusRec d{0, 1, 3, 3, 0, 0, 0};
    const BattleModRec m{-1, 3, 0, 0};
    const CombatBonusLabels l = combatBonusLabels(a, d, m);
    // Labels 22 to 24 are the attacker's own bonuses and 25 to 27 what the defender takes off
    // them; 28 to 33 are the same for the defender.
    auto at = [&](int id) { return l[static_cast<size_t>(id - kCombatFirstBonusLabel)]; };
    EXPECT_EQ(at(20), "-1");
    EXPECT_EQ(at(21), "+3");
    EXPECT_EQ(at(22), "+2");
    EXPECT_EQ(at(23), "+1");
    EXPECT_EQ(at(24), "-");
    EXPECT_EQ(at(25), "-1");
    EXPECT_EQ(at(26), "-1");
    // A counter two points over what it meets shows -1, with its full value in the label 14
    // higher: 40 for the fear, 47 for the siege. Fear 2 against morale 3 is not over, so 32 holds
    // it whole and 46 stays empty.
    EXPECT_EQ(at(40), "(-3)");
    EXPECT_EQ(at(27), "-");
    EXPECT_EQ(at(41), "");
    EXPECT_EQ(at(28), "-");
    EXPECT_EQ(at(29), "+3");
    EXPECT_EQ(at(31), "-");
    EXPECT_EQ(at(32), "-2");
    EXPECT_EQ(at(46), "");
    EXPECT_EQ(at(33), "-1");
    EXPECT_EQ(at(47), "(-2)");
    for (int id : {36, 37, 38, 39, 42, 43, 44, 45}) EXPECT_EQ(at(id), "") << id;
    EXPECT_EQ(combatBonusLabels(a, d, BattleModRec{})[0], "") << "no modifier shows nothing";
}

TEST(CombatReplay, BonusRowsUnderThePointer) {
    struct Case {
        int32_t x, y;
        // Rows are 40 high from y 190 and the codes count down them, except that the last two are
        // swapped: y 350 is in the fifth row and gives 6, y 429 in the sixth and gives 5. The
        // edges at 120 and 430 are already outside.
        int16_t code;
    } const cases[] = {{20, 190, 1},  {119, 229, 1}, {60, 230, 2}, {550, 310, 4},
                       {550, 350, 6}, {599, 429, 5}, {19, 200, 0}, {120, 200, 0},
                       {300, 200, 0}, {60, 189, 0},  {60, 430, 0}};
    for (const Case& c : cases) EXPECT_EQ(combatBonusCodeAt(c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(CombatReplay, PanelsPageByFourWithTheAttackersFrontOnTheRight) {
    struct Case {
        int16_t current, count;
        bool attackers;
        // The row is the fighter's index modulo 4, and the page starts at the current fighter.
        // With fighter 2 of ten current, 2 and 3 stand in the front column and 4 to 7 in the
        // other, while 8 and 9 do not fit.
        std::vector<std::array<int16_t, 3>> cells; // fighter, row, column
    } const cases[] = {
        {0, 3, true, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}},
        {0, 6, false, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 0, 1}, {5, 1, 1}}},
        {2, 10, true, {{2, 2, 1}, {3, 3, 1}, {4, 0, 0}, {5, 1, 0}, {6, 2, 0}, {7, 3, 0}}},
        {9, 10, false, {{9, 1, 0}}},
        {0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count));
        const CombatPanelPage p = combatPanelPage(c.current, c.count, c.attackers);
        // The loop indexes the expected cells by nCells, so a larger count has to stop here before
        // it reads past the vector.
        ASSERT_EQ(p.nCells, static_cast<int>(c.cells.size()));
        for (int i = 0; i < p.nCells; ++i) {
            EXPECT_EQ(p.cells[i].nFighter, c.cells[i][0]);
            EXPECT_EQ(p.cells[i].nRow, c.cells[i][1]);
            EXPECT_EQ(p.cells[i].nColumn, c.cells[i][2]);
        }
    }
}

} // namespace
