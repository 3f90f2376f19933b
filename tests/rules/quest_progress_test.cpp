// A quest as the game goes on: what completes or fails it, how its result is reported and cleared on
// every machine, and the reminder of idle heroes.

#include <gtest/gtest.h>

#include "dialogs/quest_dialogs.h"
#include "rules/quest_generation.h"
#include "rules/quest_progress.h"
#include "rules/quest_rewards.h"
#include "rules/side_production.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

// Side 0 (a person's, played here) has hero Avel at (10,10); side 1 has a city at (20,20) and
// armies; every side is at war with every other.
class QuestProgress : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(40, 40);
        prepareWar();
        personSide(0, 0);
        defineArmyType(1, 2, {"Pikes", 2, 2, 10});
        defineArmyType(1, 3, {"Bows", 2, 2, 10});
        hero = addHero(0, 10, 10, 3, 3, 10);
        city = placeCity(20, 20, 1);
        g.nSite = 1;
        g.Site[0].nX = 5;
        g.Site[0].nY = 6;
    }
    void give(uint16_t kind, uint16_t target, uint16_t targetSide = 0, uint16_t goal = 0) {
        QuestRec& q = g.Quest[0];
        q = QuestRec{};
        q.bActive = 1;
        q.nArmy = static_cast<uint16_t>(hero);
        q.nKind = kind;
        q.nTarget = target;
        q.nTargetSide = targetSide;
        q.nGoal = goal;
        g.nQuestStatus[0] = QUEST_STATUS_NONE;
    }
    int16_t hero = 0, city = 0;
};

TEST_F(QuestProgress, EventsCompleteOrFailTheirKinds) {
    const int16_t pikes = addArmy(1, 2, 30, 30);
    const int16_t bows = addArmy(1, 3, 30, 31);
    struct Case {
        const char* what;
        uint16_t kind, target, targetSide, goal;
        int16_t event, x, y, value;
        uint8_t status;
    } cases[] = {
        {"scouting one cell off the city's corner", QUEST_SCOUT_CITY, 0, 0, 0, QUEST_EVENT_MOVED, 19, 19, 0,
         QUEST_STATUS_DONE},
        {"scouting two cells right of the city", QUEST_SCOUT_CITY, 0, 0, 0, QUEST_EVENT_MOVED, 23, 21, 0,
         QUEST_STATUS_NONE},
        {"visiting the city's lower right cell", QUEST_VISIT_CITY, 0, 0, 0, QUEST_EVENT_MOVED, 21, 21, 0,
         QUEST_STATUS_DONE},
        {"visiting beside the city", QUEST_VISIT_CITY, 0, 0, 0, QUEST_EVENT_MOVED, 22, 21, 0,
         QUEST_STATUS_NONE},
        {"reaching the site", QUEST_VISIT_SITE, 0, 0, 0, QUEST_EVENT_MOVED, 5, 6, 0, QUEST_STATUS_DONE},
        {"occupying what was to be razed", QUEST_RAZE_CITY, 0, 0, 0, QUEST_EVENT_CITY_OCCUPIED, 0, 0, 0,
         QUEST_STATUS_FAILED},
        {"razing what was to be occupied", QUEST_OCCUPY_CITY, 0, 0, 0, QUEST_EVENT_CITY_RAZED, 0, 0, 0,
         QUEST_STATUS_FAILED},
        {"occupying another city", QUEST_OCCUPY_CITY, 0, 0, 0, QUEST_EVENT_CITY_OCCUPIED, 0, 0, 5,
         QUEST_STATUS_NONE},
        {"the last of one type", QUEST_KILL_TYPE, 2, 1, 1, QUEST_EVENT_ARMY_KILLED, 0, 0, pikes,
         QUEST_STATUS_DONE},
        {"another type", QUEST_KILL_TYPE, 2, 1, 1, QUEST_EVENT_ARMY_KILLED, 0, 0, bows, QUEST_STATUS_NONE},
        {"any of the side", QUEST_KILL_ARMIES, 0, 1, 1, QUEST_EVENT_ARMY_KILLED, 0, 0, bows,
         QUEST_STATUS_DONE},
        {"gold from a sack", QUEST_GATHER_GOLD, 0, 0, 300, QUEST_EVENT_GOLD_TAKEN, 0, 0, 300,
         QUEST_STATUS_DONE},
        {"gold short of the goal", QUEST_GATHER_GOLD, 0, 0, 300, QUEST_EVENT_GOLD_TAKEN, 0, 0, 299,
         QUEST_STATUS_NONE},
    };
    for (const Case& c : cases) {
        give(c.kind, c.target, c.targetSide, c.goal);
        checkQuestProgress(c.event, hero, c.x, c.y, c.value);
        EXPECT_EQ(g.nQuestStatus[0], c.status) << c.what;
    }
}

