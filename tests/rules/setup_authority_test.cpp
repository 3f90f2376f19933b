// The set-up messages from a forged peer over the loopback transport: the host of three players
// stamps each message with the sender's connection, so a guest that writes the host's slot into its
// headers still speaks only for himself. Host-only messages and changes to another player's side are
// refused; his own Ready and load answer count for him, not for the host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "rules/dispatcher.h"
#include "rules/state_hash.h"
#include "setup/game_setup.h"
#include "setup/load_browser.h"
#include "tests/rules/loopback_fixture.h"
#include "world/army_records.h"
#include "world/current_scenario.h"
#include "world/game_messages.h"
#include "world/game_state.h"

namespace {

class SetupAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        clearSetupReady();
        LoopbackGame::SetUp();
    }
    void TearDown() override {
        LoopbackGame::TearDown();
        clearSetupReady();
        gLoadQueryPending = 0;
        std::memset(gLoadAnswers, 0, sizeof gLoadAnswers);
    }
};

TEST_F(SetupAuthority, AForgedHostSlotIsRefusedForHostMessagesAndOtherPlayersSides) {
    struct Case {
        const char* what;
        int16_t id;
        std::vector<uint8_t> payload;
    };
    std::vector<uint8_t> name = words({0});
    name.resize(22, 0);
    std::memcpy(name.data() + 2, "Usurper", 7);
    const std::vector<Case> cases = {
        {"the chosen scenario", MSG_SCENARIO_CHOSEN, sized(words({0}), 18)},
        {"the host's side to a computer", MSG_SIDE_CONTROLLER, words({0, 2})},
        {"another guest's side to off", MSG_SIDE_CONTROLLER, words({2, kControllerOff})},
        {"a bonus for another guest's side", MSG_SIDE_BONUS, words({2, 1})},
        {"the host's side renamed", MSG_SIDE_NAME, name},
        {"the ready check", MSG_SETUP_READY_CHECK, {}},
        {"the set-up cancelled", MSG_SETUP_CANCEL, {}},
        {"shields for another guest's side", MSG_SIDE_SHIELDS, sized(words({2}), 30)},
        {"the whole options block", MSG_GAME_OPTIONS, std::vector<uint8_t>(42, 0xFF)},
        {"an options preset", MSG_OPTIONS_PRESET, words({4})},
        {"the turn timer", MSG_TURN_TIMER, words({9})},
        {"a time limit", MSG_TIME_LIMIT, words({1, 5})},
        {"the victory condition", MSG_VICTORY_CONDITION, words({2})},
        {"a profile for the host's side", MSG_SIDE_SETUP, sized(words({0}), 232)},
        {"a load query", MSG_LOAD_QUERY, {'G', 'A', 'M', 'E', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcDebugCapture log;
        const uint64_t before = gameStateHash();
        const OptionsRec options = g.Options;
        forge(c.id, c.payload);
        ASSERT_TRUE(until([&] { return log.xText().find("refused") != std::string::npos; })) << log.xText();
        EXPECT_NE(log.xText().find("from player 1 refused"), std::string::npos)
            << "the sender is the connection's: " << log.xText();
        EXPECT_EQ(gameStateHash(), before);
        EXPECT_EQ(std::memcmp(&options, &g.Options, sizeof options), 0);
        EXPECT_STREQ(gScenario, "KALDMERE");
        EXPECT_STREQ(g.Side[0].szName, "Side 0");
        EXPECT_EQ(g.Side[2].nController, kControllerPerson);
        EXPECT_EQ(gLoadQueryPending, 0u);
    }
}

TEST_F(SetupAuthority, AForgerSpeaksOnlyForHimselfWhatHeMaySay) {
    // His own side's name is his to change.
    std::vector<uint8_t> name = words({1});
    name.resize(22, 0);
    std::memcpy(name.data() + 2, "Rebels", 6);
    forge(MSG_SIDE_NAME, name);
    ASSERT_TRUE(until([] { return std::strcmp(g.Side[1].szName, "Rebels") == 0; }));

    // His Ready marks him ready, not the host, and its seed is not the game's.
    const uint32_t seed = xGetRandomSeed();
    forge(MSG_SETUP_READY, {1, 2, 3, 4});
    ASSERT_TRUE(until([] { return gPlayerReady[1] != 0; }));
    EXPECT_EQ(gPlayerReady[0], 0u);
    EXPECT_EQ(gPlayerReady[2], 0u);
    EXPECT_EQ(xGetRandomSeed(), seed);

    // While the host asks about a network save, his yes counts for his own slot only.
    gLoadQueryPending = 1;
    forge(MSG_LOAD_ANSWER, words({1}));
    ASSERT_TRUE(until([] { return gLoadAnswers[1] != 0; }));
    EXPECT_EQ(gLoadAnswers[0], 0u);
    EXPECT_EQ(gLoadQueryPending, 1u) << "the others have not answered";
}

TEST_F(SetupAuthority, AFightOrderIsTakenOnlyForTheSendersOwnSideAndWithinItsPositions) {
    const auto order = [](uint16_t side, uint16_t first) {
        std::vector<uint8_t> b = words({side});
        for (uint16_t slot = 0; slot < 15; ++slot) {
            const auto v = static_cast<uint16_t>(slot == 0 ? first : 14 - slot);
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        }
        return b;
    };
    for (uint16_t side : {0, 2, 3}) { // the host's, another guest's, the computer's
        SCOPED_TRACE(side);
        xcDebugCapture log;
        const uint64_t before = gameStateHash();
        forge(MSG_ARMY_TYPE_ORDER, order(side, 7));
        ASSERT_TRUE(until([&] { return log.xText().find("refused") != std::string::npos; })) << log.xText();
        EXPECT_EQ(gameStateHash(), before);
    }
    // His own side: a position past the last is dropped, a sound order taken.
    forge(MSG_ARMY_TYPE_ORDER, order(1, 15));
    forge(MSG_ARMY_TYPE_ORDER, order(1, 9));
    ASSERT_TRUE(until([] { return g.Side[1].nArmyOrder[0] != 0; }));
    EXPECT_EQ(g.Side[1].nArmyOrder[0], 9);
    EXPECT_EQ(g.Side[1].nArmyOrder[1], 13);
    forge(MSG_ARMY_TYPE_ORDER, order(1, 0xFFFF));
    forge(MSG_ARMY_TYPE_ORDER, order(1, 4));
    ASSERT_TRUE(until([] { return g.Side[1].nArmyOrder[0] != 9; }));
    EXPECT_EQ(g.Side[1].nArmyOrder[0], 4) << "the order with 0xFFFF never landed";
}

} // namespace

namespace {

TEST_F(SetupAuthority, ARegroupingIsTakenOnlyForTheSendersOwnArmies) {
    // Two armies of each of sides 0 (the host's) and 1 (the forger's), all on one cell.
    auto place = [](int16_t army, uint16_t side) {
        ArmyRec& a = g.Army[army];
        a = ArmyRec{};
        armySide.set(a, side);
        armyInUse.set(a, 1);
        a.nX = 4;
        a.nY = 4;
    };
    g.nArmy = 5;
    for (int16_t a = 1; a <= 4; ++a) place(a, a <= 2 ? 0 : 1);
    const auto regroup = [](int16_t first, uint8_t group, int16_t count) {
        std::vector<uint8_t> b(60, 0);
        for (size_t i = 0; i < 2; ++i) {
            const auto army = static_cast<uint16_t>(first + static_cast<int16_t>(i));
            std::memcpy(b.data() + 2 * i, &army, 2);
            b[16 + 2 * i] = group;
            b[32 + i] = 1;
        }
        std::memcpy(b.data() + 58, &count, 2);
        return b;
    };
    for (const auto& [first, count] : {std::pair<int16_t, int16_t>{1, 2}, {3, 9}}) {
        SCOPED_TRACE(first);
        xcDebugCapture log;
        forge(MSG_REGROUP_STACK, regroup(first, 7, count)); // the host's armies; a count past the record
        ASSERT_TRUE(until([&] { return log.xText().find("refused") != std::string::npos; })) << log.xText();
        EXPECT_EQ(g.Army[first].nGroup, 0);
    }
    forge(MSG_REGROUP_STACK, regroup(3, 7, 2));
    ASSERT_TRUE(until([] { return g.Army[3].nGroup == 7; }));
    EXPECT_EQ(g.Army[4].nGroup, 7);
    EXPECT_EQ(g.Army[1].nGroup, 0);
}

} // namespace
