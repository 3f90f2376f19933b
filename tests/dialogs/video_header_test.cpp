/*
 * Checks three small calculations about videos: the size read from the first bytes of a file, the
 * file name a setting selects, and the place on the screen. They work on plain values, with no
 * window and no file on disk; the headers are built in memory with just the fields the reader
 * needs.
 */
#include "dialogs/video_header.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "world/video_choice.h"

namespace {

// Writes the magic at 0, width at 4, height at 8 and flags at 20, low byte first. Bytes past the
// given size are dropped, so a size of 12 keeps width and height but loses the flags.
std::vector<uint8_t> header(const char* magic, uint32_t w, uint32_t h, uint32_t flags, size_t size = 104) {
    std::vector<uint8_t> b(size, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    for (int i = 0; i < 4 && i < static_cast<int>(size); ++i) b[i] = static_cast<uint8_t>(magic[i]);
    put(4, w);
    put(8, h);
    put(20, flags);
    return b;
}

TEST(VideoHeader, SizesComeFromTheSmk2HeaderAndOtherKindsAreRefused) {
    // Flag 0x02 or 0x04 doubles the height, 100 to 200. Doubling 0x80000000 would not fit, so that
    // header is refused. SMKa and SMKb are accepted with a size of 0 by 0.
    const struct {
        std::vector<uint8_t> bytes;
        bool read;
        int32_t w, h;
    } cases[] = {
        {header("SMK2", 320, 200, 0), true, 320, 200},
        {header("SMK2", 320, 100, 0x02), true, 320, 200}, // interlaced
        {header("SMK2", 320, 100, 0x04), true, 320, 200}, // doubled
        {header("SMK2", 320, 200, 0x01), true, 320, 200}, // the ring frame is no height
        {header("SMKa", 320, 200, 0), true, 0, 0},
        {header("SMKb", 320, 200, 0), true, 0, 0},
        {header("SMK4", 320, 200, 0), false, 0, 0},
        {header("RIFF", 320, 200, 0), false, 0, 0},
        {header("SMK2", 320, 200, 0, 12), false, 0, 0}, // cut before the flags
        {header("SMK2", 320, 0x80000000u, 0x02), false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = readSmkHeader(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(size.has_value(), c.read) << c.bytes.size();
        if (!size) continue;
        EXPECT_EQ(size->nWidth, c.w);
        EXPECT_EQ(size->nHeight, c.h);
    }
}

TEST(VideoHeader, TheSettingPicksTheLowFileAndANegativeAxisIsCentred) {
    EXPECT_EQ(videoFileFor("BYE.SMK", kVideoLow), "lo_BYE.SMK");
    EXPECT_EQ(videoFileFor("BYE.SMK", kVideoFull), "BYE.SMK");
    EXPECT_EQ(videoFileFor("BYE.SMK", kVideoNone), "");
    const VideoSize v{320, 200};
    const struct {
        // Each axis is centred by itself: (640 - 320) / 2 is 160 and (480 - 200) / 2 is 140.
        int32_t x, y, wantX, wantY;
    } cases[] = {{-1, -1, 160, 140}, {8, -1, 8, 140}, {-1, 32, 160, 32}, {8, 32, 8, 32}};
    for (const auto& c : cases) {
        const VideoPlace p = placeVideo(v, c.x, c.y, 640, 480);
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y;
    }
}

} // namespace
