// Heroes' items: taking, dropping (lost on open water), the pick-up on arrival, invisibility, the
// experience clamp, and the host's answer to take and drop requests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rules/hero_items.h"
#include "rules/quest_progress.h"
#include "rules/war_services.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/map_records.h"
#include "world/rule_services.h"

using namespace war_test;

namespace {

// Tests how items pass between the map, a hero's hands and the unplaced pool, and what each move
// sets off. SetUp places two heroes on a small map and points the sound and quest hooks at the two
// vectors here, so effects can be counted as well as states. Tests put items in place with lay and
// give, call a rule such as msgDropItem or pickUpTileItems, then read the records and vectors. The
// last test only asks acceptItemRequest for its verdict.
std::vector<int16_t> gSounds;
std::vector<int16_t> gQuestEvents;

class HeroItems : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // Open water is the cell (2, 2) and the bridge (3, 2); the drop test relies on both.
        buildMap({"......", "......", "..~b..", "......"});
        prepareWar();
        personSide(0, 0);
        hero = addHero(0, 1, 1, 3, 3, 10, "Avel");
        other = addHero(1, 4, 3, 3, 3, 10, "Morr");
        g.nItem = 4;
        for (int i = 0; i < g.nItem; ++i) {
            ItemRec& it = g.Item[i];
            std::snprintf(it.szName, sizeof it.szName, "Item %d", i);
            it.nValue = 100;
        }
        gSounds.clear();
        gQuestEvents.clear();
        gWarServices.playSoundEffect = [](int16_t effect, int16_t) { gSounds.push_back(effect); };
        gWorldRuleServices.checkQuestProgress = [](int16_t event, int16_t, int16_t, int16_t, int16_t) {
            gQuestEvents.push_back(event);
        };
    }
    // The hooks outlast the fixture, so they are put back here; otherwise later tests would go on
    // recording into these vectors.
    void TearDown() override {
        gWarServices.playSoundEffect = nullptr;
        installWarRuleServices();
        MessageTest::TearDown();
    }
    // Items and their messages name a hero by his hero record, while addHero returns an army
    // index.
    int16_t heroIndex(int16_t army) const { return int16_t(armyHeroIndex(g.Army[army])); }
    // Writes state and position directly, so the setup itself causes no sound or quest event.
    static void lay(int item, int x, int y) {
        itemState.set(g.Item[item], ITEM_ON_MAP);
        g.Item[item].nX = int16_t(x);
        g.Item[item].nY = int16_t(y);
    }
    static void give(int item, int16_t heroIdx) {
        itemState.set(g.Item[item], ITEM_CARRIED);
        g.Item[item].nHolder = heroIdx;
    }
    int16_t hero = 0, other = 0;
};

