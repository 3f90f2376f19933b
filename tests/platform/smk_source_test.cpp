/*
 * Checks the Smacker writer and reader against each other: synthetic frames are coded by writeSmk,
 * written to a temporary file by save and read back through openSmkSource one nextFrame at a time.
 * Later tests damage such a file, by patching header fields or cutting bytes off, and expect a
 * refusal or an early end. The last test covers the writer alone, which answers input it cannot
 * code with an empty vector. The files go to fixed names in the temporary folder, so each save
 * replaces the one before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/smk_writer.h"
#include "platform/video_source.h"
#include "platform/video_stream.h"

using namespace platform;

namespace {

// Each 4x4 block is one flat colour, and f shifts the pattern sideways by a block per frame. In a
// 32x24 picture the indices run from 10 to 56, the top being 10 + 6 + 5 * 8. The palette's green
// is f * 40, so each frame of a five-frame clip has a palette of its own.
std::vector<SmkFrame> stripes(int w, int h, int n) {
    std::vector<SmkFrame> frames(static_cast<size_t>(n));
    for (int f = 0; f < n; ++f) {
        auto& fr = frames[static_cast<size_t>(f)];
        fr.pixels.resize(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                fr.pixels[static_cast<size_t>(y * w + x)] =
                    static_cast<uint8_t>(10 + ((x / 4 + f) % 7) + (y / 4) * 8);
        for (int i = 0; i < 256; ++i)
            fr.palette[static_cast<size_t>(i)] = static_cast<uint32_t>((i * 4) % 256) << 16 |
                                                 static_cast<uint32_t>((f * 40) % 256) << 8 | 0x80;
    }
    return frames;
}

std::string save(const std::vector<uint8_t>& bytes, const char* name) {
    const auto path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace

TEST(SmkSource, DecodesWhatTheWriterWrote) {
    const auto frames = stripes(32, 24, 5);
    // A square wave of 50 samples a period, 0.2 seconds long. It divides evenly over the five
    // frames at 441 samples each.
    SmkSound tone{11025, std::vector<uint8_t>(2205)};
    for (size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = static_cast<uint8_t>(i % 50 < 25 ? 60 : 200);
    for (const bool sounded : {false, true}) {
        const std::string path =
            save(writeSmk(32, 24, 70, frames, sounded ? tone : SmkSound{}), "dv3_smk_roundtrip.smk");
        std::string error;
        auto src = openSmkSource(path, 640, 480, error);
        ASSERT_TRUE(src) << error;
        EXPECT_EQ(src->width(), 32);
        EXPECT_EQ(src->height(), 24);
        EXPECT_EQ(src->frameCount(), 5);
        EXPECT_EQ(src->msPerFrame(), 70);
        // The counter is a running total, so only the difference around this clip's frames tells
        // what its track put out.
        const uint64_t soundBefore = videoSoundFramesOut();
        for (size_t f = 0; f < frames.size(); ++f) {
            ASSERT_TRUE(src->nextFrame()) << f << " sounded " << sounded;
            EXPECT_EQ(std::vector<uint8_t>(src->pixels(), src->pixels() + 32 * 24), frames[f].pixels) << f;
            // Smacker keeps six bits for each colour channel, so the low two bits are masked off
            // before comparing.
            for (size_t i = 0; i < 256; ++i)
                ASSERT_EQ(src->palette()[i] & 0xFCFCFC, frames[f].palette[i] & 0xFCFCFC) << f << " " << i;
            EXPECT_EQ(src->paletteChanged(), true);
        }
        EXPECT_FALSE(src->nextFrame());
        // The track at 11,025 a second comes out at the video sound's 22,050, less the resampler's delay.
        const uint64_t out = videoSoundFramesOut() - soundBefore;
        if (sounded) {
            // 2205 samples doubled make 4410, and the resampler may hold back less than a tenth:
            // more than 3969 must come out, but never more than 4410.
            EXPECT_GT(out, 2 * 2205u * 9 / 10);
            EXPECT_LE(out, 2 * 2205u);
        } else {
            EXPECT_EQ(out, 0u);
        }
    }
}

TEST(SmkSource, RefusesWhatItMustNotDecode) {
    const auto good = writeSmk(32, 24, 70, stripes(32, 24, 3));
    // Patches a copy of the good file with a 32-bit value, low byte first as the header stores it.
    // The cases use offset 4 for the width, 12 for the frame count and 20 for the flags.
    auto with = [&](size_t at, uint32_t v) {
        auto b = good;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int maxW, maxH;
    };
    // The size cases pass limits that the 32x24 picture breaks. With the doubling flag, 24 rows
    // become 48 and exceed 40, though the stored height alone would fit.
    const Case cases[] = {
        {"wider than the screen", good, 16, 480},
        {"taller than the screen", good, 640, 16},
        {"doubled height over the screen", with(20, 4), 640, 40},
        {"no frames", with(12, 0), 640, 480},
        {"huge frame count", with(12, 0xFFFFFFF0u), 640, 480},
        {"huge width", with(4, 0x7FFFFFFFu), 640, 480},
        {"junk", std::vector<uint8_t>(200, 0x41), 640, 480},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 20), 640, 480},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(openSmkSource(save(c.bytes, "dv3_smk_bad.smk"), c.maxW, c.maxH, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_FALSE(openSmkSource("/nonexistent/x.smk", 640, 480, error));
}

TEST(SmkSource, TruncatedFileEndsEarlyWithoutCrash) {
    const auto good = writeSmk(32, 24, 70, stripes(32, 24, 4));
    // The cuts fall inside the last frame's data, halfway, and near the start. Refusing to open is
    // as good as ending early, hence the test of src in the loop, and the limit of 10 stops a
    // reader that never reports the end.
    for (size_t keep : {good.size() - 10, good.size() / 2, size_t{200}}) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(keep));
        std::string error;
        auto src = openSmkSource(save(cut, "dv3_smk_cut.smk"), 640, 480, error);
        int shown = 0;
        while (src && src->nextFrame() && shown < 10) ++shown;
        EXPECT_LT(shown, 4) << keep;
    }
}

// In turn: a width that is no multiple of 4, no frames, no frame time, frames of 640 pixels where
// 768 are due, and 7 samples over two frames, which leaves 3 for each.
TEST(SmkWriter, RefusesSizesItCannotCode) {
    EXPECT_TRUE(writeSmk(30, 24, 70, stripes(30, 24, 1)).empty());
    EXPECT_TRUE(writeSmk(32, 24, 70, {}).empty());
    EXPECT_TRUE(writeSmk(32, 24, 0, stripes(32, 24, 1)).empty());
    EXPECT_TRUE(writeSmk(32, 24, 70, stripes(32, 20, 1)).empty());
    EXPECT_TRUE(writeSmk(32, 24, 70, stripes(32, 24, 2), SmkSound{11025, std::vector<uint8_t>(7)}).empty())
        << "fewer than four samples a frame";
}