TEST_F(QuestProgress, OnlyTheQuestHerosOwnDeedsCount) {
    const int16_t other = addHero(0, 12, 12, 3, 3, 10, "Brin");
    const int16_t enemy = addArmy(1, 2, 30, 30);
    give(QUEST_KILL_ARMIES, 0, 1, 2);
    checkQuestProgress(QUEST_EVENT_ARMY_KILLED, other, 0, 0, enemy);
    checkQuestProgress(QUEST_EVENT_ARMY_KILLED, enemy, 0, 0, enemy);
    EXPECT_EQ(g.Quest[0].nProgress, 0);
    checkQuestProgress(QUEST_EVENT_ARMY_KILLED, hero, 0, 0, enemy);
    EXPECT_EQ(g.Quest[0].nProgress, 1);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_NONE);

    // A hero who fell fails the quest at the next check of any event.
    msgRemoveArmy(hero, 0);
    checkQuestProgress(QUEST_EVENT_MOVED, other, 12, 13, 0);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_FAILED);
}

TEST_F(QuestProgress, TheTurnStartCheckFailsWhatCanNoLongerBeDone) {
    give(QUEST_OCCUPY_CITY, static_cast<uint16_t>(city));
    checkQuestProgress(QUEST_EVENT_CHECK, 0, 0, 0, 0);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_NONE);
    g.City[city].nOwner = 0; // taken by another stack
    checkQuestProgress(QUEST_EVENT_CHECK, 0, 0, 0, 0);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_FAILED);

    give(QUEST_VISIT_CITY, static_cast<uint16_t>(city));
    g.Army[hero].nX = 21;
    g.Army[hero].nY = 20;
    checkQuestProgress(QUEST_EVENT_CHECK, 0, 0, 0, 0);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_DONE);
}

// The check runs in the side's production handler, so every machine finds the same, whichever
// machine plays the side.
TEST_F(QuestProgress, TheTurnStartCheckRunsInTheProductionOnEveryMachine) {
    for (int16_t local : {0, 1}) {
        SCOPED_TRACE(local);
        playAs(local, 2);
        g.nCurSide = local;
        give(QUEST_OCCUPY_CITY, static_cast<uint16_t>(city));
        g.City[city].nOwner = 0;
        msgSideProduction(0);
        EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_FAILED);
        g.City[city].nOwner = 1;
    }
}

// The reporting machine posts the clearing message; the status goes back to none on every machine
// only when it arrives, so the result is reported once.
TEST_F(QuestProgress, AResultIsReportedOnceAndClearedByItsMessage) {
    give(QUEST_GATHER_GOLD, 0, 0, 10);
    g.nQuestStatus[0] = QUEST_STATUS_FAILED;
    playAs(1, 2); // side 0 is the host's: this machine only hears of it
    EXPECT_FALSE(reportQuestResult());
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_FAILED);

    gNet.nLocalPlayer = 0;
    gNet.xUseSolo();
    gApplied.clear();
    EXPECT_TRUE(reportQuestResult());
    EXPECT_EQ(appliedCount(MSG_CLEAR_QUEST), 1);
    EXPECT_EQ(g.Quest[0].bActive, 0);
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_NONE);
    EXPECT_FALSE(reportQuestResult());
}

TEST_F(QuestProgress, TenIdleTurnStartsBringTheReminder) {
    g.Options.byRules = 64;
    for (int turn = 1; turn <= 9; ++turn) EXPECT_FALSE(tickQuestIdle(0)) << turn;
    EXPECT_TRUE(tickQuestIdle(0));
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_IDLE);
    EXPECT_EQ(g.nQuestIdle[0], 0);
    EXPECT_FALSE(tickQuestIdle(0));
    EXPECT_EQ(g.nQuestStatus[0], QUEST_STATUS_NONE) << "shown during the turn it was set, gone at the next";
    EXPECT_EQ(g.nQuestIdle[0], 1);

    give(QUEST_GATHER_GOLD, 0, 0, 10);
    EXPECT_FALSE(tickQuestIdle(0));
    EXPECT_EQ(g.nQuestIdle[0], 0) << "a quest starts the count again";
    g.Quest[0].bActive = 0;
    g.Options.byRules = 0;
    EXPECT_FALSE(tickQuestIdle(0));
    EXPECT_EQ(g.nQuestIdle[0], 0) << "quests are off";
}

// Side 1 at peace: the computer abandons a quest aimed at it, on the host only; a person keeps one
// only through the message every machine applies.
TEST_F(QuestProgress, AQuestAimedAtAFriendIsKeptOrAbandoned) {
    give(QUEST_OCCUPY_CITY, static_cast<uint16_t>(city));
    g.Diplomacy[0].nState[1] = DIPLO_PEACE;
    computerSide(0);
    gApplied.clear();
    EXPECT_FALSE(askKeepQuest(0));
    EXPECT_EQ(appliedCount(MSG_CLEAR_QUEST), 1);
    EXPECT_EQ(g.Quest[0].bActive, 0);

    give(QUEST_OCCUPY_CITY, static_cast<uint16_t>(city));
    EXPECT_EQ(receive(MSG_KEEP_QUEST, 0, bytesOf(SideMsg{0})), MsgVerdict::Apply);
    EXPECT_EQ(g.Quest[0].bKeep, 1);
    EXPECT_FALSE(askKeepQuest(0)) << "kept once, never asked again";
}

