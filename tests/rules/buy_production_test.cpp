// Buying an army type into a city's production: the price, what the window offers, the purchase.

#include <gtest/gtest.h>

#include <cstring>

#include "rules/buy_production.h"
#include "rules/message_senders.h"
#include "tests/rules/economy_fixture.h"
#include "world/hero_records.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

TEST(BuyPrice, DiscountsNeverMakeANegativePrice) {
    struct Case {
        int32_t cost;
        int16_t discount;
        int32_t price;
    } const cases[] = {{25, 0, 25},  {25, 3, 18},  {25, 10, 0}, {25, 11, 0},
                       {25, 200, 0}, {25, -4, 25}, {0, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(buyPrice(c.cost, c.discount), c.price) << c.cost << " " << c.discount;
}

class BuyProduction : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        city = placeCity(5, 5, 0);
        CityRec& c = g.City[city];
        c.nSlots = 2;
        std::strcpy(c.szProd[0], "SPEAR");
        std::strcpy(c.szProd[1], "DRAKE");
        c.bProdFlag[0] = c.bProdFlag[1] = 1;
        c.nSlotType[0] = 0;
        c.nSlotType[1] = 12;
    }
    // A hero of the side with an Engineer ability of the value.
    void engineer(int16_t value) {
        const int16_t a = placeArmy(0, kHeroSlot, 5, 5);
        armyHeroIndex.set(g.Army[a], 0);
        heroInUse.set(g.Hero[0], 1);
        g.Hero[0].Bonus[0] = BonusRec{BONUS_ENGINEER, value, 0, {}};
    }
    int16_t city = -1;
};

TEST_F(BuyProduction, TheWindowOffersWhatTheOwnerCanPayInFull) {
    buyProductionOpen(city);
    EXPECT_EQ(gBuySlot, 2); // a city with two slots fills the third
    EXPECT_FALSE(buySlotsEnabled());
    EXPECT_FALSE(buyTypeEnabled(0)); // built already
    EXPECT_TRUE(buyTypeEnabled(1));
    EXPECT_FALSE(buyTypeEnabled(2)); // the side has two standard types
    g.Side[0].nGold = 59;            // a discounted price would do; the full cost decides
    engineer(5);
    buyProductionOpen(city);
    EXPECT_EQ(gBuyDiscount, 5);
    EXPECT_FALSE(buyTypeEnabled(1));
    EXPECT_FALSE(buyEnabled());

    g.City[city].nSlots = 4;
    buyProductionOpen(city);
    EXPECT_EQ(gBuySlot, -1);
    EXPECT_TRUE(buySlotsEnabled());
}

TEST_F(BuyProduction, BuyingFillsTheSlotStartsItAndPays) {
    engineer(3);
    buyProductionOpen(city);
    buyProductionChooseType(1);
    ASSERT_TRUE(buyEnabled());
    buyProductionConfirm();
    const CityRec& c = g.City[city];
    EXPECT_STREQ(c.szProd[2], "KNIGHT");
    EXPECT_EQ(c.nCurSlot, 1);
    EXPECT_EQ(c.nTurnsLeft, 3);
    EXPECT_EQ(g.Side[0].nGold, 1000 - 42); // 60 - 60 x 3 / 10
}

// The discount comes from the message; it is never more than the buyer's own best Engineer.
TEST_F(BuyProduction, TheMessagesDiscountIsCheckedOnEveryMachine) {
    engineer(2);
    postBuyProduction(city, 0, 1, 2, 10);
    EXPECT_EQ(g.Side[0].nGold, 1000 - 48);
    postBuyProduction(city, 0, 0, 3, 1);
    EXPECT_EQ(g.Side[0].nGold, 952 - 23); // a smaller discount is taken as asked
}

TEST_F(BuyProduction, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* name;
        int16_t side, type, slot;
        int32_t gold;
    } const cases[] = {
        {"another side's city", 1, 1, 2, 1000},
        {"not a standard type of the side", 0, 2, 2, 1000},
        {"an ally type", 0, 9, 2, 1000},
        {"a slot past four", 0, 1, 4, 1000},
        {"cannot pay", 0, 1, 2, 59},
    };
    for (const Case& c : cases) {
        resetGame();
        g.Side[0].nGold = g.Side[1].nGold = c.gold;
        msgBuyProduction(city, c.side, c.type, c.slot, 0);
        EXPECT_EQ(g.Side[c.side].nGold, c.gold) << c.name;
        EXPECT_EQ(g.City[city].szProd[2][0], '\0') << c.name;
    }
}

} // namespace