TEST_F(HeroItems, ADroppedItemLiesOnItsCellUnlessOpenWaterSwallowsIt) {
    struct Case {
        const char* where;
        int x, y;
        bool port;
        ItemState state;
    };
    const Case cases[] = {
        {"land", 1, 1, false, ITEM_ON_MAP},
        {"open water", 2, 2, false, ITEM_UNPLACED},
        {"a bridge", 3, 2, false, ITEM_ON_MAP},
        {"water with a working port", 2, 2, true, ITEM_ON_MAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Written for every case because two of them share the cell (2, 2): without a port the
        // item is lost, with one it stays.
        cellPort.set(cell(c.x, c.y), c.port ? 1 : 0);
        give(0, heroIndex(hero));
        gSounds.clear();
        msgDropItem(heroIndex(hero), 0, int16_t(c.x), int16_t(c.y));
        EXPECT_EQ(itemState(g.Item[0]), c.state);
        EXPECT_EQ(gSounds, c.state == ITEM_UNPLACED ? std::vector<int16_t>{13} : std::vector<int16_t>{});
        if (c.state == ITEM_ON_MAP) {
            EXPECT_EQ(g.Item[0].nX, c.x);
            EXPECT_EQ(g.Item[0].nY, c.y);
        }
    }
}

TEST_F(HeroItems, AHeroArrivingTakesEveryItemOfTheCellInOrderWithOneSound) {
    lay(2, 1, 1);
    lay(0, 1, 1);
    lay(1, 2, 1);         // another cell
    selectStack(0, hero); // each take selects the stack again, which must not take twice
    // Items 0 and 2 lie here, so there are two quest events but a single sound 8.
    pickUpTileItems(1, 1, hero);
    EXPECT_TRUE(carriedBy(0, heroIndex(hero)));
    EXPECT_TRUE(carriedBy(2, heroIndex(hero)));
    EXPECT_EQ(itemState(g.Item[1]), ITEM_ON_MAP);
    EXPECT_EQ(gSounds, std::vector<int16_t>{8});
    EXPECT_EQ(gQuestEvents, (std::vector<int16_t>{QUEST_EVENT_ITEM_TAKEN, QUEST_EVENT_ITEM_TAKEN}));

    gSounds.clear();
    pickUpTileItems(1, 1, hero);
    // Item 1 does lie on (2, 1), but army 0 is no hero who could take it.
    pickUpTileItems(2, 1, 0);
    EXPECT_TRUE(gSounds.empty()) << "nothing taken, nothing heard";
}

TEST_F(HeroItems, AnInvisibleItemHidesTheWholeStackOfTheHero) {
    const int16_t friendArmy = addArmy(0, 0, 1, 1);
    const int16_t elsewhere = addArmy(0, 0, 2, 1);
    // The bonus sits in the second slot, so a rule that looked only at the first would miss it.
    g.Item[3].Bonus[1].nCode = BONUS_INVISIBLE;
    msgTakeItem(heroIndex(hero), 3);
    EXPECT_EQ(armyInvisible(g.Army[hero]), 1u);
    EXPECT_EQ(armyInvisible(g.Army[friendArmy]), 1u);
    EXPECT_EQ(armyInvisible(g.Army[elsewhere]), 0u);
}

TEST_F(HeroItems, AHeroWithoutAnArmyTakesNothing) {
    const int16_t index = heroIndex(hero);
    // Only the army is released, not the hero record, so the index still names a hero, but one
    // with nobody to carry the item.
    armyInUse.set(g.Army[hero], 0);
    msgTakeItem(index, 0);
    EXPECT_EQ(itemState(g.Item[0]), ITEM_UNPLACED) << "the item stays in the pool, not with the dead";
    EXPECT_TRUE(gQuestEvents.empty());
}

TEST_F(HeroItems, ExperienceStaysWithin0And1024) {
    HeroRec& h = g.Hero[heroIndex(hero)];
    // 1020 + 14 would be 1034 and stops at 1024; 5 - 9 would be -4 and stops at 0.
    const struct {
        uint16_t from;
        int16_t add;
        uint16_t to;
    } cases[] = {{1020, 14, 1024}, {5, -9, 0}, {100, 7, 107}};
    for (const auto& c : cases) {
        h.nExp = c.from;
        addHeroExperience(hero, c.add);
        EXPECT_EQ(h.nExp, c.to) << c.from << " + " << c.add;
    }
}

TEST_F(HeroItems, TheHostRelaysOnlyATakeOrDropTheHerosCellAllows) {
    lay(0, 1, 1);
    lay(1, 4, 3);
    give(2, heroIndex(hero));
    give(3, heroIndex(other));
    // acceptItemRequest returns null to allow a request and non-null to refuse it. It moves
    // nothing, so item 2 is still carried for each later drop.
    auto take = [&](int16_t h, uint16_t item) {
        MsgIn in{MSG_TAKE_ITEM_REQUEST, 1, 4, {}};
        const HeroItemMsg p{uint16_t(h), item};
        std::memcpy(in.abPayload, &p, sizeof p);
        return acceptItemRequest(in);
    };
    auto drop = [&](int16_t h, uint16_t item, int16_t x, int16_t y) {
        MsgIn in{MSG_DROP_ITEM_REQUEST, 1, 8, {}};
        const DropItemMsg p{uint16_t(h), item, x, y};
        std::memcpy(in.abPayload, &p, sizeof p);
        return acceptItemRequest(in);
    };
    const int16_t mine = heroIndex(hero);
    EXPECT_EQ(take(mine, 0), nullptr);
    EXPECT_NE(take(mine, 1), nullptr) << "an item lying elsewhere";
    EXPECT_NE(take(mine, 2), nullptr) << "an item already carried";
    EXPECT_NE(take(mine, 39), nullptr) << "no such item";
    EXPECT_EQ(drop(mine, 2, 1, 1), nullptr);
    EXPECT_NE(drop(mine, 2, 2, 1), nullptr) << "away from the hero";
    EXPECT_NE(drop(mine, 3, 1, 1), nullptr) << "another hero's item";

    // A hero on his way to a city drops on the city's top-left cell.
    const int16_t city = placeCity(4, 0, 0);
    // At (-1, -1) the hero may drop on his target city's cell but take nothing, although item 0
    // still lies on (1, 1) where he stood.
    g.Army[hero].nX = g.Army[hero].nY = -1;
    g.Army[hero].nToCity = int8_t(city);
    EXPECT_EQ(drop(mine, 2, 4, 0), nullptr);
    EXPECT_NE(take(mine, 0), nullptr) << "no ground under a hero off the map";
}

} // namespace
