// What a side has seen: revealed rectangles, clipped to the map, and the whole map once every city
// was seen under the hidden map.

#include <gtest/gtest.h>

#include "rules/map_reveal.h"
#include "rules/message_senders.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::cell;
using war_test::placeCity;

namespace {

// What a side has seen is kept as one bit per side in each map cell, and these tests set those
// bits through msgRevealRect, revealWholeMap or by hand and then count them. The 16 by 16 map
// starts with no cell seen by anyone, so a count shows just what the test revealed. Beside the
// bits, a side has a flag for the whole map being revealed, which must be set by a full reveal and
// left alone by a partial one.
class MapReveal : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) cell(x, y).bySeenBy = 0;
    }
    // Returns the number of cells the side has seen and the smallest box around them. With none
    // seen the box keeps its starting values, 99 and -1, which is what the empty cases expect.
    int seenCells(int side, int& minX, int& minY, int& maxX, int& maxY) {
        int n = 0;
        minX = minY = 99;
        maxX = maxY = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!((cell(x, y).bySeenBy >> side) & 1)) continue;
                ++n;
                minX = std::min(minX, x), minY = std::min(minY, y);
                maxX = std::max(maxX, x), maxY = std::max(maxY, y);
            }
        return n;
    }
};

TEST_F(MapReveal, RectanglesAreClippedToTheMap) {
    // The first rectangle covers columns -2 to 7 and rows -3 to 6; clipped, that is 8 by 7, or 56
    // cells. The second keeps columns 12 to 15 and rows 14 and 15, 8 cells. The last ends at
    // -32768 + 32767 = -1, just off the map, and tries the ends of the 16-bit range.
    struct Case {
        int16_t x, y, w, h;
        int cells, minX, minY, maxX, maxY;
    } const cases[] = {
        {-2, -3, 10, 10, 56, 0, 0, 7, 6},
        {12, 14, 10, 10, 8, 12, 14, 15, 15},
        {3, 3, 0, 5, 0, 99, 99, -1, -1},
        {20, 2, 4, 4, 0, 99, 99, -1, -1},
        {-32768, -32768, 32767, 32767, 0, 99, 99, -1, -1},
    };
    for (const Case& c : cases) {
        resetGame();
        msgRevealRect(1, c.x, c.y, c.w, c.h);
        int minX, minY, maxX, maxY;
        EXPECT_EQ(seenCells(1, minX, minY, maxX, maxY), c.cells) << c.x << "," << c.y;
        EXPECT_EQ(minX, c.minX);
        EXPECT_EQ(minY, c.minY);
        EXPECT_EQ(maxX, c.maxX);
        EXPECT_EQ(maxY, c.maxY);
        // The reveal was for side 1, so side 0's bit must stay clear in the same cells.
        EXPECT_EQ(seenCells(0, minX, minY, maxX, maxY), 0);
        EXPECT_EQ(g.Side[1].bMapRevealed, 0);
    }
}

// One seen-by bit per side 0-7: a side from the wire outside that range, or a negative size,
// changes nothing.
TEST_F(MapReveal, BadSidesAndSizesAreRefused) {
    int minX, minY, maxX, maxY;
    for (int16_t side : {-1, 8, 9, 200}) {
        msgRevealRect(side, 0, 0, 16, 16);
        // All eight bits are checked, so a bad side that wrapped round to a valid one, such as 9
        // to 1, would show.
        for (int s = 0; s < 8; ++s) EXPECT_EQ(seenCells(s, minX, minY, maxX, maxY), 0) << side;
    }
    msgRevealRect(0, 10, 10, -5, 3);
    msgRevealRect(0, 10, 10, 3, -5);
    EXPECT_EQ(seenCells(0, minX, minY, maxX, maxY), 0);
}

TEST_F(MapReveal, TheWholeMapOnceEveryCityWasSeen) {
    optHiddenMap.set(g.Options, 1);
    EXPECT_TRUE(hasSeenAllCities(0)); // no city at all
    placeCity(2, 2, 1);
    placeCity(10, 10, 8);
    // The city was placed at (2, 2), yet a seen cell at (3, 3) counts for it, as (10, 11) does for
    // the other: one cell of a city is enough, and it need not be the one it was placed by.
    cell(3, 3).bySeenBy = 1;
    EXPECT_FALSE(hasSeenAllCities(0));
    cell(10, 11).bySeenBy = 1;
    EXPECT_TRUE(hasSeenAllCities(0));
    EXPECT_FALSE(hasSeenAllCities(1));

    revealWholeMap(0);
    int minX, minY, maxX, maxY;
    EXPECT_EQ(seenCells(0, minX, minY, maxX, maxY), 256);
    EXPECT_EQ(g.Side[0].bMapRevealed, 1);
    EXPECT_FALSE(hasSeenAllCities(0)); // revealed already

    optHiddenMap.set(g.Options, 0);
    // Every side's bit is set at both cities, so the option being off is the only reason left for
    // side 1 to get a no.
    cell(2, 2).bySeenBy = cell(10, 10).bySeenBy = 0xFF;
    EXPECT_FALSE(hasSeenAllCities(1));

    msgRevealRect(1, -4, -4, 40, 40); // clipped to the whole map: revealed as well
    EXPECT_EQ(g.Side[1].bMapRevealed, 1);
}

} // namespace
