/*
 * Opens faces by name and height, measures text with them and inspects the pixels they set. The
 * built-in face gives exact figures, while the installed one is held only to relations between its
 * measuring and its drawing. Named files go into a face map shared by the whole process, so the
 * test that fills it also clears it before, between and after its steps.
 */
#include "platform/font_raster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The columns a text sets on an 8-bit surface, drawn at (x, 0).
std::vector<uint8_t> drawn(const platform::FontRaster& f, const char* text, int x, int w, int h) {
    // Rows are packed, so the pixel at (x, y) is px[y * w + x]; 0 means untouched and 7 is the
    // text's colour.
    std::vector<uint8_t> px(static_cast<size_t>(w * h), 0);
    f.draw({px.data(), w, w, h}, x, 0, text, 7);
    return px;
}

TEST(FontRasterTest, BuiltinFaceHasFixedMetrics) {
    auto f = platform::openFont(platform::kBuiltinFixedFace, 12);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cellHeight(), 12);
    EXPECT_EQ(f->textWidth("abc d"), 5 * 6);
    EXPECT_EQ(f->textWidth("\x01\x81"), 0) << "control and undefined characters take no room";
    // The advance is 6, so the block is 5 wide and covers columns -2 to 2; columns 0 to 2 survive
    // the clipping and column 3 is the gap.
    const auto px = drawn(*f, "a", -2, 10, 12);
    EXPECT_EQ(px[1 * 10 + 0], 7) << "clipped at the surface's left edge";
    EXPECT_EQ(px[1 * 10 + 2], 7) << "a glyph is a block as wide as its advance less one";
    EXPECT_EQ(px[1 * 10 + 3], 0);
    EXPECT_FALSE(platform::openFont(platform::kBuiltinFixedFace, 0));
}

TEST(FontRasterTest, WindowsCharactersMapToUnicode) {
    EXPECT_EQ(platform::unicodeOf1252('A'), U'A');
    EXPECT_EQ(platform::unicodeOf1252(0x80), U'\u20AC');
    EXPECT_EQ(platform::unicodeOf1252(0x9F), U'\u0178');
    EXPECT_EQ(platform::unicodeOf1252(0x81), 0u);
    EXPECT_EQ(platform::unicodeOf1252(0xE9), U'\u00E9');
}

TEST(FontRasterTest, FaceMapsNamePlainFilesOnly) {
    std::vector<std::string> problems;
    const auto map = platform::parseFaceMap(
        "# faces\nDravans Sans = SANS.TTF\r\n  Bad Line\nUp = ..\\SANS.TTF\nDisplay=DISPLAY.TTF # title\n",
        &problems);
    // Of the four lines after the comment, one has no equals sign and one names a path rather than
    // a plain file; both become problems and the other two become entries.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0], (std::pair<std::string, std::string>{"Dravans Sans", "SANS.TTF"}));
    EXPECT_EQ(map[1].second, "DISPLAY.TTF");
    EXPECT_EQ(problems.size(), 2u);
}

TEST(FontRasterTest, RealFaceDrawsWithinWhatItMeasures) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    platform::clearFaceMap();
    EXPECT_FALSE(platform::openFont("Any Face", 14)) << "no face map: nothing to substitute";
    platform::setFaceFile("DejaVu Sans", kDejaVu);
    auto f = platform::openFont("dejavu sans", 14);
    ASSERT_TRUE(f);
    EXPECT_GE(f->cellHeight(), 14);
    const char* text = "Hallo Welt \xE9\x80";
    int sum = 0;
    for (const char* c = text; *c; ++c) sum += f->advance(static_cast<unsigned char>(*c));
    EXPECT_EQ(f->textWidth(text), sum);
    // The text starts at column 4 with 4 spare columns after it, and the count below forgives one
    // column of overhang on either side.
    const int w = f->textWidth(text) + 8, h = f->cellHeight();
    const auto px = drawn(*f, text, 4, w, h);
    int set = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[static_cast<size_t>(y * w + x)]) {
                ++set;
                outside += x < 3 || x > w - 4;
            }
    EXPECT_GT(set, 50);
    EXPECT_EQ(outside, 0) << "glyphs stay within the measured width";
    EXPECT_TRUE(platform::openFont("Unknown Face", 14)) << "an unknown face takes the map's first";
    platform::clearFaceMap();
    platform::setFaceFile("Broken", "/nonexistent/font.ttf");
    EXPECT_FALSE(platform::openFont("Broken", 14));
    platform::clearFaceMap();
}

} // namespace
