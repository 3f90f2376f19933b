#include "world/capitals.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/city_files.h"
#include "world/map_files.h"
#include "world/misc_file.h"
#include "world/side_type_files.h"
#include "world/terrain_files.h"

namespace {

class Capitals : public ScenarioFileTest {
protected:
    void SetUp() override {
        // Sixteen cities on a grid, four sides in play.
        fx.cities.clear();
        for (int i = 0; i < 16; ++i)
            fx.cities.push_back(fixture::city(("City" + std::to_string(i)).c_str(),
                                              static_cast<int16_t>(1 + (i % 4) * 4),
                                              static_cast<int16_t>(1 + (i / 4) * 4), 1, "PIKE", ""));
        for (int s = 2; s < 4; ++s) fx.sides[s] = fx.sides[1];
        fx.withCityIni = false;
        ScenarioFileTest::SetUp();
        ASSERT_TRUE(loadThroughMap());
    }

    // The owners after loading the cities with capital mode `mode` from a seed.
    std::vector<int> ownersFor(uint32_t seed, int mode) {
        optCapitalMode.set(g.Options, mode);
        xSetRandomSeed(seed);
        EXPECT_EQ(loadCities(), 1);
        EXPECT_EQ(loadCityIni(), 1);
        std::vector<int> owners;
        for (int i = 0; i < g.nCity; ++i) owners.push_back(g.City[i].nOwner);
        for (int s = 0; s < 4; ++s) owners.push_back(g.Side[s].nCapital);
        owners.push_back(static_cast<int>(xGetRandomSeed()));
        return owners;
    }
};

int citiesOf(int side) {
    int n = 0;
    for (int i = 0; i < g.nCity; ++i) n += g.City[i].nOwner == side;
    return n;
}

} // namespace

// Every machine of a network game runs this: the same seed must give the same capitals and
// distribution, and leave the dice where the others leave them.
TEST_F(Capitals, SameSeedSameCapitalsAndDistribution) {
    for (int mode : {CAPITALS_ALL_CITIES, CAPITALS_BY_COUNT}) {
        g.Options.nSideA[0] = 3;
        g.Options.nSideA[1] = 5;
        const std::vector<int> first = ownersFor(4242, mode);
        const std::vector<int> again = ownersFor(4242, mode);
        EXPECT_EQ(first, again) << mode;
        EXPECT_NE(ownersFor(17, mode), first) << mode;
    }
}

TEST_F(Capitals, QuotasAreHandedOut) {
    g.Options.nSideA[0] = 3;
    g.Options.nSideA[1] = 5;
    g.Options.nSideA[2] = 1;
    g.Options.nSideA[3] = 2;
    ownersFor(9, CAPITALS_BY_COUNT);
    EXPECT_EQ(citiesOf(0), 3);
    EXPECT_EQ(citiesOf(1), 5);
    EXPECT_EQ(citiesOf(2), 1);
    EXPECT_EQ(citiesOf(3), 2);

    ownersFor(9, CAPITALS_ALL_CITIES);
    EXPECT_EQ(citiesOf(kNeutralSide), 0);
    EXPECT_EQ(citiesOf(0) + citiesOf(1) + citiesOf(2) + citiesOf(3), 16);
}

// With fewer neutral cities than sides, a side may get no capital: it takes no part in the
// hand-out instead of searching from city -1.
TEST_F(Capitals, SidesWithoutACapitalAreSkipped) {
    fx.cities.resize(3);
    fx.write();
    ownersFor(5, CAPITALS_ALL_CITIES);
    int withoutCapital = 0;
    for (int s = 0; s < 4; ++s) withoutCapital += g.Side[s].nCapital < 0;
    EXPECT_EQ(withoutCapital, 1);
    EXPECT_EQ(citiesOf(kNeutralSide), 0);
}
