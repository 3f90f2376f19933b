/*
 * Follows a picture control from its record to the screen: it takes its size from the picture it
 * names, and xSetPicture later changes both size and pixels at once.
 */
#include "engine/picture_control.h"

#include "tests/engine/controls_fixture.h"

namespace {

using PictureControlTest = ControlsTest;

TEST_F(PictureControlTest, TakesItsSizeFromThePictureAndDropsAnUnknownOne) {
    addBitmap(5, 40, 40, [](int x, int) { return x < 20 ? 70 : 71; });
    addPicture(1, 5, 0, 0, 20, 10);
    addPicture(2, 5, 20, 0, 12, 8);
    list.xAdd(xk_CTL_PICTURE, xcPictureControlRec{1, 50, 60, 1, 1});
    list.xAdd(xk_CTL_PICTURE, xcPictureControlRec{2, 100, 60, 1, 99});
    openWindow();
    auto* p = ctl<xcPictureControl>(1);
    // Edges are inclusive: y 60 and height 10 give y2 = 69. The unknown picture 99 becomes 0 with
    // width 0, so x2 ends at 100 - 1 = 99.
    EXPECT_EQ(p->nWidth, 20);
    EXPECT_EQ(p->y2, 69);
    EXPECT_EQ(pixel(50, 60), 70);
    auto* missing = ctl<xcPictureControl>(2);
    EXPECT_EQ(missing->nPicture, 0);
    EXPECT_EQ(missing->nWidth, 0);
    EXPECT_EQ(missing->x2, 99);
    xSetPicture(1, 2);
    EXPECT_EQ(p->nWidth, 12);
    EXPECT_EQ(pixel(50, 60), 71) << "drawn at once";
    xSetPicture(1, 0);
    EXPECT_EQ(pixel(50, 60), 10) << "no picture: its area repainted";
}

} // namespace
