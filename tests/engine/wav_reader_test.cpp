#include "engine/wav_reader.h"
#include "engine/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::vector<uint8_t> pcmWav(uint32_t dataBytes) {
    std::vector<uint8_t> data(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) data[i] = static_cast<uint8_t>(i * 7);
    return xWriteWav(xPcmFormat(22050, 1, 8), data.data(), dataBytes);
}

void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TEST(WavReader, ReadsTheFormatAndTheDataInPieces) {
    // An odd-sized chunk before the data is skipped with its pad byte.
    std::vector<uint8_t> wav = pcmWav(10);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 36, std::begin(list), std::end(list));
    set32(wav, 4, static_cast<uint32_t>(wav.size() - 8));

    xcWavReader r;
    ASSERT_EQ(r.xOpenMemory(wav.data(), wav.size()), 0);
    EXPECT_EQ(r.xFormat().nSamplesPerSec, 22050u);
    EXPECT_EQ(r.xFormat().wBitsPerSample, 8);
    ASSERT_EQ(r.xStartData(), 0);
    EXPECT_EQ(r.xDataSize(), 10u);
    uint8_t buf[16] = {};
    uint32_t got = 0;
    EXPECT_EQ(r.xReadData(buf, 4, got), 0);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(r.xReadData(buf + 4, 100, got), 0); // never beyond the chunk
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(buf[9], static_cast<uint8_t>(9 * 7));
    EXPECT_EQ(r.xDataLeft(), 0u);
    ASSERT_EQ(r.xStartData(), 0); // rewinds
    EXPECT_EQ(r.xDataLeft(), 10u);

    // A format other than PCM keeps its extra bytes.
    xWaveFormat adpcm = xPcmFormat(22050, 1, 4);
    adpcm.wFormatTag = 2;
    adpcm.extra = {1, 2, 3};
    const std::vector<uint8_t> other = xWriteWav(adpcm, buf, 4);
    ASSERT_EQ(r.xOpenMemory(other.data(), other.size()), 0);
    EXPECT_EQ(r.xFormat().extra, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(r.xStartData(), 0);
}

TEST(WavReader, SizesAreBoundedByTheFile) {
    // The data chunk claims four gigabytes: it is cut to the bytes the file holds.
    std::vector<uint8_t> wav = pcmWav(100);
    set32(wav, 40, 0xFFFFFFF0u);
    set32(wav, 4, 0xFFFFFFF0u);
    xcWavReader r;
    ASSERT_EQ(r.xOpenMemory(wav.data(), wav.size()), 0);
    ASSERT_EQ(r.xStartData(), 0);
    EXPECT_EQ(r.xDataSize(), 100u);
    // A truncated file: what is left of the data.
    ASSERT_EQ(r.xOpenMemory(wav.data(), wav.size() - 30), 0);
    ASSERT_EQ(r.xStartData(), 0);
    EXPECT_EQ(r.xDataSize(), 70u);
}

TEST(WavReader, RefusesDamagedFiles) {
    const std::vector<uint8_t> good = pcmWav(8);
    struct Case {
        const char* what;
        size_t at;      // byte to change, or SIZE_MAX
        uint32_t value; // 32-bit little-endian value written there
        size_t keep;    // bytes of the file kept
        int32_t open, data;
    } cases[] = {
        {"not RIFF", 0, 0x46464952u + 1, SIZE_MAX, xk_WAV_NOT_WAVE, 0},
        {"not WAVE", 8, 0x45564157u + 1, SIZE_MAX, xk_WAV_NOT_WAVE, 0},
        {"no fmt chunk", 12, 0x20746D66u + 1, SIZE_MAX, xk_WAV_NOT_WAVE, 0},
        {"fmt under 16 bytes", 16, 14, SIZE_MAX, xk_WAV_NOT_WAVE, 0},
        {"fmt cut by the file", SIZE_MAX, 0, 30, xk_WAV_NOT_WAVE, 0},
        {"header only", SIZE_MAX, 0, 8, xk_WAV_NOT_WAVE, 0},
        {"no data chunk", 36, 0x61746164u + 1, SIZE_MAX, 0, xk_WAV_NOT_WAVE},
        {"a non-PCM format without its extra size", 20, 2, SIZE_MAX, xk_WAV_BAD_FORMAT, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> wav = good;
        if (c.at != SIZE_MAX) set32(wav, c.at, c.value);
        if (c.at == 20) wav[22] = 1, wav[23] = 0; // the tag is 16 bits: keep the channel count
        if (c.keep != SIZE_MAX) wav.resize(c.keep);
        xcWavReader r;
        EXPECT_EQ(r.xOpenMemory(wav.data(), wav.size()), c.open) << c.what;
        EXPECT_EQ(r.xIsOpen(), c.open == 0) << c.what;
        if (c.open == 0) {
            EXPECT_EQ(r.xStartData(), c.data) << c.what;
        }
    }
    // Extra bytes that claim more than the format chunk holds.
    xWaveFormat f = xPcmFormat(8000, 1, 8);
    f.wFormatTag = 3;
    f.extra = {9, 9};
    std::vector<uint8_t> wav = xWriteWav(f, good.data(), 4);
    wav[36] = 200; // extra size
    xcWavReader r;
    EXPECT_EQ(r.xOpenMemory(wav.data(), wav.size()), xk_WAV_BAD_FORMAT);
    EXPECT_EQ(r.xOpenFile("NO-SUCH.WAV", 0), xk_WAV_CANNOT_OPEN);
}
