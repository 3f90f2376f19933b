/*
 * Loads shape records into a control list, opens the window and checks the stored corners and
 * drawn pixels. Rectangles come out with ordered corners, while a line keeps its direction. The
 * last two tests skip the list and call the corner code directly with extreme numbers.
 */
#include "engine/shape_controls.h"

#include "engine/control_load.h"

#include "tests/engine/controls_fixture.h"

namespace {

using ShapeTest = ControlsTest;

TEST_F(ShapeTest, RectanglesOrderTheirCornersAndLinesKeepTheirDirection) {
    list.xAdd(xk_CTL_FILLEDRECT, xcShapeRec{1, 40, 30, 10, 20, 1, 60});
    list.xAdd(xk_CTL_OUTLINERECT, xcShapeRec{2, 100, 20, 130, 30, 1, 61});
    list.xAdd(xk_CTL_LINE, xcShapeRec{3, 200, 30, 150, 20, 1, 62});
    list.xAdd(xk_CTL_BEVELFRAME, xcBevelFrameRec{4, 300, 20, 330, 30, 1, 63, 64});
    list.xAdd(xk_CTL_FILLEDRECT, xcShapeRec{5, 400, 20, 410, 30, 0, 65});
    openWindow();
    auto* filled = ctl<xcFilledRect>(1);
    EXPECT_EQ(filled->x1, 10);
    // Both corners belong to the shape: 40 - 10 + 1 = 31 wide and 30 - 20 + 1 = 11 high.
    EXPECT_EQ(filled->nWidth, 31);
    EXPECT_EQ(count(10, 20, 31, 11, 60), 31 * 11);
    EXPECT_EQ(pixel(100, 20), 61);
    EXPECT_EQ(pixel(115, 25), 10) << "an outline only";
    EXPECT_EQ(ctl<xcLine>(3)->x1, 200) << "a line keeps its ends";
    EXPECT_EQ(pixel(200, 30), 62);
    EXPECT_EQ(pixel(150, 20), 62);
    EXPECT_EQ(pixel(300, 20), 63);
    EXPECT_EQ(pixel(330, 30), 64);
    EXPECT_EQ(pixel(405, 25), 10) << "an invisible shape is not drawn";
    EXPECT_TRUE(ctl<xcFilledRect>(5)->bDirty) << "and stays dirty";
}

// A damaged record's corners beyond any screen are refused: their width overflowed.
TEST_F(ShapeTest, CornersOffAnyScreenAreRefused) {
    struct Line : xcLine {
        using xcShape::xLoadCorners;
    } line;
    // The width would be 1560281088 + 1835887982 = 3396169070, more than an int32_t holds.
    EXPECT_FALSE(line.xLoadCorners(xk_CTL_LINE, 1, 1560281088, 0, -1835887982, 0, 1, false));
    EXPECT_FALSE(line.xLoadCorners(xk_CTL_LINE, 1, 0, 40000, 0, 0, 1, false));
}

// A damaged record's sizes take the far corner no further than the largest number.
TEST_F(ShapeTest, AFarCornerStopsAtTheLargestNumber) {
    xcLine line;
    // 1330577408 + 1330597711 is about 2.66 billion, so x2 stops at 2147483647; y2 mirrors it
    // below zero.
    xSetControlRect(line, 1330577408, -1330577408, 1330597711, -1330597711);
    EXPECT_EQ(line.x2, INT32_MAX);
    EXPECT_EQ(line.y2, INT32_MIN);
}

} // namespace
