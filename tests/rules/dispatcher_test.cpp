#include "rules/dispatcher.h"

#include "platform/clock.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
#include "rules/state_hash.h"
#include "tests/rules/message_fixture.h"
#include "world/current_scenario.h"
#include "world/map_records.h"

namespace {

class Dispatcher : public MessageTest {};

void armyOf(int16_t index, int16_t side) {
    ArmyRec& a = g.Army[index];
    a.nX = a.nY = 3;
    a.nFromCity = a.nToCity = -1;
    armyInUse.set(a, 1);
    armySide.set(a, side);
    if (g.nArmy <= index) g.nArmy = static_cast<int16_t>(index + 1);
}

TEST_F(Dispatcher, AlonePostsRunTheirHandlerAtOnceExactlyOnce) {
    personSide(2, 0);
    g.Side[2].nGold = 100;
    postAddGold(2, -25); // a payment: gold the side did not earn is refused
    EXPECT_EQ(g.Side[2].nGold, 75) << "applied before the sender returns";
    EXPECT_EQ(appliedCount(MSG_ADD_GOLD), 1);

    // A request is answered by this machine, the host of a game alone, inside the post.
    armyOf(5, 2);
    postRemoveArmyRequest(5);
    EXPECT_FALSE(armyInUse(g.Army[5]));
    EXPECT_EQ(appliedCount(MSG_REMOVE_ARMY_REQUEST), 1);
    EXPECT_EQ(appliedCount(MSG_REMOVE_ARMY), 1);
}

TEST_F(Dispatcher, IgnoredAndForeignIdsChangeNothing) {
    const uint64_t before = gameStateHash();
    const int16_t ids[] = {MSG_FLUSH, MSG_NOP, MSG_AI_WAIT_CLEAR, 314, 351, 200, 500, 0, MSG_LOBBY_START, -9};
    for (int16_t id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(receive(id, 0, {1, 2, 3, 4}), MsgVerdict::Pass);
    }
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(gameStateHash(), before);
}

TEST_F(Dispatcher, EachClassActsOnItsMachines) {
    playAs(1, 3);
    personSide(1, 1);
    armyOf(7, 1);
    // A request does nothing off the host.
    EXPECT_EQ(receive(MSG_REMOVE_ARMY_REQUEST, 1, bytesOf(ArmyMsg{7})), MsgVerdict::Pass);
    EXPECT_TRUE(armyInUse(g.Army[7]));
    // A host copy is applied by the others, inside the army table and the map only.
    gMapHeader = MapHeaderRec{64, 64, 64, 6, 4096, 100, 125, {0, 0}};
    SyncArmyMsg copy{9, g.Army[7]};
    copy.Army.nX = 42;
    EXPECT_EQ(receive(MSG_SYNC_ARMY, 0, bytesOf(copy)), MsgVerdict::Apply);
    EXPECT_EQ(g.Army[9].nX, 42);
    copy.Army.nX = 7;
    EXPECT_EQ(receive(MSG_SYNC_ARMY, 2, bytesOf(copy)), MsgVerdict::Reject) << "a copy comes from the host";
    EXPECT_EQ(g.Army[9].nX, 42);
    for (int16_t bad : {int16_t{0}, int16_t{1000}, int16_t{-1}}) {
        copy.nArmy = bad;
        receive(MSG_SYNC_ARMY, 0, bytesOf(copy));
    }
    EXPECT_EQ(g.Army[0].nX, 0);
    // Only the sender's own machine acts on 359.
    EXPECT_EQ(receive(MSG_DEPLOY_NEXT_SIDE, 2, bytesOf(SideMsg{1})), MsgVerdict::Pass);
    EXPECT_EQ(receive(MSG_DEPLOY_NEXT_SIDE, 1, bytesOf(SideMsg{1})), MsgVerdict::Apply);

    // The host answers a request, and ignores a copy.
    playAs(0, 3);
    EXPECT_EQ(receive(MSG_SYNC_ARMY, 0, bytesOf(copy)), MsgVerdict::Pass);
    EXPECT_EQ(receive(MSG_REMOVE_ARMY_REQUEST, 1, bytesOf(ArmyMsg{7})), MsgVerdict::Apply);
    EXPECT_FALSE(armyInUse(g.Army[7]));
    ASSERT_EQ(appliedCount(MSG_REMOVE_ARMY), 1);
    EXPECT_EQ(gApplied.front().sender, 0) << "the answer is the host's";
}

TEST_F(Dispatcher, SeedsComeFromTheHostOnly) {
    playAs(1, 3);
    xSetRandomSeed(77);
    EXPECT_EQ(receive(MSG_SETUP_READY, 2, bytesOf(SeedMsg{5555})), MsgVerdict::Apply);
    EXPECT_EQ(xGetRandomSeed(), 77u) << "a guest's ready sets no seed";
    EXPECT_EQ(receive(MSG_SETUP_READY, 0, bytesOf(SeedMsg{5555})), MsgVerdict::Apply);
    EXPECT_EQ(xGetRandomSeed(), 5555u);
    EXPECT_EQ(receive(MSG_ALL_ENDED_TURN, 0, bytesOf(SeedMsg{9999})), MsgVerdict::Apply);
    EXPECT_EQ(xGetRandomSeed(), 9999u);
}

TEST_F(Dispatcher, TheChosenScenarioBecomesAPlainFolderName) {
    ScenarioChosenMsg p{};
    p.bRandomMap = 0x0101;
    std::memcpy(p.szName, "..\\..\\WINDOWS\\X", 15);
    g.bTutorial = 1;
    receive(MSG_SCENARIO_CHOSEN, 0, bytesOf(p));
    EXPECT_EQ(std::strlen(gScenario), 11u);
    EXPECT_EQ(std::strpbrk(gScenario, ".\\/"), nullptr) << gScenario;
    EXPECT_EQ(g.bTutorial, 0);
    EXPECT_EQ(g.bRandomMap, 1);
}

TEST_F(Dispatcher, NestedPostsEachGetTheirOwnPayload) {
    // The request's payload is still its own when the answer, posted inside it, has run.
    personSide(3, 0);
    armyOf(4, 3);
    armyOf(6, 3);
    postRemoveArmyRequest(4);
    postRemoveArmyRequest(6);
    ASSERT_EQ(gApplied.size(), 4u);
    EXPECT_EQ(gApplied[0].id, MSG_REMOVE_ARMY);
    EXPECT_EQ(gApplied[0].payload, bytesOf(ArmyMsg{4}));
    EXPECT_EQ(gApplied[1].id, MSG_REMOVE_ARMY_REQUEST);
    EXPECT_EQ(gApplied[1].payload, bytesOf(ArmyMsg{4}));
    EXPECT_EQ(gApplied[3].payload, bytesOf(ArmyMsg{6}));
}

// A handler loop is cut at sixteen messages deep: the seventeenth is refused and changes nothing.
TEST_F(Dispatcher, MessagesNestSixteenDeepAtMost) {
    personSide(2, 0);
    g.Side[2].nGold = 100;
    setMessageAppliedHook([](const MsgIn& in) {
        recordApplied(in);
        if (in.nId == MSG_ADD_GOLD) postAddGold(2, -1);
    });
    postAddGold(2, -1);
    EXPECT_EQ(appliedCount(MSG_ADD_GOLD), 16);
    EXPECT_EQ(g.Side[2].nGold, 84);
    EXPECT_NE(log.xText().find("nests too deep"), std::string::npos);
    setMessageAppliedHook(recordApplied);
    postAddGold(2, -1);
    EXPECT_EQ(g.Side[2].nGold, 83) << "the depth is back to zero afterwards";
}

// A flood of refused messages is counted whole but logged at most twenty lines a second; the
// second's remainder is told in one line once it is over.
TEST_F(Dispatcher, RefusalsAreCountedAndLoggedAtABoundedRate) {
    platform::setVirtualClock(true, 5000);
    resetRefusalLog();
    playAs(1, 3);
    auto refusedLines = [&] {
        int n = 0;
        for (size_t at = log.xText().find(" refused: "); at != std::string::npos;
             at = log.xText().find(" refused: ", at + 1))
            ++n;
        return n;
    };
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(receive(MSG_SYNC_ARMY, 2, bytesOf(SyncArmyMsg{9, g.Army[7]})), MsgVerdict::Reject);
    EXPECT_EQ(refusedLines(), 20);
    EXPECT_EQ(log.xText().find("more game messages refused"), std::string::npos);
    platform::advanceVirtualClock(1000);
    receive(MSG_SYNC_ARMY, 2, bytesOf(SyncArmyMsg{9, g.Army[7]}));
    EXPECT_NE(log.xText().find("980 more game messages refused and not logged"), std::string::npos);
    EXPECT_EQ(refusedLines(), 21);
    EXPECT_EQ(refusedMessageCount(), 1001u);
    // Past the second's twenty, the first refusal of another id or reason is logged all the same.
    for (int i = 0; i < 30; ++i) receive(MSG_SYNC_ARMY, 2, bytesOf(SyncArmyMsg{9, g.Army[7]}));
    EXPECT_EQ(refusedLines(), 40);
    receive(MSG_SYNC_ARMY, 0, std::vector<uint8_t>(3));
    EXPECT_EQ(refusedLines(), 41) << "a message of the wrong size";
    platform::setVirtualClock(false);
}

} // namespace
