/*
 * Checks the hash and the text dump of the game state. The hash must change with state that the
 * machines of a game share and stay the same when a machine's own view, clocks or pending notices
 * change. The dump must lead to the first field that differs, and the member table must tile the
 * whole game record without gaps.
 */
#include "rules/state_hash.h"

#include <functional>

#include "rules/quest_progress.h"
#include "tests/rules/message_fixture.h"
#include "world/map_records.h"

namespace {

class StateHash : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // Cells from this index on lie beyond the map: a change to cell 9 can count below, one to
        // cell 100 cannot.
        gMapHeader.nCells = 64;
    }
};

TEST_F(StateHash, TheMembersCoverTheWholeBlockInOrder) {
    size_t at = 0;
    for (const StateMember& m : gameStateMembers()) {
        SCOPED_TRACE(m.szName);
        // Each member must start where the one before it ended, so a gap, an overlap or a swapped
        // pair fails under the member's own name.
        EXPECT_EQ(m.nOffset, at);
        at += m.nElementSize * m.nCount;
    }
    EXPECT_EQ(at, sizeof(GameRec));
}

TEST_F(StateHash, WhatEveryMachineSharesCountsAndWhatEachKeepsDoesNot) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool counts;
    };
    const Change changes[] = {
        {"a side's gold", [] { g.Side[1].nGold += 1; }, true},
        {"a city's owner", [] { g.City[3].nOwner = 2; }, true},
        {"a cell's terrain", [] { cellTerrain.set(gMapCell[9], 3); }, true},
        {"the turn", [] { gTurnSequencer.nTurn += 1; }, true},
        {"the dice, which the host alone moves for some rolls", [] { xSetRandomSeed(99); }, false},
        {"this machine's current side", [] { g.nCurSide = 3; }, false},
        {"this machine's view side and modes", [] { g.nViewSide = 2, g.nViewMode = 1, g.nWatchMode = 4; },
         false},
        {"this machine's fog and explored view", [] { gMapCell[9].wFeature |= 0x3800; }, false},
        {"the sequencer's side of this machine",
         [] { gTurnSequencer.nSide = 4, gTurnSequencer.bWaiting = 1; }, false},
        {"the clock of the time limit", [] { gTurnSequencer.dwLastCheck = 12345; }, false},
        {"a cell beyond the map", [] { cellTerrain.set(gMapCell[100], 3); }, false},
        {"a quest's failure", [] { g.nQuestStatus[1] = QUEST_STATUS_FAILED; }, true},
        // Counted where the side's turn starts: a watched person's side on his own machine alone.
        {"a medal notice this machine has yet to show",
         [] { g.bAdvanceNotice[1] = 1, g.nAdvancedArmy[1] = 5; }, false},
        {"the idle heroes' count and reminder",
         [] { g.nQuestIdle[1] = 9, g.nQuestStatus[2] = QUEST_STATUS_IDLE; }, false},
        // Each machine finds the end of the game itself, and shows its window once.
        {"this machine's game-over window due", [] { g.bVictory = 1; }, false},
        // Cleared where the side's player closes the panel.
        {"the notice that a side's diplomacy changed", [] { g.Diplomacy[2].bChanged = 1; }, false},
        {"a pair's diplomacy", [] { g.Diplomacy[2].nState[3] = 2; }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Run again for each change, so that it is measured from the fixture's starting state and
        // not on top of the earlier ones.
        SetUp();
        const uint64_t before = gameStateHash();
        c.apply();
        EXPECT_EQ(gameStateHash() != before, c.counts);
    }
}

TEST_F(StateHash, TwoDumpsDifferFirstAtTheChangedField) {
    const std::vector<std::string> a = gameStateDump();
    g.Side[1].nGold = 500;
    const std::vector<std::string> b = gameStateDump();
    ASSERT_EQ(a.size(), b.size());
    size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    // Identical dumps would leave i at the end, and b[i] below would read past it.
    ASSERT_LT(i, a.size());
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    EXPECT_EQ(b[i].rfind("Side[1]@224 ", 0), 0u) << b[i] << " (nGold is at 224)";
}

} // namespace
