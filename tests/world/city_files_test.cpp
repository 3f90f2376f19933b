/*
 * Checks the loaders for city sets, CITY.DAT and CITY.INI by writing small scenario files, loading
 * them and reading the result back from the global g. The loads build on each other: the fixture
 * gets as far as the map, a test then loads the city sets if it needs them, then the cities, and
 * the capitals last, because loadCityIni finds its cities by name in g.City. A loader returns 1
 * for input it accepts and 0 for input it refuses.
 */
#include "world/city_files.h"

#include <gtest/gtest.h>

#include "engine/bitmap_list.h"
#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/map_files.h"
#include "world/misc_file.h"
#include "world/side_type_files.h"
#include "world/terrain_files.h"

namespace {

class CityFiles : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        // loadCityIni draws capitals at random when the files leave a choice, so a fixed seed
        // keeps the runs alike.
        xSetRandomSeed(77);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // map.
        ASSERT_TRUE(loadThroughMap());
    }
    // Replaces CITY.DAT with just these records and returns the loader's own result, so a caller
    // can expect a refusal as well as a success.
    int loadCitiesOf(const std::vector<CityFileRec>& cities) {
        writeCountedFile("CITY.DAT", FILE_KIND_SCENARIO, cities);
        return loadCities();
    }
};

} // namespace

TEST_F(CityFiles, CitiesStartNeutralWithTheirProduction) {
    ASSERT_EQ(loadCitySets(), 1);
    EXPECT_STREQ(g.szCityLevel[0][3], "Level3");
    EXPECT_TRUE(gBmapList.xFind(41)->xIsLoaded());
    // The id must still be found, since the result is dereferenced at once; only its picture is
    // absent.
    EXPECT_FALSE(gBmapList.xFind(42)->xIsLoaded());

    ASSERT_EQ(loadCities(), 1);
    ASSERT_EQ(g.nCity, 4);
    const CityRec& c = g.City[2];
    EXPECT_STREQ(c.szName, "Coldmere");
    EXPECT_EQ(c.nOwner, kNeutralSide);
    EXPECT_EQ(c.bVectorOn, 1);
    EXPECT_EQ(c.nVectorTo, -1);
    EXPECT_EQ(c.nSlots, 1) << "\"pike\" does not resolve: the case counts";
    EXPECT_STREQ(g.City[3].szProd[0], "ORC");
    EXPECT_EQ(g.City[3].nSlots, 2) << "the neutral side also resolves its ally slots";
}

TEST_F(CityFiles, MalformedCityRecords) {
    // A city's cell is the top left of its 2 x 2 block. On this 16-cell map 14 covers cells 14 and
    // 15, while 15 would also need cell 16.
    const struct {
        const char* what;
        CityFileRec rec;
        int loads;
    } cases[] = {
        {"last 2 x 2 block of the map", fixture::city("Edge", 14, 14, 1, "PIKE", ""), 1},
        {"block past the right edge", fixture::city("Edge", 15, 3, 1, "PIKE", ""), 0},
        {"block past the bottom", fixture::city("Edge", 3, 15, 1, "PIKE", ""), 0},
        {"negative cell", fixture::city("Edge", -1, 3, 1, "PIKE", ""), 0},
        {"level past 3", fixture::city("Edge", 3, 3, 4, "PIKE", ""), 0},
    };
    // The file holds one record each time, so a single bad record is enough to refuse the whole
    // load.
    for (const auto& c : cases) EXPECT_EQ(loadCitiesOf({c.rec}), c.loads) << c.what;

    CityFileRec badSet = fixture::city("Set", 3, 3, 1, "PIKE", "");
    // Set 4 is out of range and refused, unlike set 3, which loads even when the world has no name
    // for it.
    badSet.nCitySet = 4;
    EXPECT_EQ(loadCitiesOf({badSet}), 0);

    // The count promises two records, but the bytes hold one of 208 and only 100 of the second.
    std::vector<uint8_t> shortFile(2 + 208 + 100, 0);
    shortFile[0] = 2;
    writeGameFile("CITY.DAT", FILE_KIND_SCENARIO, shortFile.data(), shortFile.size());
    EXPECT_EQ(loadCities(), 0);

    CityFileRec unterminated = fixture::city("x", 3, 3, 1, "PIKE", "");
    // No terminator is left in the name, so the loader has to end the text itself.
    std::memset(unterminated.szName, 'U', sizeof unterminated.szName);
    ASSERT_EQ(loadCitiesOf({unterminated}), 1);
    EXPECT_EQ(std::strlen(g.City[0].szName), 31u);
}

