// Diplomacy from a forged peer over the loopback transport: the forger (player 1, side 1) may
// propose and change states only for his own side's pairs, and a better state only as both sides
// proposed it.
#include <gtest/gtest.h>

#include "tests/rules/loopback_fixture.h"

namespace {

class DiplomacyAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        for (int s = 0; s < kPlayingSides; ++s)
            for (int t = 0; t < kSides; ++t)
                g.Diplomacy[s].nState[t] = g.Diplomacy[s].nProposal[t] = DIPLO_PEACE;
    }
};

TEST_F(DiplomacyAuthority, AForgerChangesNoDiplomacyButHisOwnSidesAsTheRulesAllow) {
    expectRefused({
        {"a proposal of another side", MSG_DIPLOMACY_PROPOSAL, words({2, 0, DIPLO_WAR}), "does not play"},
        {"another pair's state", MSG_DIPLOMACY_STATE, words({0, 2, DIPLO_ALLIED, 1}),
         "pair the sender is not of"},
        {"the other side's row announced", MSG_DIPLOMACY_STATE, words({0, 1, DIPLO_WAR, 1}),
         "pair the sender is not of"},
        {"an alliance nobody proposed", MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_ALLIED, 1}), "friendlier"},
        {"no such state", MSG_DIPLOMACY_STATE, words({1, 0, 7, 1}), "no state"},
        {"a war declared by another side", MSG_DECLARE_WAR, words({2, 0}), "does not play"},
    });

    // His own war, both rows, and his own proposal.
    forge(MSG_DECLARE_WAR, words({1, 0}));
    forge(MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_WAR, 1}));
    forge(MSG_DIPLOMACY_STATE, words({0, 1, DIPLO_WAR, 0}));
    forge(MSG_DIPLOMACY_PROPOSAL, words({1, 0, DIPLO_ALLIED}));
    ASSERT_TRUE(until([] { return g.Diplomacy[1].nProposal[0] == DIPLO_ALLIED; }));
    EXPECT_EQ(g.Diplomacy[1].nState[0], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_WAR);
    // Once the host's side agrees, the alliance is the forger's to post too.
    g.Diplomacy[0].nProposal[1] = DIPLO_ALLIED;
    forge(MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_ALLIED, 1}));
    ASSERT_TRUE(until([] { return g.Diplomacy[1].nState[0] == DIPLO_ALLIED; }));
}

} // namespace
