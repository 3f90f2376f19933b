// Gold gifts: the escrow between sides, who may give from whom, and the payment at the receiver's
// turn start.
#include "dialogs/gold_gifts.h"

#include "tests/rules/message_fixture.h"

namespace {

// Checks gold promised by one side to another. The amount waits in g.nGoldGift[giver][receiver]:
// msgGoldGift sets it against the giver's gold, and payPendingGifts or an add-gold message brings
// it to the receiver. Tests of the arithmetic call these functions directly, while tests of who
// may give or claim go through receive, where a refused message leaves gold and escrow as they
// were. SetUp gives them persons on sides 0 and 1 and a computer on side 2.
class GoldGift : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        personSide(0, 0);
        personSide(1, 1);
        computerSide(2);
        g.Side[0].nGold = 1000;
        g.Side[1].nGold = 0;
    }
    static std::vector<uint8_t> gift(uint16_t from, uint16_t to, int16_t amount) {
        return bytesOf(GoldGiftMsg{from, to, amount});
    }
};

// The amount is the new total in escrow, not an addition: raising 100 to 150 costs 50, and
// lowering 100 to 40 returns 60. With 50 gold and 100 held, a wish for 500 ends at 150.
TEST_F(GoldGift, TheGiverPaysTheChangeToWhatItHeldAndNeverMoreThanItHas) {
    struct Case {
        const char* what;
        uint16_t held;
        int32_t gold;
        int16_t amount;
        uint16_t heldAfter;
        int32_t goldAfter;
    } const cases[] = {
        {"raised from 100 to 150", 100, 1000, 150, 150, 950},
        {"lowered from 100 to 40", 100, 1000, 40, 40, 1060},
        {"cleared without paying back", 100, 1000, -1, 0, 1000},
        {"more than gold and escrow", 100, 50, 500, 150, 0},
        {"a giver in debt keeps only what it held", 100, -30, 500, 100, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.nGoldGift[0][1] = c.held;
        g.Side[0].nGold = c.gold;
        msgGoldGift(0, 1, c.amount);
        EXPECT_EQ(g.nGoldGift[0][1], c.heldAfter);
        EXPECT_EQ(g.Side[0].nGold, c.goldAfter);
    }
    msgGoldGift(0, 0, 100);
    msgGoldGift(0, 9, 100);
    EXPECT_EQ(g.nGoldGift[0][0], 0) << "no gift to oneself or to no side";
}

TEST_F(GoldGift, OnlyTheGiversPlayerGivesAndTheReceiversMayClear) {
    playAs(0, 2);
    struct Case {
        const char* what;
        int16_t sender;
        uint16_t from, to;
        int16_t amount;
        bool applied;
    } const cases[] = {
        {"the giver's own player", 0, 0, 1, 200, true},
        {"another player making side 0 pay", 1, 0, 1, 200, false},
        {"the receiver clears what it was paid", 1, 0, 1, -1, true},
        {"a third side's escrow cleared by a stranger", 1, 0, 2, -1, false},
        {"the host gives for the computer", 0, 2, 1, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.Side[c.from].nGold = 1000;
        // Starting each case from 50 lets a refusal be recognised by the same 50, whatever an
        // earlier case applied.
        g.nGoldGift[c.from][c.to] = 50;
        gApplied.clear();
        receive(MSG_GOLD_GIFT, c.sender, gift(c.from, c.to, c.amount));
        EXPECT_EQ(appliedCount(MSG_GOLD_GIFT), c.applied ? 1 : 0);
        if (!c.applied) {
            EXPECT_EQ(g.nGoldGift[c.from][c.to], 50u);
        }
    }
}

TEST_F(GoldGift, APersonStopsAtEachGiftAndTheComputerTakesThemAll) {
    // Side 3 becomes a second computer giver, so two gifts wait for side 0.
    g.Side[3] = g.Side[2];
    g.nGoldGift[2][0] = 70;
    g.nGoldGift[3][0] = 30;
    g.nGoldGift[0][2] = 5;
    g.Side[0].nGold = 0;
    // For a person each call pays one gift and returns true for its notice; false means that none
    // was left. The 70 and the 30 therefore need two calls.
    EXPECT_TRUE(payPendingGifts(0));
    EXPECT_EQ(g.Side[0].nGold, 70) << "paid before the notice";
    EXPECT_EQ(g.nGoldGift[2][0], 0u) << "the escrow is empty when the notice shows it";
    EXPECT_EQ(lastGiftNotice().nGiver, 2);
    EXPECT_TRUE(payPendingGifts(0)) << "the notice's close asks again";
    EXPECT_EQ(lastGiftNotice().nAmount, 30);
    EXPECT_FALSE(payPendingGifts(0));
    EXPECT_EQ(g.Side[0].nGold, 100);

    g.nGoldGift[1][2] = 40;
    g.Side[2].nGold = 0;
    // The 5 from side 0 and the 40 from side 1 arrive together, and false says there is no notice
    // to wait for.
    EXPECT_FALSE(payPendingGifts(2)) << "a computer side takes every gift in one call";
    EXPECT_EQ(g.Side[2].nGold, 45);
    EXPECT_EQ(g.nGoldGift[0][2] + g.nGoldGift[1][2], 0);

    g.Side[1].bInGame = 0;
    g.nGoldGift[1][0] = 80;
    EXPECT_FALSE(payPendingGifts(0)) << "a giver out of the game pays nothing";
}

// The message names only the receiver and an amount, so a claim counts only if a gift of exactly
// that amount is held and still unpaid.
TEST_F(GoldGift, AHeldGiftIsPaidOnceUntilItsEscrowChanges) {
    g.nGoldGift[2][0] = 70;
    g.Side[0].nGold = 0;
    const auto addGold = [](int16_t amount) { return bytesOf(AddGoldMsg{0, amount}); };
    receive(MSG_ADD_GOLD, 0, addGold(70));
    receive(MSG_ADD_GOLD, 0, addGold(70));
    EXPECT_EQ(g.Side[0].nGold, 70) << "the second claim of the same gift is refused";
    receive(MSG_ADD_GOLD, 0, addGold(50));
    EXPECT_EQ(g.Side[0].nGold, 70) << "no gift of that amount is held";
    msgGoldGift(2, 0, 70); // the giver sets it again: held once more
    receive(MSG_ADD_GOLD, 0, addGold(70));
    EXPECT_EQ(g.Side[0].nGold, 140);
}

TEST_F(GoldGift, TheLimitIsGoldAndEscrowUpToTwentyThousand) {
    g.Side[0].nGold = 32000;
    EXPECT_EQ(goldGiftLimit(0, 100), kGoldGiftCap);
    g.Side[0].nGold = 300;
    EXPECT_EQ(goldGiftLimit(0, 100), 400);
    // Debt of 50 outweighs the 20 in escrow, and the limit stops at 0 instead of going negative.
    g.Side[0].nGold = -50;
    EXPECT_EQ(goldGiftLimit(0, 20), 0);
}

} // namespace
