/*
 * Exercises the decoding of BMP and PCX pictures, their loading through the bitmap list, copying
 * to and from the screen, and saving as BMP. Valid pictures are built from a pixel formula, so a
 * loaded or decoded pixel can be compared with the value computed for its place; malformed bytes
 * mostly go straight to the decoders. Tests that load by name first write a file to the fixture's
 * folder, then add a record to gBmapList and call xLoad. The list, the palette, the picture source
 * and the write fault are shared state, so the tests that switch on the last two also switch them
 * off.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/bitmap.h"
#include "engine/bmp_file.h"
#include "engine/image.h"
#include "engine/pcx.h"
#include "engine/result_codes.h"
#include "platform/file_system.h"
#include "tests/engine/screen_fixture.h"

namespace {

// Neighbouring pixels differ, and even the smallest value, 20, lies past a 16-entry colour table.
// In a 5 x 3 picture the values run from 20 to 38, so none is the key colour 11.
uint8_t pattern(int x, int y) {
    return static_cast<uint8_t>(20 + x + 7 * y);
}

class BitmapTest : public ScreenTest {
protected:
    // Adds a record without reading anything: the picture file is looked for only at xLoad, so it
    // may be written later or be missing. The name must fit szName with its terminator, since
    // strcpy does not check.
    xcBmap* fileBitmap(int32_t id, const char* name, int32_t group = 0) {
        xcBmapRecord rec{};
        rec.nId = id;
        std::strcpy(rec.szName, name);
        rec.nGroup = group;
        return gBmapList.xAdd(rec);
    }
};

TEST_F(BitmapTest, BmpPixelsAreIndicesWhateverTheColourTable) {
    // A short colour table (16 entries), an odd width (padded rows) and both row orders.
    for (bool topDown : {false, true}) {
        // Five one-byte pixels are padded to eight, so a reader that forgets the padding goes
        // wrong from the second row on.
        folder.write("SHORT.BMP", makeBmp(5, 3, pattern, 16, topDown));
        xcBmap* bm = fileBitmap(1, "SHORT");
        ASSERT_EQ(bm->xLoad(0), 0);
        ASSERT_EQ(bm->nWidth, 5);
        ASSERT_EQ(bm->nHeight, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(bmPixel(bm, x, y), pattern(x, y)) << x << "," << y;
        // Emptying the list frees id 1 for the second pass, which loads the rewritten file into a
        // new entry.
        gBmapList.xRemoveAll();
    }
}

TEST_F(BitmapTest, BmpPixelsAreReadAtTheHeadersOffsetWhenItLeavesAGap) {
    std::string bmp = makeBmp(5, 3, pattern, 16);
    // File header, info header and sixteen four-byte colours: 14 + 40 + 64 = 118.
    const uint32_t tableEnd = 14 + 40 + 4 * 16;
    struct Case {
        const char* what;
        uint32_t offset;
        size_t gap;
    } cases[] = {{"a gap of 10", tableEnd + 10, 10},
                 {"no gap", tableEnd, 0},
                 {"an offset inside the table", 20, 0},
                 {"no offset", 0, 0}};
    // Offsets 20 and 0 point before the end of the table, so the decoder must take the pixels from
    // right after the table instead.
    for (const Case& c : cases) {
        std::string s = bmp;
        // The filler byte is 85, above the pattern's largest value of 38, so reading from the
        // table's end instead of the offset would show. A gap of 0 inserts nothing.
        s.insert(tableEnd, std::string(c.gap, '\x55'));
        put32(s, 10, c.offset);
        xcImage image;
        ASSERT_EQ(xDecodeBmp(reinterpret_cast<const uint8_t*>(s.data()), s.size(), image), 0) << c.what;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(image.pixels[static_cast<size_t>(y) * 5 + x], pattern(x, y)) << c.what;
    }
    std::string past = bmp;
    // Only four bytes remain from this offset, while three padded rows need 24.
    put32(past, 10, static_cast<uint32_t>(bmp.size()) - 4);
    xcImage image;
    EXPECT_EQ(xDecodeBmp(reinterpret_cast<const uint8_t*>(past.data()), past.size(), image),
              xk_ERROR_BADIMAGE)
        << "pixels at the offset would pass the end";
}

TEST_F(BitmapTest, AnImageFileLongerThanAnyValidPictureIsNotRead) {
    folder.write("HUGE.BMP", "");
    // Growing the empty file with truncate puts it one byte over the limit without the test having
    // to write that much data.
    ASSERT_EQ(::truncate(folder.host("HUGE.BMP").c_str(), static_cast<off_t>(kMaxImageFileBytes + 1)), 0);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(xReadImageFile("HUGE.BMP", 0, bytes), xk_ERROR_BADIMAGE);
    EXPECT_TRUE(bytes.empty());
    // This PCX is valid, so falling through to it would make the load return 0 and hide the
    // refusal of the BMP.
    folder.write("HUGE.PCX", makePcx(2, 2, 2, std::string("\x01\x02\x03\x04")));
    xcBmap* bm = fileBitmap(3, "HUGE");
    EXPECT_EQ(bm->xLoad(0), xk_ERROR_BADIMAGE) << "refused, not passed over for the PCX";
}

TEST_F(BitmapTest, BrokenBmpFilesAreRefused) {
    const std::string good = makeBmp(4, 4, pattern);
    // Each call patches a fresh copy of the good file, so a case carries one fault only. The last
    // argument chooses a 32-bit or a 16-bit field, which must match the header field at that
    // position or its neighbour is overwritten too.
    auto with = [&](size_t at, uint32_t v, bool wide = true) {
        std::string s = good;
        wide ? put32(s, at, v) : put16(s, at, v);
        return s;
    };
    // Cutting five bytes leaves 11 of the 16 that the 4 x 4 pixels need, and 40 bytes do not even
    // cover the 54 of the two headers.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not BM", with(0, 0x4D43, false)},
        {"24 bits", with(28, 24, false)},
        {"compressed", with(30, 1)},
        {"colour table past 256", with(46, 300)},
        {"header size past the file", with(14, 0x7FFFFFF0)},
        {"pixels past the end", good.substr(0, good.size() - 5)},
        {"huge", with(18, 100000)},
        {"zero width", with(18, 0)},
        {"shorter than its headers", good.substr(0, 40)},
    };
    for (const auto& [what, bytes] : cases) {
        xcImage image;
        EXPECT_EQ(xDecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  xk_ERROR_BADIMAGE)
            << what;
        // A refusal must not leave a width behind that a caller could take for a decoded picture.
        EXPECT_EQ(image.nWidth, 0) << what;
    }
    // Index 2 is the compressed case, so reordering the table changes what is loaded here. The
    // decoder's error has to come through xLoad unchanged.
    folder.write("BAD.BMP", cases[2].second);
    xcBmap* bm = fileBitmap(2, "BAD");
    EXPECT_EQ(bm->xLoad(0), xk_ERROR_BADIMAGE);
    EXPECT_FALSE(bm->xIsLoaded());
}

TEST_F(BitmapTest, PcxRunsAreBoundedByLinesAndImage) {
    // 3 x 2 picture, 4 bytes per line (one byte of padding per line). A run of 5 x 7 crosses from
    // line 0 into line 1; the last run would run past the picture.
    const std::string encoded = std::string("\xC5\x07", 2) + "\x01" + "\x02" + std::string("\xCA\x09", 2);
    // A byte with its two top bits set holds a count in the other six: C5 means 5 and CA means 10.
    // Two lines of 4 bytes make 8; the first run and the two single bytes use 7, so one byte of
    // the last run is kept.
    const std::string file = makePcx(3, 2, 4, encoded);
    xcImage image;
    ASSERT_EQ(xDecodePcx(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image), 0);
    ASSERT_EQ(image.nWidth, 3);
    ASSERT_EQ(image.nHeight, 2);
    // Line 0: 7 7 7 (pad 7); line 1: 7 1 2 (pad 9, the rest of that run dropped).
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{7, 7, 7, 7, 1, 2}));
}

TEST_F(BitmapTest, BrokenPcxFilesAreRefused) {
    // Bytes below C0 stand for themselves, so 64 of them fill an 8 x 8 picture exactly and 63 fall
    // one short.
    const std::string body(64, '\x05');
    auto with = [&](size_t at, char v) {
        std::string s = makePcx(8, 8, 8, body);
        s[at] = v;
        return s;
    };
    // A lone C1 announces a run of one whose value never comes. Setting the left edge to 20 puts
    // it beyond the right edge of an 8-pixel picture, and 100 bytes end inside the 128-byte
    // header.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated data", makePcx(8, 8, 8, body.substr(0, 63))},
        {"run without its value", makePcx(1, 1, 1, "\xC1")},
        {"line shorter than the width", makePcx(8, 8, 4, body)},
        {"not PCX", with(0, 9)},
        {"4 bits", with(3, 4)},
        {"two planes", with(65, 2)},
        {"max below min", with(4, 20)},
        {"header only", makePcx(8, 8, 8, "").substr(0, 100)},
    };
    for (const auto& [what, bytes] : cases) {
        xcImage image;
        EXPECT_EQ(xDecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  xk_ERROR_BADIMAGE)
            << what;
    }
}

TEST_F(BitmapTest, LoadLooksForBmpThenPcx) {
    folder.write("ONLY.PCX", makePcx(2, 1, 2, "\x03\x04"));
    xcBmap* pcx = fileBitmap(1, "only"); // names are looked up without regard to case
    ASSERT_EQ(pcx->xLoad(0), 0);
    EXPECT_EQ(bmPixel(pcx, 1, 0), 4);
    folder.write("BOTH.PCX", makePcx(2, 1, 2, "\x03\x04"));
    // The BMP is 3 wide and the PCX 2, so the width alone tells which file was loaded.
    folder.write("BOTH.BMP", makeBmp(3, 1, pattern));
    xcBmap* both = fileBitmap(2, "BOTH");
    ASSERT_EQ(both->xLoad(0), 0);
    EXPECT_EQ(both->nWidth, 3);
    EXPECT_EQ(fileBitmap(3, "MISSING")->xLoad(0), xk_ERROR_FILEOPEN);
    // A blank bitmap takes its stored size.
    xcBmap blank;
    blank.xSet(0, "NONE", 0, false, 200, 100, 0);
    ASSERT_EQ(blank.xLoad(0), 0);
    EXPECT_EQ(blank.nWidth, 200);
    EXPECT_EQ(blank.nHeight, 100);
}

TEST_F(BitmapTest, APictureSourceStandsInForTheFilesUntilItIsTakenAway) {
    folder.write("SHOWN.BMP", makeBmp(3, 1, pattern));
    // Static because the source is a plain function pointer: its lambda can capture nothing and so
    // cannot reach a local. It outlives the test, hence the clear for a repeated run.
    static std::vector<std::string> asked;
    asked.clear();
    // A failed ASSERT returns from the test at once; the destructor still removes the source, so
    // later tests do not load through it.
    struct Restore {
        ~Restore() { xSetPictureSource(nullptr); }
    } restore;
    xSetPictureSource([](const char* name, uint32_t kind, xcImage& image) -> int16_t {
        asked.push_back(std::string(name) + "/" + std::to_string(kind));
        // Other names are handed on to the file decoder, so a source can replace some pictures and
        // leave the rest to the folder.
        if (std::string(name) != "MADE") return xDecodePictureFile(name, kind, image);
        xAllocImage(image, 2, 2);
        image.pixels = {1, 2, 3, 4};
        return xk_OK;
    });
    xcBmap* made = fileBitmap(1, "MADE");
    // The location reaches the source as its kind argument, which is why the log below reads
    // MADE/3, while SHOWN keeps 0.
    made->nLocation = 3;
    ASSERT_EQ(made->xLoad(0), 0);
    EXPECT_EQ(made->nWidth, 2);
    EXPECT_EQ(bmPixel(made, 1, 1), 4);
    xcBmap* shown = fileBitmap(2, "SHOWN");
    ASSERT_EQ(shown->xLoad(0), 0);
    EXPECT_EQ(bmPixel(shown, 2, 0), pattern(2, 0));
    xcBmap blank;
    blank.xSet(0, "NONE", 0, false, 4, 4, 0);
    ASSERT_EQ(blank.xLoad(0), 0); // a blank bitmap asks no source
    EXPECT_EQ(asked, (std::vector<std::string>{"MADE/3", "SHOWN/0"}));
    xSetPictureSource(nullptr);
    // No MADE file was ever written, so with the source gone a fresh load has nothing to open.
    made->xUnload();
    EXPECT_EQ(made->xLoad(0), xk_ERROR_FILEOPEN);
}

TEST_F(BitmapTest, GroupKeepsOneLoadedAndReloadsOnUse) {
    folder.write("A.BMP", makeBmp(2, 2, pattern));
    folder.write("B.BMP", makeBmp(3, 3, pattern));
    // Both share group 5, so loading B pushes A out.
    xcBmap* a = fileBitmap(1, "A", 5);
    xcBmap* b = fileBitmap(2, "B", 5);
    ASSERT_EQ(a->xLoad(0), 0);
    ASSERT_EQ(b->xLoad(0), 0);
    EXPECT_FALSE(a->xIsLoaded());
    EXPECT_EQ(a->nWidth, 0); // a file bitmap forgets its size when unloaded
    // Drawing an unloaded bitmap loads it first, which in turn pushes B out. The -1 sizes mean the
    // whole bitmap and must be worked out after the reload, because the width is 0 until then.
    a->xBlitScr(0, 0, -1, -1, 10, 10);
    EXPECT_TRUE(a->xIsLoaded());
    EXPECT_FALSE(b->xIsLoaded());
    EXPECT_EQ(px(11, 11), pattern(1, 1));
}

TEST_F(BitmapTest, FindByIdKeepsTheFirstOfAnIdAndForgetsRemovedOnes) {
    xcBmap* first = fileBitmap(7, "FIRST");
    fileBitmap(7, "SECOND");
    xcBmap* other = fileBitmap(-3, "OTHER");
    EXPECT_EQ(gBmapList.xFind(7), first);
    EXPECT_EQ(gBmapList.xFind(-3), other);
    EXPECT_EQ(gBmapList.xFind(8), nullptr);
    gBmapList.xRemoveAll();
    // The lookup by id has to be emptied with the list, or it would still lead to the removed
    // bitmap.
    EXPECT_EQ(gBmapList.xFind(7), nullptr);
    xcBmap* again = fileBitmap(7, "AGAIN");
    EXPECT_EQ(gBmapList.xFind(7), again);
    gBmapList.xRemoveAll();
}

TEST_F(BitmapTest, ScreenBlitsClipAndKey) {
    fillScreen(1);
    // The diagonal carries the key colour 11 and the other pixels tell their own place: (2, 1)
    // holds 30 + 2 + 4 = 36.
    xcBmap* bm =
        addBitmap(1, 4, 4, [](int x, int y) { return x == y ? 11 : static_cast<uint8_t>(30 + x + 4 * y); });
    // Partly above and left: the visible part, from the source's matching offset.
    bm->xBlitScrAbs(0, 0, -1, -1, -2, -1);
    // With the bitmap placed at (-2, -1), screen (0, 0) shows source (2, 1) and screen (1, 2)
    // shows source (3, 3), on the diagonal. Column 2 would need source column 4, which does not
    // exist, so the background stays.
    EXPECT_EQ(px(0, 0), 30 + 2 + 4);
    EXPECT_EQ(px(1, 1), 30 + 3 + 8);
    EXPECT_EQ(px(1, 2), 11); // an opaque copy draws colour 11 too
    EXPECT_EQ(px(2, 0), 1);
    // Past the right and bottom edges, and wider than the screen on both sides.
    bm->xBlitScrAbs(0, 0, -1, -1, kW - 1, kH - 2);
    EXPECT_EQ(px(kW - 1, kH - 1), 30 + 0 + 4);
    xcBmap* wide = addBitmap(2, kW + 20, 1, [](int x, int) { return static_cast<uint8_t>(x); });
    wide->xBlitScrAbs(0, 0, -1, -1, -10, 20);
    // Ten columns are cut off at each side, so screen column 0 shows source column 10. The check
    // at the right edge compares with an uncast sum and holds only while kW + 9 fits in a byte.
    EXPECT_EQ(px(0, 20), 10);
    EXPECT_EQ(px(kW - 1, 20), kW - 1 + 10);
    // Wholly off the screen: nothing.
    fillScreen(1);
    // Each position touches an edge without overlapping it, so an off-by-one in the clipping would
    // draw a row or column.
    for (auto [dx, dy] : {std::pair{kW, 0}, {-4, 0}, {0, kH}, {0, -4}}) bm->xBlitScrAbs(0, 0, -1, -1, dx, dy);
    EXPECT_EQ(screenRows(0, 0, kW, kH), std::vector<std::string>(kH, std::string(kW, '\1')));
    // Keyed: colour 11 leaves the screen as it was.
    bm->xTransScrAbs(0, 0, 4, 4, 8, 8);
    EXPECT_EQ(px(8, 8), 1);
    EXPECT_EQ(px(9, 8), 31);
    EXPECT_EQ(px(9, 9), 1);
    // A wider row, with key pixels at the edges of sixteen-pixel steps and in the tail.
    const std::set<int> keyed = {0, 7, 15, 16, 31, 32, 34};
    xcBmap* row =
        addBitmap(3, 35, 1, [&](int x, int) { return keyed.count(x) ? 11 : static_cast<uint8_t>(60 + x); });
    row->xTransScrAbs(0, 0, -1, -1, 0, 30);
    for (int x = 0; x < 35; ++x) EXPECT_EQ(px(x, 30), keyed.count(x) ? 1 : 60 + x) << x;
}

TEST_F(BitmapTest, BitmapCopiesRefuseRectanglesOutsideEitherBitmap) {
    xcBmap* src = addBitmap(1, 4, 4, [](int x, int y) { return x == 0 ? 11 : static_cast<uint8_t>(40 + y); });
    xcBmap* dst = addBitmap(2, 6, 6, [](int, int) { return 2; });
    EXPECT_FALSE(src->xBlit(0, 0, 4, 4, dst, 3, 3));  // past the destination
    EXPECT_FALSE(src->xBlit(2, 0, 4, 4, dst, 0, 0));  // past the source
    EXPECT_FALSE(src->xBlit(0, 0, 4, 4, dst, -1, 0)); // left of the destination
    // This pixel lies in the part of the first copy that would have fitted, so a refused copy
    // writes nothing at all, unlike a screen blit, which is clipped.
    EXPECT_EQ(bmPixel(dst, 3, 3), 2);
    // From (2, 2) the four columns and rows end exactly at the destination's edge, which is still
    // accepted.
    EXPECT_TRUE(src->xTransBlit(0, 0, -1, -1, dst, 2, 2));
    EXPECT_EQ(bmPixel(dst, 2, 2), 2); // colour 11 not copied
    EXPECT_EQ(bmPixel(dst, 3, 4), 42);
    EXPECT_TRUE(src->xBlit(0, 0, 1, 1, dst, 0, 0));
    EXPECT_EQ(bmPixel(dst, 0, 0), 11);
}

TEST_F(BitmapTest, GrabsClipToTheScreen) {
    fillScreen(0);
    px(0, 0) = 7;
    px(1, 1) = 8;
    xcBmap grab;
    grab.xCreate(4, 4);
    grab.xGrabScrAbs(-1, -1, 4, 4, 0, 0);
    // The grab starts one pixel above and left of the screen, so screen (0, 0) lands at (1, 1) in
    // the bitmap, not at its corner.
    EXPECT_EQ(bmPixel(&grab, 1, 1), 7);
    EXPECT_EQ(bmPixel(&grab, 2, 2), 8);
    EXPECT_EQ(bmPixel(&grab, 0, 0), 0);
}

TEST_F(BitmapTest, SavedBmpHasPaddedRowsAndThePaletteColours) {
    uint8_t colours[3 * 236] = {};
    // The array starts at palette entry 10, so the red of entry 30 is at 3 x 20 = 60.
    colours[3 * (30 - 10)] = 63; // entry 30 bright red
    gPalette.xSetEntries(10, 236, colours);
    xcBmap* bm =
        addBitmap(1, 10, 3, [](int x, int y) { return x == 0 && y == 2 ? 30 : static_cast<uint8_t>(x); });
    ASSERT_TRUE(bm->xSaveBmp("SHOT.BMP", nullptr));
    const std::string file = folder.read("SHOT.BMP");
    // Headers and 256 four-byte colours take 14 + 40 + 1024 = 1078 bytes; each row of 10 pixels is
    // padded to 12.
    ASSERT_EQ(file.size(), 1078u + 12 * 3);
    EXPECT_EQ(static_cast<uint8_t>(file[2]) | static_cast<uint8_t>(file[3]) << 8, 1078 + 36);
    // Colours are stored blue, green, red, so red is the third byte of the entry.
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 4 * 30 + 2]), 252); // red of entry 30, 63 x 4
    EXPECT_EQ(static_cast<uint8_t>(file[1078]), 30);             // bottom row first
    EXPECT_EQ(file.substr(1078 + 10, 2), std::string(2, '\0'));  // padding
    xcImage back;
    ASSERT_EQ(xDecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), back), 0);
    EXPECT_EQ(back.pixels[2 * 10], 30);
    // A rectangle (inclusive corners) of the bitmap.
    xcRect r{1, 0, 3, 1};
    // Columns 1 to 3 and rows 0 to 1 make 3 x 2 pixels, each row padded to 4 bytes.
    ASSERT_TRUE(bm->xSaveBmp("PART.BMP", &r));
    EXPECT_EQ(folder.read("PART.BMP").size(), 1078u + 4 * 2);
}

TEST_F(BitmapTest, FailedBmpSaveIsReported) {
    xcBmap* bm = addBitmap(1, 4, 4, pattern);
    EXPECT_FALSE(bm->xSaveBmp("NO-SUCH-FOLDER/X.BMP", nullptr));
    folder.write("OLD.BMP", "old");
    // The fault stays on for the whole process until it is cleared. The check between is an
    // EXPECT, not an ASSERT, so a failure there still reaches the clearing call.
    platform::setWriteFaultForTest(true);
    EXPECT_FALSE(bm->xSaveBmp("OLD.BMP", nullptr));
    platform::setWriteFaultForTest(false);
    // A save that fails must leave the earlier file as it was.
    EXPECT_EQ(folder.read("OLD.BMP"), "old");
    // Corners are inclusive, so 4 is one past the last column and row of a 4 x 4 bitmap.
    xcRect outside{2, 2, 4, 4};
    EXPECT_FALSE(bm->xSaveBmp("OUT.BMP", &outside));
}

} // namespace
