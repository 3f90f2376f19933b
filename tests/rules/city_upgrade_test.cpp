// Raising a city: the host relays a request only for a standing city of the sender's side, a higher
// level, the city's own price and gold to pay it; every machine then takes the price and the level.
#include "rules/city_upgrade.h"

#include "dialogs/city_upgrade_price.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/map_records.h"

namespace {

class CityUpgrade : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        war_test::buildPlainMap(8, 8);
        playAs(0, 2);
        personSide(0, 0);
        personSide(1, 1);
        town = war_test::placeCity(2, 2, 1, 1);
        g.Side[1].nGold = 1000;
    }
    static std::vector<uint8_t> request(int16_t city, uint16_t level, uint16_t price) {
        return bytesOf(UpgradeCityMsg{static_cast<uint16_t>(city), level, price});
    }
    int16_t town = 0;
};

TEST_F(CityUpgrade, TheHostRelaysOnlyWhatTheCityAndItsOwnerEarned) {
    const auto price2 = static_cast<uint16_t>(cityUpgradeCost(town, 2));
    const auto price3 = static_cast<uint16_t>(cityUpgradeCost(town, 3));
    ASSERT_GT(price2, 0);
    struct Case {
        const char* what;
        int16_t sender;
        std::vector<uint8_t> payload;
        int16_t gold; // of the owner before
        bool relayed;
    } const cases[] = {
        {"level 2 at its price", 1, request(town, 2, price2), 1000, true},
        {"level 3 at once", 1, request(town, 3, price3), 1000, true},
        {"a lower price", 1, request(town, 2, 1), 1000, false},
        {"the same level", 1, request(town, 1, 1), 1000, false},
        {"a level above 3", 1, request(town, 4, price3), 1000, false},
        {"no such city", 1, request(40, 2, price2), 1000, false},
        {"too little gold", 1, request(town, 2, price2), static_cast<int16_t>(price2 - 1), false},
        {"another side's city", 0, request(town, 2, price2), 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.City[town].nLevel = 1;
        g.Side[1].nGold = c.gold;
        gApplied.clear();
        receive(MSG_UPGRADE_CITY_REQUEST, c.sender, c.payload);
        EXPECT_EQ(appliedCount(MSG_UPGRADE_CITY), c.relayed ? 1 : 0);
        if (!c.relayed) {
            EXPECT_EQ(g.City[town].nLevel, 1);
        }
    }
}

TEST_F(CityUpgrade, EveryMachinePaysAndRaisesTheCityOnItsFourCells) {
    playAs(1, 2); // a guest: the host's relay arrives
    receive(MSG_UPGRADE_CITY, 0, request(town, 3, 400));
    EXPECT_EQ(g.City[town].nLevel, 3);
    EXPECT_EQ(g.Side[1].nGold, 600);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(cityCellLevel(war_test::cell(2 + corner % 2, 2 + corner / 2)), 3u) << corner;
}

} // namespace