// The world names set 0 only: a city of set 3 (a random map's right-hand quarters) is shown in it,
// not in a set without pictures.
TEST_F(CityFiles, ACityOfASetTheWorldDoesNotNameTakesANamedOne) {
    // The sets come first because the city loader has to know which of them have names.
    ASSERT_EQ(loadCitySets(), 1);
    CityFileRec far = fixture::city("Far", 3, 3, 1, "PIKE", "");
    far.nCitySet = 3;
    ASSERT_EQ(loadCitiesOf({far}), 1);
    EXPECT_EQ(g.City[0].nCitySet, 0);
}

TEST_F(CityFiles, DuplicatesAndTheTableLimit) {
    std::vector<CityFileRec> many;
    many.push_back(fixture::city("Twin", 2, 2, 1, "PIKE", ""));
    many.push_back(fixture::city("Twin", 4, 4, 1, "PIKE", ""));
    many.push_back(fixture::city("twin", 6, 6, 1, "PIKE", ""));
    // Of 93 records the second "Twin" goes, then the table limit drops the rest without failing
    // the load. "Twin" and "twin" take indexes 0 and 1, C0 takes 2, and so C77 is at 79.
    for (int i = 0; i < 90; ++i)
        many.push_back(fixture::city(("C" + std::to_string(i)).c_str(), 8, 8, 1, "", ""));
    ASSERT_EQ(loadCitiesOf(many), 1);
    EXPECT_EQ(g.nCity, kMaxCities);
    EXPECT_EQ(g.City[1].nX, 6) << "only the first \"Twin\" is kept; case counts";
    EXPECT_STREQ(g.City[79].szName, "C77");
}

TEST_F(CityFiles, CapitalsFromCityIni) {
    ASSERT_EQ(loadCities(), 1);
    ASSERT_EQ(loadCityIni(), 1);
    EXPECT_EQ(g.Side[0].nCapital, 0);
    EXPECT_EQ(g.Side[0].nHomeCity, 0);
    EXPECT_EQ(g.Side[1].nCapital, 3);
    // As a neutral city it had two slots, one of them an ally slot that a playing side does not
    // resolve.
    EXPECT_EQ(g.City[3].nSlots, 1) << "resolved again for its new owner";
    EXPECT_EQ(g.City[2].nOwner, 0);
    EXPECT_EQ(g.City[1].nOwner, kNeutralSide);
}

TEST_F(CityFiles, CityIniEdgeCases) {
    ASSERT_EQ(loadCities(), 1);
    // Side 1 names side 0's capital, side 9 and side -1 do not exist, side 2 is not in play.
    fx.capitals = {fixture::cityIni(0, "Ashford"), fixture::cityIni(1, "ASHFORD"),
                   fixture::cityIni(9, "Dunmore"), fixture::cityIni(-1, "Dunmore"),
                   fixture::cityIni(2, "Dunmore")};
    // The name is put in entry 1 of the record but is expected in entry 0 of the city.
    fixture::setText(fx.capitals[0].szProd[1], "KNIGHT");
    fx.startingCities = {fixture::cityIni(0, "Ashford"), fixture::cityIni(1, "Nowhere")};
    fx.write();
    ASSERT_EQ(loadCityIni(), 1);
    EXPECT_EQ(g.Side[0].nCapital, 0);
    // Side 0 already holds city 0, so side 1 gets another one; the bound also rules out -1, no
    // capital.
    EXPECT_GE(g.Side[1].nCapital, 1) << "a random neutral capital";
    EXPECT_NE(g.Side[1].nCapital, 0);
    EXPECT_STREQ(g.City[0].szProd[0], "KNIGHT") << "non-empty names replace from the first entry on";

    // The count is 1, but only three bytes of the record follow. A cut file is refused, whereas a
    // missing one is accepted.
    std::vector<uint8_t> shortIni = {1, 0, 100, 0, 0};
    writeGameFile("CITY.INI", FILE_KIND_SCENARIO, shortIni.data(), shortIni.size());
    EXPECT_EQ(loadCityIni(), 0);
}

TEST_F(CityFiles, NoCityIniMeansRandomCapitalsOnly) {
    ASSERT_EQ(loadCities(), 1);
    fx.withCityIni = false;
    fx.write();
    ASSERT_EQ(loadCityIni(), 1);
    // The loader itself changes the option when there is no file to read.
    EXPECT_EQ(optCapitalMode(g.Options), static_cast<unsigned>(CAPITALS_ONLY));
    EXPECT_GE(g.Side[0].nCapital, 0);
    EXPECT_GE(g.Side[1].nCapital, 0);
    EXPECT_NE(g.Side[0].nCapital, g.Side[1].nCapital);
    int owned = 0;
    for (int i = 0; i < g.nCity; ++i) owned += g.City[i].nOwner != kNeutralSide;
    // One capital for each of the two sides in play; every other city stays neutral.
    EXPECT_EQ(owned, 2);
}
