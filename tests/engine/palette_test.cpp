/*
 * Checks the game palette as two linked states: the entries gPalette keeps in the 0 to 63 range,
 * and the colours the display ends up with. The fixture puts gPalette on a small headless screen,
 * a test loads or sets entries, and the result is then read back from both sides. Entries 10 to
 * 245 take the game's colours, the entries sampled outside that range keep system colours, and
 * entry 11 stays magenta. The last test needs no screen: it computes the shadow and dim tables and
 * passes them through the file encoder and parser.
 */
#include <gtest/gtest.h>

#include "engine/palette_file.h"
#include "engine/result_codes.h"
#include "tests/engine/screen_fixture.h"

namespace {

class PaletteTest : public ScreenTest {
protected:
    // A palette file of `size` bytes: colour i = (i % 64, (i / 4) % 64, 63 - i % 64), then
    // shadow table bytes 1 and dim table bytes 2.
    static std::string paletteFile(size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            if (i < 768) {
                // Three bytes make one colour, so byte 120 is the first component of entry 40.
                // That entry comes out as (40, 10, 23), the values the tests look for.
                const size_t e = i / 3, k = i % 3;
                s[i] = static_cast<char>(k == 0 ? e % 64 : k == 1 ? (e / 4) % 64 : 63 - e % 64);
            } else {
                s[i] = i < 1024 ? 1 : 2;
            }
        }
        return s;
    }
    // Reads what the display holds, not gPalette's own copy, so a test can tell the two apart.
    static platform::Rgb shown(int i) { return platform::display().palette()[i]; }
};

TEST_F(PaletteTest, FileLengthsDecideTheTables) {
    struct Case {
        size_t size;
        int16_t result;
        uint8_t shadow, dim;
    };
    // 768 bytes hold just the colours, so both tables keep their defaults of 10 and 15. 1024 adds
    // the shadow table and 1280 the dim table. Bytes past 1280 are ignored, while a length that
    // cuts a table or the colours short is refused with 19.
    const Case cases[] = {{768, 0, 10, 15}, {900, 19, 0, 0}, {1024, 0, 1, 15}, {1100, 19, 0, 0},
                          {1280, 0, 1, 2},  {2000, 0, 1, 2}, {700, 19, 0, 0}};
    for (const Case& c : cases) {
        // Starts each case from the defaults. Without it the shadow table of 1s loaded from 1024
        // bytes would still be there when the 1100 byte case expects 10.
        gPalette.xReset();
        gPalette.xCreate(gScreen);
        folder.write("DRV3.PAL", paletteFile(c.size));
        EXPECT_EQ(gPalette.xLoad("DRV3.PAL", 0), c.result) << c.size;
        if (c.result != 0) {
            // A failed load leaves everything as it was.
            EXPECT_EQ(gPalette.xShadowTable()[0], 10) << c.size;
            EXPECT_EQ(gPalette.xDimTable()[0], 15) << c.size;
            EXPECT_EQ(shown(40), (platform::Rgb{0, 0, 0})) << c.size;
            continue;
        }
        EXPECT_EQ(gPalette.xShadowTable()[200], c.shadow) << c.size;
        EXPECT_EQ(gPalette.xDimTable()[200], c.dim) << c.size;
        uint8_t r, g, b;
        gPalette.xGetEntry(40, &r, &g, &b);
        EXPECT_EQ(r, 40);
        EXPECT_EQ(g, 10);
        EXPECT_EQ(b, 23);
        EXPECT_EQ(shown(40), (platform::Rgb{160, 40, 92})); // x 4 on the display
        // Taken from the file, entry 5 would show as (20, 4, 232) and entry 250 as (232, 248, 20).
        EXPECT_EQ(shown(5), (platform::Rgb{128, 0, 128}));  // system colours are not the file's
        EXPECT_EQ(shown(250), (platform::Rgb{0, 255, 0}));
    }
    EXPECT_EQ(gPalette.xLoad("MISSING.PAL", 0), xk_ERROR_PALETTEFILE);
}

TEST_F(PaletteTest, Entry11StaysMagenta) {
    const uint8_t white[6] = {63, 63, 63, 63, 63, 63};
    // The run covers entries 10 and 11, so entry 10 shows that the call took effect while 11
    // resists it.
    gPalette.xSetEntries(10, 2, white);
    uint8_t r, g, b;
    gPalette.xGetEntry(11, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{63, 0, 63}));
    // Full magenta is 255 on the display, not the 252 that 63 x 4 gives for the white of entry 10.
    EXPECT_EQ(shown(11), (platform::Rgb{255, 0, 255}));
    EXPECT_EQ(shown(10), (platform::Rgb{252, 252, 252}));
    uint8_t out[6];
    gPalette.xGetEntries(10, 2, out);
    EXPECT_EQ(out[0], 63);
    EXPECT_EQ(out[3], 63);
    EXPECT_EQ(out[4], 0);
    // Before the palette is on a display, entries read as zeros and setting them does nothing.
    gPalette.xReset();
    gPalette.xSetEntries(10, 1, white);
    gPalette.xGetEntries(10, 2, out);
    // The bytes are added as non-negative ints, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(out[0] + out[3] + out[5], 0);
    gPalette.xGetEntry(11, &r, &g, &b);
    EXPECT_EQ(r, 63); // the copy starts with magenta too
}

