// Proposals, states and the diplomacy turn, on one machine: every post is applied at once.
#include "rules/diplomacy.h"

#include "dialogs/event_log.h"
#include "rules/earned_messages.h"
#include "rules/message_senders.h"
#include "tests/rules/message_fixture.h"
#include "world/history_file.h"

namespace {

class Diplomacy : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        resetHistoryEvents();
        ASSERT_TRUE(gEventLogPanel.setRect(0, 0, 192, 300));
        for (int16_t s = 0; s < 4; ++s) computerSide(s);
        for (int s = 0; s < kPlayingSides; ++s)
            for (int t = 0; t < kPlayingSides; ++t) setPair(s, t, DIPLO_PEACE);
    }
    void TearDown() override {
        // The panel is global, so leftover entries would count in the next test's nCount.
        gEventLogPanel.clear();
        MessageTest::TearDown();
    }
    // A proposal equal to the state proposes nothing, so both are set together to leave the pair
    // at rest. This writes the tables directly and posts no message.
    static void setPair(int a, int b, uint8_t state) {
        g.Diplomacy[a].nState[b] = g.Diplomacy[b].nState[a] = state;
        g.Diplomacy[a].nProposal[b] = g.Diplomacy[b].nProposal[a] = state;
    }
    static uint8_t state(int a, int b) { return g.Diplomacy[a].nState[b]; }
    static uint8_t proposal(int a, int b) { return g.Diplomacy[a].nProposal[b]; }
    // Counts over the histories of all sides, so an event filed under two of them would show as 2.
    static int historyEvents(int16_t kind) {
        int n = 0;
        for (const auto& side : gHistoryEvent)
            for (const HistoryEventRec& e : side) n += e.nKind == kind;
        return n;
    }
};

TEST_F(Diplomacy, AWorseProposalTakesEffectAtTheProposersNextTurnStartBothWaysAnnouncedOnce) {
    postDiplomacyProposal(0, 1, DIPLO_WAR);
    EXPECT_EQ(state(0, 1), DIPLO_PEACE) << "a proposal changes no state";
    EXPECT_EQ(g.Diplomacy[1].bChanged, 1);
    diplomacyTurnStart(1);
    EXPECT_EQ(state(0, 1), DIPLO_PEACE) << "the other side's turn start does not carry it out";
    // This has to come before the turn start: a worse state is accepted only if the side's
    // proposal already stood when its turn began.
    noteTurnStart(0); // every machine notes the proposals standing as side 0's turn begins
    diplomacyTurnStart(0);
    EXPECT_EQ(state(0, 1), DIPLO_WAR);
    EXPECT_EQ(state(1, 0), DIPLO_WAR);
    // Were side 1's proposal left at peace, it would stand as an offer to better the new war.
    EXPECT_EQ(proposal(1, 0), DIPLO_WAR) << "the friendlier proposal is raised to the new state";
    ASSERT_EQ(gEventLogPanel.nCount, 1);
    EXPECT_EQ(gEventLogPanel.entry(0)->nType, 12);
    EXPECT_EQ(gEventLogPanel.entry(0)->nSide, 0);
    EXPECT_EQ(gEventLogPanel.entry(0)->nValue, 1);
    EXPECT_EQ(historyEvents(12), 1);
}

TEST_F(Diplomacy, ABetterStateNeedsBothSidesAndTakesTheLessFriendlyProposal) {
    struct Case {
        uint8_t mine, theirs, after;
    };
    const Case cases[] = {
        {DIPLO_PEACE, DIPLO_WAR, DIPLO_WAR},      // the other side proposes nothing
        {DIPLO_PEACE, DIPLO_ALLIED, DIPLO_PEACE}, // the less friendly of the two
        {DIPLO_ALLIED, DIPLO_PEACE, DIPLO_PEACE},
        {DIPLO_ALLIED, DIPLO_ALLIED, DIPLO_ALLIED}, // from war to allied in one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mine) << " and " << int(c.theirs));
        // Undoes the last case's result, proposals included, so each case starts from war.
        setPair(0, 2, DIPLO_WAR);
        postDiplomacyProposal(0, 2, c.mine);
        postDiplomacyProposal(2, 0, c.theirs);
        // No noteTurnStart is needed here: a better state rests on the two standing proposals, not
        // on what stood when the turn began.
        diplomacyTurnStart(0);
        EXPECT_EQ(state(0, 2), c.after);
        EXPECT_EQ(state(2, 0), c.after);
    }
}

