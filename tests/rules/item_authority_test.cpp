// Items from a forged peer over the loopback transport: the forger (player 1, side 1) may take and
// drop items only with his own hero and only where that hero stands, and buys and sells only as
// every machine's own game allows.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/state_hash.h"
#include "rules/war_services.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

class ItemAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(32);
        installWarRuleServices();
        hostHero = addHero(0, 5, 5, 3, 3, 10, "Avel");
        forgerHero = addHero(1, 10, 10, 3, 3, 10, "Morr");
        g.nItem = 4;
        for (int i = 0; i < g.nItem; ++i) g.Item[i].nValue = 75;
        lay(0, 5, 5);   // under the host's hero
        lay(1, 10, 10); // under the forger's hero
        give(2, hostHero);
        g.Side[1].nGold = 1000;
        g.nCurSide = 1;
    }
    static void lay(int item, int16_t x, int16_t y) {
        itemState.set(g.Item[item], ITEM_ON_MAP);
        g.Item[item].nX = x;
        g.Item[item].nY = y;
    }
    static void give(int item, int16_t army) {
        itemState.set(g.Item[item], ITEM_CARRIED);
        g.Item[item].nHolder = int16_t(armyHeroIndex(g.Army[army]));
    }
    uint16_t heroOf(int16_t army) const { return uint16_t(armyHeroIndex(g.Army[army])); }
    int16_t hostHero = 0, forgerHero = 0;
};

TEST_F(ItemAuthority, AForgerTakesDropsBuysAndSellsOnlyWhatHisHeroMay) {
    struct Case {
        const char* what;
        int16_t id;
        std::vector<uint8_t> payload;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"taking an item lying elsewhere", MSG_TAKE_ITEM_REQUEST, words({heroOf(forgerHero), 0}),
         "not lying on the hero's cell"},
        {"taking with the host's hero", MSG_TAKE_ITEM_REQUEST, words({heroOf(hostHero), 0}),
         "does not command"},
        {"dropping another hero's item", MSG_DROP_ITEM_REQUEST, words({heroOf(forgerHero), 2, 10, 10}),
         "does not carry"},
        {"the host's answer itself", MSG_TAKE_ITEM, words({heroOf(forgerHero), 1}), "only the host"},
        {"selling another side's item", MSG_SELL_ITEM, words({1, 2, 37}), "not the side's"},
        {"buying an item a hero carries", MSG_BUY_ITEM, words({uint16_t(forgerHero), 2, 0}), "not for sale"},
        {"buying at a price of his own", MSG_BUY_ITEM, words({uint16_t(forgerHero), 3, 1}),
         "no offer to the side asks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcDebugCapture log;
        const uint64_t before = gameStateHash();
        forge(c.id, c.payload);
        ASSERT_TRUE(until([&] { return log.xText().find(c.why) != std::string::npos; })) << log.xText();
        EXPECT_EQ(gameStateHash(), before);
    }

    // His own hero takes what lies under him, and sells it at half its value.
    forge(MSG_TAKE_ITEM_REQUEST, words({heroOf(forgerHero), 1}));
    ASSERT_TRUE(until([] { return itemState(g.Item[1]) == ITEM_CARRIED; }));
    EXPECT_EQ(g.Item[1].nHolder, int16_t(heroOf(forgerHero)));
    xcDebugCapture log;
    forge(MSG_SELL_ITEM, words({1, 1, 75}));
    ASSERT_TRUE(until([&] { return log.xText().find("half the value") != std::string::npos; }));
    forge(MSG_SELL_ITEM, words({1, 1, 37}));
    ASSERT_TRUE(until([] { return g.Side[1].nGold == 1037; }));
}

} // namespace