TEST_F(PaletteTest, BlackOutThenRestoreStaysBlack) {
    folder.write("DRV3.PAL", paletteFile(768));
    ASSERT_EQ(gPalette.xLoad("DRV3.PAL"), 0);
    // A video's colours go, the game's come back.
    const uint8_t video[3] = {1, 2, 3};
    gPalette.xSetEntries(40, 1, video);
    // Changes entry 41 on the display behind gPalette's back, so xRestore can't rely on its own
    // record of what was changed.
    platform::display().setPalette(41, 1, std::array<platform::Rgb, 1>{{{9, 9, 9}}}.data());
    gPalette.xRestore();
    EXPECT_EQ(shown(41), (platform::Rgb{164, 40, 88}));
    gPalette.xBlackOut();
    // Blacking out also replaces what xRestore puts back: the same call that gave (164, 40, 88)
    // above now leaves entry 41 black.
    gPalette.xRestore();
    EXPECT_EQ(shown(41), (platform::Rgb{0, 0, 0}));
    EXPECT_EQ(shown(11), (platform::Rgb{255, 0, 255}));
    EXPECT_EQ(shown(3), (platform::Rgb{128, 128, 0}));
}

TEST_F(PaletteTest, NearestNeverAnswersZeroAndHonoursTheBias) {
    uint8_t colours[236 * 3] = {};
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        // The array starts at entry 10, so entry 20 lies at byte 30.
        colours[3 * (i - 10)] = r, colours[3 * (i - 10) + 1] = g, colours[3 * (i - 10) + 2] = b;
    };
    // A grey far from the test colour (10, 50, 30) fills the range, which leaves 20 and 21 as the
    // close candidates. Entry 11 is filled too, but xSetEntries keeps it magenta.
    for (int i = 10; i < 246; ++i) set(i, 40, 40, 40);
    set(20, 6, 46, 26);  // darker than the target
    set(21, 12, 52, 32); // lighter, and nearer by more than 100
    gPalette.xSetEntries(10, 236, colours);
    EXPECT_NE(gPalette.xNearest(0, 0, 0, 0), 0); // entry 0 is black too, but never chosen
    EXPECT_EQ(gPalette.xNearest(255, 0, 255, 0), 11);
    EXPECT_EQ(gPalette.xNearest(10, 50, 30, 0), 21);
    // Entry 20 is 4 below the target in each component and entry 21 is 2 above. A bias of -1 makes
    // the darker one win although it is further away.
    EXPECT_EQ(gPalette.xNearest(10, 50, 30, -1), 20);
    EXPECT_EQ(gPalette.xNearest(10, 50, 30, 1), 21);
}

TEST(PaletteFileTest, RoundTripWithComputedTables) {
    xcPaletteFile pal;
    // A grey ramp that repeats every 64 entries, so each grey has several indices. When entry 11
    // becomes magenta, grey 11 can still be found at 75, 139 and 203.
    for (int i = 0; i < 256; ++i) pal.byColours[i][0] = pal.byColours[i][1] = pal.byColours[i][2] = i % 64;
    pal.byColours[11][0] = 63, pal.byColours[11][1] = 0, pal.byColours[11][2] = 63;
    xComputeRemapTables(pal.byColours, pal.byShadow, pal.byDim);
    for (int i = 0; i < 256; ++i) {
        if (i == 11) continue;
        EXPECT_NE(pal.byShadow[i], 11) << i; // a remap never makes a pixel transparent
        EXPECT_NE(pal.byDim[i], 11) << i;
        // In greys one component gives the brightness, so these two checks order shadow, dim and
        // original from dark to light, with ties allowed.
        EXPECT_LE(pal.byColours[pal.byShadow[i]][0], pal.byColours[pal.byDim[i]][0]) << i;
        EXPECT_LE(pal.byColours[pal.byDim[i]][0], pal.byColours[i][0]) << i;
    }
    EXPECT_EQ(pal.byShadow[11], 11);
    // Shadow halves the brightness: grey 60 maps to an entry of grey 30.
    EXPECT_EQ(pal.byColours[pal.byShadow[60]][0], 30);
    const std::vector<uint8_t> bytes = xEncodePaletteFile(pal);
    ASSERT_EQ(bytes.size(), kPaletteFileSize);
    xcPaletteFile back;
    ASSERT_TRUE(xParsePaletteFile(bytes.data(), bytes.size(), back));
    EXPECT_EQ(std::memcmp(&back, &pal, sizeof pal), 0);
}

} // namespace
