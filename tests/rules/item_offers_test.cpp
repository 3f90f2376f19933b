// Item offers at the start of a turn, and buying and selling: the chance with one and with several
// players, the prices, and what every machine accepts of a purchase or a sale.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/dice.h"
#include "rules/earned_messages.h"
#include "rules/item_offers.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

// Item offers are drawn over long runs of seeds to measure their chance and price, while purchases
// and sales are sent straight to msgBuyItem and msgSellItem and judged by what they leave in the
// global game state. Each side has one hero, and the three items start in the pool from which
// offers are made. Because the state is global, loops over cases call SetUp again before each one.
// A purchase also needs noteTurnStart for its side first, since that is when an offer can have
// been made.
class ItemOffers : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(10, 10);
        prepareWar();
        personSide(0, 0);
        hero = addHero(0, 2, 2, 3, 3, 10, "Avel");
        other = addHero(1, 5, 5, 3, 3, 10, "Morr");
        g.nItem = 3;
        // From 75 follow the prices used below: 75 to 99 for a person, 50 for the computer, and 37
        // for a sale, half the value rounded down.
        for (int i = 0; i < g.nItem; ++i) g.Item[i].nValue = 75;
        g.Side[0].nGold = g.Side[1].nGold = 1000;
        g.nCurSide = 0;
        gTurnSequencer.nTurn = 3;
    }
    // How many of seeds 1-1000 bring an offer.
    static int offersIn1000() {
        int n = 0;
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            xSetRandomSeed(seed);
            ItemOfferRec offer{};
            // A made offer counts as 1 and none as 0.
            n += decideItemOffer(&offer);
        }
        return n;
    }
    int16_t hero = 0, other = 0;
};

TEST_F(ItemOffers, TheChanceIs8PercentAloneAnd6PerPlayerOnTheTurnsOfThisMachine) {
    EXPECT_NEAR(offersIn1000(), 80, 12);
    // Four players at 6 percent each make 24 percent, or about 240 of 1000 seeds, but only on the
    // turns that fall to this machine.
    playAs(1, 4);
    gTurnSequencer.nTurn = 3; // 1 + 3 is divisible by 4
    EXPECT_NEAR(offersIn1000(), 240, 30);
    // 1 + 4 is 5, not divisible by 4, so the turn is another machine's and no seed may bring an
    // offer.
    gTurnSequencer.nTurn = 4;
    EXPECT_EQ(offersIn1000(), 0);
}

TEST_F(ItemOffers, NoOfferWithoutAPoolItemAHeroOnTheMapOrTheGold) {
    // Each case breaks one condition and leaves the others met. The gold of 74 is one short of 75,
    // the least a person is asked for an item of this value.
    struct Case {
        const char* what;
        void (*spoil)();
    } const cases[] = {
        {"an empty pool",
         [] {
             for (int i = 0; i < 3; ++i) itemState.set(g.Item[i], ITEM_ON_MAP);
         }},
        {"a hero off the map", [] { g.Army[1].nX = -1; }},
        {"too little gold", [] { g.Side[0].nGold = 74; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.spoil();
        EXPECT_EQ(offersIn1000(), 0) << c.what;
    }
}

TEST_F(ItemOffers, APersonPaysUpToAThirdMoreAndTheComputerTwoThirds) {
    // Both start outside the possible prices, so the first offer replaces them. At 8 percent, 3000
    // seeds give about 240 offers, enough for both ends of the 33 markups to show up.
    int lowest = 1000, highest = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        xSetRandomSeed(seed);
        ItemOfferRec offer{};
        if (!decideItemOffer(&offer)) continue;
        EXPECT_EQ(offer.nArmy, hero);
        lowest = std::min<int>(lowest, offer.nPrice);
        highest = std::max<int>(highest, offer.nPrice);
    }
    EXPECT_EQ(lowest, 75);  // 75 + 75 x 1 / 100
    EXPECT_EQ(highest, 99); // 75 + 75 x 33 / 100
    // Only the controller changes, so the new price comes from the kind of player: two thirds of
    // 75 is 50, with no random part.
    computerSide(0);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        xSetRandomSeed(seed);
        ItemOfferRec offer{};
        if (decideItemOffer(&offer)) {
            EXPECT_EQ(offer.nPrice, 50);
        }
    }
}

