/*
 * Checks the turn history: events gather in gHistoryEvent, appendHistoryRecord writes them to
 * HISTORY.DAT together with gold and city owners and then clears them, and the readers turn the
 * file into tables with one row per turn. gTurnSequencer.nTurn sets both the turn a record carries
 * and the number of rows read, the last row coming from the running game. The tests work in a
 * temporary folder on the builder's default game.
 */
#include "world/history_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { testgame::build(); }
    TempGameFolder folder;
};

TEST_F(HistoryTest, EachSideKeepsItsTwoHighestEvents) {
    resetHistoryEvents();
    recordHistoryEvent(5, 1, 10, "first", 1, 2, 3);
    recordHistoryEvent(5, 1, 20, "second", 1, 2, 3);
    recordHistoryEvent(5, 1, 30, "third", 1, 2, 3); // an equal kind never replaces
    EXPECT_EQ(gHistoryEvent[1][0].nType, 10);
    EXPECT_EQ(gHistoryEvent[1][1].nType, 20);
    // The higher kind 9 pushes out "first", while "second" keeps its place. The text is cut to 15
    // characters.
    recordHistoryEvent(9, 1, 40, "a name longer than fifteen", 1, 2, 3);
    EXPECT_EQ(gHistoryEvent[1][0].nKind, 9);
    EXPECT_STREQ(gHistoryEvent[1][0].szText, "a name longer t");
    EXPECT_EQ(gHistoryEvent[1][1].nType, 20);
    recordHistoryEvent(18, kNeutralSide, 0, "", 0, 0, 0); // the neutral side keeps none
}

TEST_F(HistoryTest, RecordHoldsHeaderOwnersAndEvents) {
    // The default game has four cities; this brings the count to twelve for the size below.
    for (int i = g.nCity; i < 12; ++i) testgame::addCity(2 + i, 10, 1, 1);
    g.City[3].nLevel = 0;
    resetHistoryEvents();
    recordHistoryEvent(5, 0, 1, "a", 0, 0, 0);
    recordHistoryEvent(6, 0, 2, "b", 0, 0, 0);
    recordHistoryEvent(13, 1, 0, "", 0, 0, 0);
    ASSERT_TRUE(appendHistoryRecord());
    const std::string file = folder.read("HISTORY.DAT");
    // A header of 72 bytes, one owner byte for each of the 12 cities and three events of 28 bytes:
    // 72 + 12 + 84 = 168.
    ASSERT_EQ(file.size(), 168u);
    HistoryTurnRec head;
    std::memcpy(&head, file.data(), sizeof head);
    EXPECT_EQ(head.nLength, 168);
    EXPECT_EQ(head.nTurn, 1);
    EXPECT_EQ(head.nGold[0], 500u);
    EXPECT_EQ(head.nEvents, 3);
    EXPECT_EQ(static_cast<uint8_t>(file[72 + 3]), 255) << "a razed city";
    EXPECT_EQ(gHistoryEvent[0][0].nKind, 0) << "written events are cleared";
}

// A lost turn must not shift the later rows: records are placed by the turn they carry.
TEST_F(HistoryTest, RowsFollowTheStoredTurnNumbers) {
    for (int turn : {1, 3}) {
        gTurnSequencer.nTurn = static_cast<int16_t>(turn);
        g.Side[0].nGold = turn * 100;
        recordHistoryEvent(4, 0, static_cast<uint16_t>(turn), "q", 0, 0, 0);
        ASSERT_TRUE(appendHistoryRecord());
    }
    // Turn 4 is still running and has no record, so its row shows the side's present gold.
    gTurnSequencer.nTurn = 4;
    g.Side[0].nGold = 444;
    const auto gold = readGoldHistory();
    ASSERT_EQ(gold.size(), 4u);
    EXPECT_EQ(gold[0][0], 100);
    EXPECT_EQ(gold[1][0], 0) << "turn 2 was never written";
    EXPECT_EQ(gold[2][0], 300);
    EXPECT_EQ(gold[3][0], 444);
    const auto owners = readCityOwnerHistory();
    ASSERT_EQ(owners.size(), 4u * g.nCity);
    EXPECT_EQ(owners[1 * g.nCity], 8) << "a missing turn has no owners";
    EXPECT_EQ(owners[2 * g.nCity], g.City[0].nOwner);

    const std::vector<uint8_t> blocks = loadHistoryEvents();
    uint16_t size, n, turnIndex;
    std::memcpy(&size, blocks.data(), 2);
    // A block starts with its size, its event count and its turn index, two bytes each. The size
    // covers the whole block, so the next one begins at that offset.
    std::memcpy(&turnIndex, blocks.data() + size + 4, 2);
    // The index counts from 0, and turn 2 has no block at all.
    EXPECT_EQ(turnIndex, 2) << "the second block is turn 3";
    std::memcpy(&n, blocks.data() + size + 2, 2);
    EXPECT_EQ(n, 1);
}

// Each round adds its own record; the tail of an append a crash cut short is dropped, whether this
// run wrote the file or a save game put it back.
TEST_F(HistoryTest, ARoundAppendsItsRecordAndACutAppendIsDropped) {
    auto appendTurn = [](int turn) {
        gTurnSequencer.nTurn = static_cast<int16_t>(turn);
        ASSERT_TRUE(appendHistoryRecord());
    };
    appendTurn(1);
    appendTurn(2);
    const std::string whole = folder.read("HISTORY.DAT");
    // Both turns have the same cities and no events, so their records are equally long.
    const std::size_t record = whole.size() / 2;
    const std::string cut = whole.substr(0, record / 2);

    folder.write("HISTORY.DAT", whole + cut);
    std::vector<uint8_t> saved = readHistoryFileBytes();
    EXPECT_EQ(saved.size(), whole.size()) << "a save takes whole records only";
    // The new record has to replace the cut tail; written after it, it would be out of step with
    // the record lengths.
    appendTurn(3);
    std::string three = folder.read("HISTORY.DAT");
    ASSERT_EQ(three.size(), 3 * record);
    EXPECT_EQ(three.substr(0, whole.size()), whole);

    // Puts the cut tail into the saved bytes, so the restore has to cope with it as well.
    saved.insert(saved.end(), cut.begin(), cut.end());
    ASSERT_TRUE(restoreHistoryFile(saved.data(), static_cast<uint32_t>(saved.size()), gHistoryEvent));
    appendTurn(3);
    EXPECT_EQ(folder.read("HISTORY.DAT"), three);
    gTurnSequencer.nTurn = 4;
    // Three stored turns and the running fourth.
    EXPECT_EQ(readScoreHistory().size(), 4u);
}

TEST_F(HistoryTest, DamagedRecordsEndTheScanInsteadOfLooping) {
    std::string bad(100, '\0');
    const uint16_t length = 3; // shorter than its header
    std::memcpy(bad.data(), &length, 2);
    folder.write("HISTORY.DAT", bad);
    gTurnSequencer.nTurn = 3;
    // The number of rows follows the running turn, even when no record can be read.
    EXPECT_EQ(readScoreHistory().size(), 3u);
    EXPECT_EQ(readCityCountHistory()[0][0], 0);
    // Six bytes are a block's three leading fields with no events behind them.
    EXPECT_EQ(loadHistoryEvents().size(), 6u) << "only the running turn's block";
}

} // namespace
