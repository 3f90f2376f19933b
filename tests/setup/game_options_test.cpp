/*
 * Checks the game's options block: presets are applied and recognised again by their values, the
 * block is read from and written to DATA/OPTIONS.DAT, and messages change it in a network game.
 * All of this works on the global g.Options, while gNet decides whether solo or network rules
 * apply. The fixture gives each test a reset game state and a solo session, and a test that needs
 * a network game alters gNet itself and leaves the clean-up to the tear-down.
 */
#include "setup/game_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net_session.h"
#include "tests/support/temp_folder.h"
#include "world/game_state.h"
#include "world/options_records.h"

namespace {

class GameOptions : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        gNet = xcNet();
        gNet.xUseSolo();
    }
    void TearDown() override { gNet = xcNet(); }
    // Takes the record byte for byte, unused fields included, so a comparison with the file covers
    // the whole block.
    static std::string bytesOf(const OptionsRec& o) {
        return std::string(reinterpret_cast<const char*>(&o), sizeof o);
    }
    TempGameFolder folder;
};

TEST_F(GameOptions, EachPresetIsFoundAgainAndOneChangedBitLosesIt) {
    for (int16_t p = 0; p < kOptionsPresets; ++p) {
        SCOPED_TRACE(p);
        g.Options = OptionsRec{};
        g.Options.byView = 0x08; // a bit no preset sets stays
        g.Options.byUnused1 = 0x5A;
        applyOptionsPreset(p);
        EXPECT_EQ(g.Options.nPreset, p);
        EXPECT_EQ(findOptionsPreset(), static_cast<uint16_t>(p));
        EXPECT_EQ(g.Options.byView & 0x08, 0x08);
        EXPECT_EQ(g.Options.byUnused1, 0x5A);
        EXPECT_EQ(g.Options.nBuyBudget[7], 500);
        EXPECT_EQ(optCombatDie(g.Options), 20u);
    }
    applyOptionsPreset(4);
    EXPECT_EQ(g.Options.nSideA[3], 2);
    EXPECT_EQ(g.Options.bSideB[0], 1);
    EXPECT_EQ(optStartMode(g.Options), 2u);
    EXPECT_EQ(optCapitalMode(g.Options), 3u);
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and could not share one list.
    for (auto change :
         {+[](OptionsRec& o) { o.byRules ^= 0x40; }, +[](OptionsRec& o) { o.nBuyBudget[5] = 499; },
          +[](OptionsRec& o) { o.nSideA[0] = 9; }}) {
        // The preset is applied afresh for each change, so every pass shows that its one altered
        // value is enough to lose it.
        applyOptionsPreset(4);
        change(g.Options);
        EXPECT_EQ(findOptionsPreset(), kNoOptionsPreset);
    }
    // Bits outside the presets do not matter to the search.
    applyOptionsPreset(2);
    g.Options.byRules2 |= 0x04;
    optTurnTimer.set(g.Options, 5);
    EXPECT_EQ(findOptionsPreset(), 2);
}

TEST_F(GameOptions, AShortOrMissingFileGivesPresetZeroAndAWholeOneIsTaken) {
    // A preset other than 0 is set first, so finding 0 afterwards shows that the load replaced it.
    applyOptionsPreset(3);
    loadOptionsFile();
    EXPECT_EQ(findOptionsPreset(), 0) << "no file";

    applyOptionsPreset(3);
    const std::string whole = bytesOf(g.Options);
    folder.write("DATA/OPTIONS.DAT", whole.substr(0, 41));
    // The cut file holds preset 3 and the memory preset 2, so the result 0 can come neither from
    // the file nor from what was there before.
    applyOptionsPreset(2);
    loadOptionsFile();
    EXPECT_EQ(findOptionsPreset(), 0) << "41 bytes";

    folder.write("DATA/OPTIONS.DAT", whole);
    loadOptionsFile();
    EXPECT_EQ(bytesOf(g.Options), whole);

    applyOptionsPreset(1);
    optTurnTimer.set(g.Options, 7);
    ASSERT_TRUE(saveOptionsFile());
    EXPECT_EQ(folder.read("DATA/OPTIONS.DAT"), bytesOf(g.Options));
    EXPECT_FALSE(std::filesystem::exists(folder.host("DATA/OPTIONS.NET")));
}

TEST_F(GameOptions, ANetworkGameClearsEmailRandomOrderAndHotSeatWhateverItReads) {
    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 1; // a guest reads nothing and keeps no e-mail play
    OptionsRec all{};
    // Every bit is set, so any bit found clear later was cleared by the code under test.
    std::memset(&all, 0xFF, sizeof all);
    g.Options = all;
    loadOptionsFile();
    EXPECT_EQ(optPlayByEmail(g.Options), 0u);

    msgGameOptions(all);
    EXPECT_EQ(optRandomTurnOrder(g.Options), 0u);
    EXPECT_EQ(optHotSeatView(g.Options), 0u);
    EXPECT_EQ(optTurnTimer(g.Options), 31u) << "the rest of the block is the host's";

    g.Options = all;
    msgOptionsPreset(0);
    EXPECT_EQ(optStackPopups(g.Options), 3u);
    EXPECT_EQ(optHotSeatView(g.Options), 0u) << "preset 0 sets it, but not in a network game";

    msgTurnTimer(40);
    EXPECT_EQ(optTurnTimer(g.Options), 31u) << "the timer is clamped to its bits";
    // With all bits set at the start this expects 5 in the low three bits: bits 0 and 2 survive
    // the new timer, and bit 1 stays cleared.
    EXPECT_EQ(g.Options.byTurn & 0x07, all.byTurn & 0x05);
}

} // namespace