// An offer comes at the side's turn start, one a turn, at the price its kind of player is asked.
TEST_F(ItemOffers, ABuyTakesAPoolItemAtAnOfferedPriceTheSideCanPay) {
    struct Case {
        const char* what;
        bool person;
        int16_t army;
        int16_t item;
        uint16_t price;
        int32_t gold;
        bool turnStarted;
        bool bought;
    };
    // Army 1 is side 0's hero and army 2 side 1's, so army 3 is nobody. The price of 90 lies
    // within a person's 75 to 99, and 100 is just past it.
    const Case cases[] = {
        {"a person's price", true, 1, 0, 90, 1000, true, true},
        {"the computer's price", false, 1, 0, 50, 1000, true, true},
        {"the computer's price for a person", true, 1, 0, 50, 1000, true, false},
        {"a person's price for the computer", false, 1, 0, 90, 1000, true, false},
        {"below the computer's price", false, 1, 0, 10, 1000, true, false},
        {"above a person's price", true, 1, 0, 100, 1000, true, false},
        {"gold spent meanwhile", true, 1, 0, 90, 60, true, false},
        {"no turn start, so no offer", true, 1, 0, 90, 1000, false, false},
        {"an item another hero carries", true, 1, 2, 60, 1000, true, false},
        {"no hero", true, 3, 0, 60, 1000, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (!c.person) computerSide(0);
        itemState.set(g.Item[2], ITEM_CARRIED);
        // The holder is a hero index, not an army number, so it has to be looked up from the army.
        g.Item[2].nHolder = int16_t(armyHeroIndex(g.Army[other]));
        g.Side[0].nGold = c.gold;
        // Left out in one case that is otherwise the same as the first, which shows that the turn
        // start alone makes the difference.
        if (c.turnStarted) noteTurnStart(0);
        msgBuyItem(c.army, c.item, c.price);
        // Both the state and the holder must match: item 2 is carried in every case, but by the
        // other side's hero.
        const bool bought = itemState(g.Item[c.item]) == ITEM_CARRIED &&
                            g.Item[c.item].nHolder == int16_t(armyHeroIndex(g.Army[hero]));
        EXPECT_EQ(bought, c.bought) << c.what;
        // A refused purchase must leave the gold as it was, not only the item.
        EXPECT_EQ(g.Side[0].nGold, c.bought ? c.gold - c.price : c.gold) << c.what;
    }
}

TEST_F(ItemOffers, ASaleReturnsTheSidesItemToThePoolForHalfItsValue) {
    itemState.set(g.Item[0], ITEM_CARRIED);
    g.Item[0].nHolder = int16_t(armyHeroIndex(g.Army[hero]));
    itemState.set(g.Item[1], ITEM_CARRIED);
    g.Item[1].nHolder = int16_t(armyHeroIndex(g.Army[other]));
    // The first sale has the right price but an item of side 1's hero; the second has side 0's own
    // item at its full value. Neither may change the gold.
    msgSellItem(0, 1, 37);
    msgSellItem(0, 0, 75);
    EXPECT_EQ(g.Side[0].nGold, 1000) << "another side's item, or a price of its own choosing";
    msgSellItem(0, 0, 37);
    EXPECT_EQ(g.Side[0].nGold, 1037);
    EXPECT_EQ(itemState(g.Item[0]), ITEM_UNPLACED);
    EXPECT_EQ(itemState(g.Item[1]), ITEM_CARRIED);

    // Back in the pool, it can be offered again.
    itemState.set(g.Item[2], ITEM_ON_MAP);
    // The loop has no upper limit and ends at the first offer, so it relies on the sold item being
    // back in the pool. Item 1 is carried and item 2 lies on the map, which leaves item 0 as the
    // only one that can be offered.
    for (uint32_t seed = 1;; ++seed) {
        xSetRandomSeed(seed);
        ItemOfferRec offer{};
        if (!decideItemOffer(&offer)) continue;
        EXPECT_EQ(offer.nItem, 0);
        break;
    }
}

} // namespace
