#include <gtest/gtest.h>

#include <set>

#include "engine/draw.h"
#include "tests/engine/screen_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

class DrawTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fillScreen(0);
    }
    static Points drawn(uint8_t colour = 9) {
        Points p;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (px(x, y) == colour) p.insert({x, y});
        return p;
    }
};

TEST_F(DrawTest, LinesDrawTheSamePixelsInEitherDirection) {
    struct Case {
        int x1, y1, x2, y2;
        Points expected;
    };
    const Case cases[] = {
        {10, 10, 13, 11, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
        {10, 10, 11, 13, {{10, 10}, {10, 11}, {11, 12}, {11, 13}}},
        {10, 13, 13, 10, {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
        {5, 5, 5, 8, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {7, 2, 4, 2, {{4, 2}, {5, 2}, {6, 2}, {7, 2}}},
        {3, 3, 3, 3, {{3, 3}}},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            fillScreen(0);
            if (reversed)
                xLine(c.x2, c.y2, c.x1, c.y1, 9);
            else
                xLine(c.x1, c.y1, c.x2, c.y2, 9);
            EXPECT_EQ(drawn(), c.expected)
                << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << reversed;
        }
    }
}

TEST_F(DrawTest, OutlinesFillsAndBevels) {
    xRect(2, 2, 1, 3, 9); // width 1: a vertical line
    EXPECT_EQ(drawn(), (Points{{2, 2}, {2, 3}, {2, 4}}));
    fillScreen(0);
    xFillRect({5, 5, 5, 5}, 9);
    EXPECT_EQ(drawn(), (Points{{5, 5}}));
    fillScreen(0);
    xBevel(1, 1, 3, 3, 7, 8);
    // Right and bottom come last, so the corners they share with top and left are dark.
    EXPECT_EQ(screenRows(1, 1, 3, 3),
              (std::vector<std::string>{"\7\7\x8", std::string("\7\0\x8", 3), "\x8\x8\x8"}));
    xSetColour(4);
    xFillOnCurrent(0, 10, 10, 2, 1);
    EXPECT_EQ(drawn(4), (Points{{10, 10}, {11, 10}}));
    EXPECT_EQ(xGetColour(), 4);
}

TEST_F(DrawTest, NothingOutsideTheSurfaceOrWithNegativeSizes) {
    xFill(kW - 2, 5, 4, 4, 9); // past the right edge
    xFill(0, kH - 1, 2, 2, 9); // past the bottom
    xFill(-1, 0, 3, 3, 9);     // left of it
    xFill(5, 5, -3, 4, 9);     // negative width
    xRect(5, 5, 4, -2, 9);     // negative height
    xLine(-1, 0, 3, 0, 9);     // a line that starts outside
    xPlot(kW, 0, 9);
    xFillOn(77, 0, 0, 1, 1, 9); // no such bitmap
    EXPECT_TRUE(drawn().empty());
    // On a bitmap: its own pixels, no screen involved.
    xcBmap* bm = addBitmap(3, 4, 4, [](int, int) { return 0; });
    xLineOn(3, 0, 0, 3, 3, 9);
    xFillOn(3, 3, 3, 2, 2, 9); // past the bitmap's edge
    EXPECT_EQ(bmPixel(bm, 2, 2), 9);
    EXPECT_EQ(bmPixel(bm, 3, 2), 0);
    EXPECT_TRUE(drawn().empty());
}

} // namespace