// A quest that arrives is taken only when its hero could have drawn it now.
TEST_F(QuestProgress, AQuestFromAnotherMachineIsCheckedAgainstTheGame) {
    placeCity(30, 10, 1);                    // distance 20: a scout quest's target of category 0
    const int16_t home = placeCity(9, 9, 0); // the hero asks in his side's city of level 1
    QuestRec q{};
    q.bActive = 1;
    q.nArmy = static_cast<uint16_t>(hero);
    q.nKind = QUEST_SCOUT_CITY;
    q.nTarget = 1;
    struct Case {
        const char* what;
        void (*spoil)(QuestRec&);
        bool taken;
    } cases[] = {
        {"too near a city", [](QuestRec& r) { r.nTarget = 0; }, false},
        {"no such city", [](QuestRec& r) { r.nTarget = 7; }, false},
        {"a gold goal out of range",
         [](QuestRec& r) { r = QuestRec{1, 0, r.nArmy, QUEST_GATHER_GOLD, 0, 0, 9000, 0, 0}; }, false},
        {"a category out of range", [](QuestRec& r) { r.nCategory = 9; }, false},
        {"progress already made", [](QuestRec& r) { r.nProgress = 5; }, false},
        {"a category the computer asks for", [](QuestRec& r) { r.nCategory = 3; }, false},
        {"a category above the city's level", [](QuestRec& r) { r.nCategory = 1; }, false},
        {"as drawn", [](QuestRec&) {}, true},
    };
    for (const Case& c : cases) {
        QuestRec sent = q;
        c.spoil(sent);
        g.Quest[0].bActive = 0;
        EXPECT_EQ(receive(MSG_SET_QUEST, 0, bytesOf(SetQuestMsg{0, sent})), MsgVerdict::Apply) << c.what;
        EXPECT_EQ(g.Quest[0].bActive, c.taken ? 1 : 0) << c.what;
    }
    EXPECT_NE(log.xText().find("refused"), std::string::npos);

    // Out of any city a person's hero is given no quest.
    g.City[home].nLevel = 0;
    g.Quest[0].bActive = 0;
    receive(MSG_SET_QUEST, 0, bytesOf(SetQuestMsg{0, q}));
    EXPECT_EQ(g.Quest[0].bActive, 0) << "a hero in no city";
}

} // namespace

namespace {

// A visit found done at the side's turn start, on its own machine only: the host, which saw no
// event, takes the clearing message as a done quest because the hero stands in the city.
TEST_F(QuestProgress, AQuestDoneAtItsSidesTurnStartCanBeRewardedByTheHost) {
    give(QUEST_VISIT_CITY, static_cast<uint16_t>(city));
    g.Army[hero].nX = 20;
    g.Army[hero].nY = 21;
    ASSERT_EQ(receive(MSG_CLEAR_QUEST, 0, bytesOf(SideValueMsg{0, 1})), MsgVerdict::Apply);
    EXPECT_TRUE(questRewardClaimable(0, static_cast<uint16_t>(hero)));

    give(QUEST_VISIT_CITY, static_cast<uint16_t>(city));
    noteQuestSet(0);
    g.Army[hero].nX = 10;
    ASSERT_EQ(receive(MSG_CLEAR_QUEST, 0, bytesOf(SideValueMsg{0, 1})), MsgVerdict::Apply);
    EXPECT_FALSE(questRewardClaimable(0, static_cast<uint16_t>(hero))) << "a clearing with nothing done";
}

} // namespace

namespace {

// A computer side's quest found done inside a message (here a hero's removal checks every side): the
// host reports it after that message, as the other machines apply its posts, never in its midst.
TEST_F(QuestProgress, AComputerSidesResultFoundInAMessageIsReportedAfterIt) {
    computerSide(0);
    give(QUEST_VISIT_CITY, static_cast<uint16_t>(city));
    g.Army[hero].nX = 20;
    g.Army[hero].nY = 21;
    const int16_t other = addHero(1, 30, 30, 3, 3, 10, "Brun");
    gApplied.clear();
    ASSERT_EQ(receive(MSG_DISBAND_ARMY, 0, bytesOf(ArmyMsg{static_cast<uint16_t>(other)})),
              MsgVerdict::Apply);
    ASSERT_GE(gApplied.size(), 2u);
    EXPECT_EQ(gApplied[0].id, MSG_DISBAND_ARMY);
    EXPECT_EQ(gApplied[1].id, MSG_CLEAR_QUEST);
    EXPECT_EQ(g.Quest[0].bActive, 0);
}

} // namespace