TEST_F(Diplomacy, ASideOutOfPlayIsNeverChangedAtATurnStart) {
    // The two halves use different flags. Side 3 is not alive and would otherwise get the proposed
    // war; side 2 is not in the game and would otherwise get the peace both propose. Either flag
    // alone stops the change.
    g.Side[3].bAlive = 0;
    g.Diplomacy[0].nProposal[3] = DIPLO_WAR;
    setPair(0, 2, DIPLO_WAR);
    // Must follow setPair, which puts the proposals at war as well.
    g.Diplomacy[0].nProposal[2] = g.Diplomacy[2].nProposal[0] = DIPLO_PEACE;
    g.Side[2].bInGame = 0;
    diplomacyTurnStart(0);
    EXPECT_EQ(state(0, 3), DIPLO_PEACE);
    EXPECT_EQ(state(0, 2), DIPLO_WAR);
    EXPECT_EQ(gEventLogPanel.nCount, 0);
}

TEST_F(Diplomacy, WarIsDeclaredInThreeMessagesAndLeavesBothProposalsAtWar) {
    setPair(0, 1, DIPLO_ALLIED);
    gApplied.clear();
    declareWar(0, 1);
    ASSERT_EQ(gApplied.size(), 3u);
    // The declaration goes first because it is what allows the worse states that follow, one for
    // each row of the pair.
    EXPECT_EQ(gApplied[0].id, MSG_DECLARE_WAR);
    EXPECT_EQ(appliedCount(MSG_DIPLOMACY_STATE), 2);
    EXPECT_EQ(state(0, 1), DIPLO_WAR);
    EXPECT_EQ(state(1, 0), DIPLO_WAR);
    EXPECT_EQ(proposal(0, 1), DIPLO_WAR);
    EXPECT_EQ(proposal(1, 0), DIPLO_WAR);
    ASSERT_EQ(gEventLogPanel.nCount, 2) << "the declaration and the new state, once";
    EXPECT_EQ(gEventLogPanel.entry(0)->nType, 18);
    EXPECT_EQ(gEventLogPanel.entry(1)->nType, 12);
    // Both proposals already equal the state, so the turn start has nothing to post.
    diplomacyTurnStart(0);
    EXPECT_EQ(gApplied.size(), 3u) << "nothing is left to take effect";
}

TEST_F(Diplomacy, WithdrawingAProposalLeavesTheOtherSideNothingToAgreeTo) {
    setPair(0, 1, DIPLO_WAR);
    postDiplomacyProposal(0, 1, DIPLO_PEACE);
    postDiplomacyProposal(0, 1, DIPLO_WAR); // back to the state
    postDiplomacyProposal(1, 0, DIPLO_PEACE);
    diplomacyTurnStart(1);
    // Had side 0's peace proposal stayed, both sides would have proposed peace and this turn start
    // would have made it.
    EXPECT_EQ(state(0, 1), DIPLO_WAR);
}

TEST_F(Diplomacy, RowsAreSortedByHatredKeepingSideOrderWithTheLevelsColours) {
    // SetUp makes four sides; the fifth gives side 0 four others, hence four rows.
    computerSide(4);
    const uint16_t hatred[] = {0, 20, 4, 20, 95}; // side 0's hatred of each side
    for (int t = 0; t < 5; ++t) g.Diplomacy[0].nHatred[t] = hatred[t];
    g.Diplomacy[2].nHatred[0] = 59;
    const DiplomacyRowsRec rows = buildDiplomacyRows(0, 0);
    ASSERT_EQ(rows.nCount, 4);
    // Hatred rises down the rows: 4, 20, 20, 95. Sides 1 and 3 tie at 20 and keep their order. The
    // colour is 76 less the level, so level 4 gives 72.
    const uint16_t side[] = {2, 1, 3, 4}, level[] = {0, 4, 4, 8}, colour[] = {76, 72, 72, 68};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.Row[i].nSide, side[i]);
        EXPECT_EQ(rows.Row[i].nLevel, level[i]);
        EXPECT_EQ(rows.Row[i].nColour, colour[i]);
    }
    EXPECT_EQ(buildDiplomacyRows(0, 1).Row[3].nHatred, 59) << "direction 1: how much each hates the side";
    // Several values sit on either side of a step, such as 4 and 5 or 89 and 90, where a
    // comparison off by one would show.
    const uint16_t bounds[][2] = {{4, 0},  {5, 1},  {9, 1},  {10, 2}, {19, 3},
                                  {29, 4}, {39, 5}, {59, 6}, {89, 7}, {90, 8}};
    for (const auto& b : bounds) EXPECT_EQ(hatredLevel(b[0]), b[1]) << b[0];
}

} // namespace
