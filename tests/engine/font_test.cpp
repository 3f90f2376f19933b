/*
 * Loads fonts from a resource container or adds them directly, then draws text and counts or reads
 * pixels to check size, style and position. The font manager and the text style are global: a
 * style set with xSetTextStyle applies to the drawing calls after it. The screen is cleared
 * between checks so that earlier text does not count.
 */
#include "engine/font.h"

#include "engine/res_records.h"
#include "tests/engine/controls_fixture.h"

namespace {

class FontTest : public ControlsTest {
protected:
    static xcFontRec font(int32_t id, int32_t height) {
        xcFontRec r{id, {}, height};
        std::strcpy(r.szFace, platform::kBuiltinFixedFace);
        return r;
    }
    // The reset comes after the container is open and drops fonts already held, so xInit starts
    // from an empty manager.
    void openWithFonts(const std::vector<xcFontRec>& records) {
        writer.xAddTable(xk_CHUNK_FONTS, records);
        openContainer();
        gFontManager.xReset();
    }
};

TEST_F(FontTest, LoadsAtMostSevenFontsAndSkipsRepeatedIds) {
    // Record 0 stays empty so that the number of a record equals its id.
    std::vector<xcFontRec> records(1);
    for (int32_t id = 1; id <= 8; ++id) records.push_back(font(id, 8 + id));
    // The repeated id still uses up one of the seven records read, so id 8 is not loaded although
    // only six fonts are.
    records[3].nId = 2; // the same id again
    openWithFonts(records);
    EXPECT_EQ(gFontManager.xInit(), 0);
    std::vector<int32_t> loaded;
    for (int32_t id = 1; id <= 8; ++id)
        if (gFontManager.xFind(id) >= 0) loaded.push_back(id);
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 4, 5, 6, 7})) << "records 1 to 7; record 3 repeats id 2";
    // Font 7 was made with a height of 8 + 7 = 15.
    EXPECT_EQ(gFontManager.xTextHeight("x", 7), 15);
    EXPECT_EQ(gFontManager.xTextWidth("abc", 4), 3 * 6);
    EXPECT_EQ(gFontManager.xTextWidth("abc", 8), 0) << "no such font";
}

TEST_F(FontTest, MissingChunksAndFacesFail) {
    openContainer();
    EXPECT_EQ(gFontManager.xInit(), 26);
    xcFontRec unknown{3, "No Such Face", 12};
    EXPECT_EQ(gFontManager.xAdd(unknown.nId, unknown.szFace, unknown.nHeight), 7) << "no face map: no font";
    EXPECT_EQ(gFontManager.xAdd(4, platform::kBuiltinFixedFace, 0), 7) << "no height";
    // The id is checked before the face, so even an unknown face gives 0 here.
    EXPECT_EQ(gFontManager.xAdd(kFont, "No Such Face", 12), 0) << "an id already held: nothing happens";
}

TEST_F(FontTest, StylesDrawOutlinesAroundTheText) {
    openWindow();
    // The glyph covers 32 pixels. A shadow moved one pixel right and down shows one column of 8
    // and one row of 4, which share a corner: 11. Style 77 is unknown and draws like plain text.
    const struct {
        uint16_t style;
        int texts, outlines1, outlines2;
    } cases[] = {{xk_STYLE_PLAIN, 32, 0, 0},
                 {xk_STYLE_SHADOW, 32, 11, 0},
                 {xk_STYLE_SHADOWUP, 32, 11, 0},
                 {xk_STYLE_EMBOSSED, 32, 12, 12},
                 {77, 32, 0, 0}};
    // One 4 x 8 glyph: the outlines show where the text does not cover them.
    for (const auto& c : cases) {
        fillScreen(0);
        xSetTextStyle(kFont, 50, 51, 52, c.style);
        xPutText(100, 100, "a");
        EXPECT_EQ(count(90, 90, 30, 30, 50), c.texts) << c.style;
        EXPECT_EQ(count(90, 90, 30, 30, 51), c.outlines1) << c.style;
        EXPECT_EQ(count(90, 90, 30, 30, 52), c.outlines2) << c.style;
    }
    fillScreen(0);
    xSetTextStyle(kFont, 50, 51, 52, xk_STYLE_SHADOW);
    xPutText(100, 100, "a");
    EXPECT_EQ(pixel(104, 109), 51) << "the shadow one pixel down and right";
}

TEST_F(FontTest, AlignmentsAndTargets) {
    openWindow();
    fillScreen(0);
    xSetTextStyle(kFont, 50, 0, 0, 0);
    xPutTextCentred(100, 100, "abc"); // 15 wide: starts at 100 - 7
    EXPECT_EQ(pixel(93, 101), 50);
    EXPECT_EQ(pixel(92, 101), 0);
    // Two characters take 10 pixels, so the text starts at 200 - 10 = 190.
    xPutTextRight(200, 100, "ab");
    EXPECT_EQ(pixel(190, 101), 50);
    EXPECT_EQ(pixel(199, 101), 0) << "the last glyph column is its gap";
    xPutText(636, 476, "clipped at the screen's edge");
    EXPECT_EQ(pixel(639, 477), 50);
    xcBmap* bm = addBitmap(9, 20, 20, [](int, int) { return 0; });
    xPutTextOnBitmap(9, 2, 2, "a");
    // The glyph begins one row below the given y, so text at (2, 2) first shows in row 3; rows are
    // a pitch apart.
    EXPECT_EQ(bm->xPixels()[3 * bm->xPitch() + 2], 50);
    xSetTextStyle(99, 50, 0, 0, 0);
    fillScreen(0);
    xPutText(10, 10, "abc");
    EXPECT_EQ(count(0, 0, 40, 30, 50), 0) << "an unknown font draws nothing";
}

} // namespace
