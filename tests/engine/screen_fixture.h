// A small headless screen with the palette on it, an empty bitmap list and a fresh working
// folder, for the drawing tests; plus builders of BMP and PCX files.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim_cursor.h"
#include "engine/bitmap_list.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "platform/display.h"
#include "tests/support/temp_folder.h"

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;
    TempGameFolder folder;

    void SetUp() override {
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gScreen = new xcScreen(kW, kH);
        ASSERT_TRUE(gScreen->xIsValid());
        gPalette.xCreate(gScreen);
    }
    void TearDown() override {
        gAnimCursor = nullptr;
        gBmapList.xRemoveAll();
        delete gScreen;
        gScreen = nullptr;
        gPalette.xReset();
    }

    static uint8_t& px(int x, int y) {
        return platform::display().pixels()[y * platform::display().pitch() + x];
    }
    static void fillScreen(uint8_t c) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px(x, y) = c;
    }
    // Pixels of the screen rectangle as rows of bytes, for compact comparisons.
    static std::vector<std::string> screenRows(int x, int y, int w, int h) {
        std::vector<std::string> rows;
        for (int r = 0; r < h; ++r) {
            std::string s;
            for (int c = 0; c < w; ++c) s += static_cast<char>(px(x + c, y + r));
            rows.push_back(s);
        }
        return rows;
    }

    // A blank bitmap of the list, loaded and filled by f(x, y).
    static xcBmap* addBitmap(int32_t id, int w, int h, const std::function<uint8_t(int, int)>& f,
                             bool transparent = false, int32_t group = 0) {
        xcBmapRecord rec{};
        rec.nId = id;
        std::strcpy(rec.szName, "None");
        rec.nTransparent = transparent;
        rec.nWidth = w;
        rec.nHeight = h;
        rec.nGroup = group;
        xcBmap* bm = gBmapList.xAdd(rec);
        EXPECT_EQ(bm->xLoad(0), 0);
        int32_t pitch = 0;
        uint8_t* p = bm->xLock(&pitch, nullptr, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[y * pitch + x] = f(x, y);
        bm->xUnlock();
        return bm;
    }
    static uint8_t bmPixel(xcBmap* bm, int x, int y) { return bm->xPixels()[y * bm->xPitch() + x]; }
};

inline void put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, size_t at, uint32_t v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

// An uncompressed 8-bit BMP of pixels f(x, y) with a colour table of `colours` entries (0: 256
// entries, counted as 0 in the header), rows bottom-up unless topDown.
inline std::string makeBmp(int w, int h, const std::function<uint8_t(int, int)>& f, uint32_t colours = 0,
                           bool topDown = false) {
    const uint32_t table = colours ? colours : 256, row = (w + 3) & ~3;
    std::string s(14 + 40 + 4 * table + row * h, '\0');
    put16(s, 0, 0x4D42);
    put32(s, 2, static_cast<uint32_t>(s.size()));
    put32(s, 10, 14 + 40 + 4 * table);
    put32(s, 14, 40);
    put32(s, 18, static_cast<uint32_t>(w));
    put32(s, 22, static_cast<uint32_t>(topDown ? -h : h));
    put16(s, 26, 1);
    put16(s, 28, 8);
    put32(s, 46, colours);
    for (uint32_t i = 0; i < table; ++i)
        s[54 + 4 * i] = static_cast<char>(255 - i); // nothing like our palette
    const size_t pixels = 54 + 4 * table;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s[pixels + (topDown ? y : h - 1 - y) * row + x] = static_cast<char>(f(x, y));
    return s;
}

// A PCX header for a w x h picture with `line` bytes per line, followed by the encoded bytes.
inline std::string makePcx(int w, int h, int line, const std::string& encoded) {
    std::string s(128, '\0');
    s[0] = 10;
    s[2] = 1;
    s[3] = 8;
    put16(s, 8, static_cast<uint32_t>(w - 1));
    put16(s, 10, static_cast<uint32_t>(h - 1));
    s[65] = 1;
    put16(s, 66, static_cast<uint32_t>(line));
    return s + encoded;
}
