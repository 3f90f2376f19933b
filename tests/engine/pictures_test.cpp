/*
 * Loads the picture table from a resource container and draws pictures from it. A picture is a
 * rectangle of a listed bitmap, copied to the screen with or without transparency, or a custom one
 * that is handed to the window's paint callback. The container has to be written and opened before
 * gPictureList.xInit, and the main screen opened with its callback before a custom picture is
 * drawn.
 */
#include <gtest/gtest.h>

#include "engine/draw.h"
#include "engine/pictures.h"
#include "engine/result_codes.h"
#include "tests/engine/window_fixture.h"

namespace {

xcPictureRecord pictureRec(int32_t id, int32_t bitmap, int32_t sx, int32_t sy, int32_t w, int32_t h,
                           int32_t transparent = 0, int32_t custom = 0) {
    // The record's order differs from the parameters: the transparent and custom flags come before
    // the rectangle.
    return {id, bitmap, transparent, custom, sx, sy, w, h};
}

class PictureTest : public WindowTest {
protected:
    void TearDown() override {
        // The list is global, so pictures left in it would be seen by the next test.
        gPictureList.xClear();
        WindowTest::TearDown();
    }
    // The callback is a plain function with no pointer to the test, so its calls are collected in
    // a static. That outlives a single test and has to be cleared before use.
    static std::vector<std::array<int32_t, 4>>& paints() {
        static std::vector<std::array<int32_t, 4>> p;
        return p;
    }
    static void onPaint(int32_t a, int32_t b, int32_t c, int32_t d) { paints().push_back({a, b, c, d}); }
};

TEST_F(PictureTest, TableFromTheContainer) {
    // A table with only the unused record 0 gives no pictures and no error.
    writer.xAddTable(xk_CHUNK_PICTURES, std::vector<xcPictureRecord>(1));
    openContainer();
    EXPECT_EQ(gPictureList.xInit(), 0);
    EXPECT_EQ(gPictureList.xCount(), 0);
}

TEST_F(PictureTest, MissingOrBadTable) {
    openContainer();
    EXPECT_EQ(gPictureList.xInit(), xk_ERROR_NOPICTCHUNK);
    // The first container has to be closed before another file is opened through the same global.
    gResFile.xClose();
    xcResWriter w;
    // Two records of 20 bytes: the chunk is found this time, but its record size is not that of a
    // picture record.
    std::vector<uint8_t> wrongSize(2 * 20);
    w.xAddChunk(xk_CHUNK_PICTURES, 0, 2, 20, wrongSize.data(), static_cast<uint32_t>(wrongSize.size()));
    ASSERT_TRUE(w.xSave(folder.host("DATA/DRV3.RES")));
    ASSERT_EQ(gResFile.xOpen(), 0);
    EXPECT_EQ(gPictureList.xInit(), xk_ERROR_PICTRECORD);
}

TEST_F(PictureTest, DrawsItsRectangleOrAsksThePaintCallback) {
    writer.xAddTable(xk_CHUNK_PICTURES, std::vector<xcPictureRecord>{{},
                                                                     pictureRec(7, 3, 2, 0, 2, 1),
                                                                     pictureRec(8, 3, 0, 0, 2, 1, 1),
                                                                     pictureRec(9, 44, 0, 0, 2, 1),
                                                                     pictureRec(10, 3, 0, 0, 2, 1, 0, 1)});
    mainTemplate(1, templateRec(0, 640, 480));
    openContainer();
    ASSERT_EQ(gPictureList.xInit(), 0);
    // Record 0 is not counted, so five records give four pictures.
    ASSERT_EQ(gPictureList.xCount(), 4);
    xcBmapRecord rec{};
    rec.nId = 3;
    std::strcpy(rec.szName, "None");
    rec.nWidth = 4;
    rec.nHeight = 1;
    xcBmap* bm = gBmapList.xAdd(rec);
    ASSERT_EQ(bm->xLoad(0), 0);
    // 11 is the transparent colour, and the other values differ so that a pixel shows which column
    // it came from.
    const uint8_t row[4] = {11, 21, 22, 23};
    std::memcpy(bm->xLock(nullptr, nullptr, nullptr), row, 4);
    bm->xUnlock();
    ASSERT_EQ(gDialogStack.xOpenMainScreen(1, nullptr, nullptr, nullptr, nullptr, onPaint, -1), 0);
    // Drops calls made while the main screen was opening.
    paints().clear();

    xFill(0, 0, 8, 1, 5);
    gPictureList.xFind(7)->xDraw(0, 0, 0);
    gPictureList.xFind(8)->xDraw(2, 0, 0);
    gPictureList.xFind(9)->xDraw(4, 0, 0); // its bitmap is not in the list
    // Picture 7 starts at column 2 of the bitmap, so 22 and 23 arrive at x 0 and 1.
    EXPECT_EQ(pixel(0, 0), 22);
    EXPECT_EQ(pixel(1, 0), 23);
    EXPECT_EQ(pixel(2, 0), 5); // transparent
    EXPECT_EQ(pixel(3, 0), 21);
    EXPECT_EQ(pixel(4, 0), 5);
    int32_t x, y, w, h;
    gPictureList.xFind(7)->xGetRect(&x, &y, &w, &h);
    EXPECT_EQ((std::array<int32_t, 4>{x, y, w, h}), (std::array<int32_t, 4>{2, 0, 2, 1}));

    gPictureList.xFind(10)->xDraw(30, 40, -1);
    gPictureList.xFind(10)->xDraw(30, 40, 3);
    // With -1 the callback gets the picture's own id, 10, as its first value; otherwise it gets
    // the number passed to xDraw, here 3. The last value is the picture's id in both calls.
    EXPECT_EQ(paints(), (std::vector<std::array<int32_t, 4>>{{10, 30, 40, 10}, {3, 30, 40, 10}}));
}

} // namespace
