/*
 * Packs frames into the chunk forms the decoder reads and joins them into a whole file in memory.
 * The chunk functions each pack one picture or change; xWriteFlic then lays out header, counted
 * frames and ring, with putFrame adding the frame and chunk headers. Sizes and counts known only
 * at the end are written as zero first and filled in afterwards, at a remembered offset, since the
 * vector may move as it grows.
 */
#include "engine/flc_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/byte_writer.h"

namespace {

// Length of the run of equal values from `at`, at most `max`.
int32_t runLength(const uint8_t* row, int32_t at, int32_t width, int32_t max) {
    int32_t n = 1;
    while (at + n < width && n < max && row[at + n] == row[at]) ++n;
    return n;
}

// Packs a row as repeats (positive count, one byte) and literals (negative count, the bytes). The
// row 5 5 5 9 becomes 2, 3, 5, -1, 9, where the leading 2 is the packet count.
void byteRunRow(std::vector<uint8_t>& out, const uint8_t* row, int32_t width) {
    const size_t countAt = out.size();
    out.push_back(0);
    int32_t packets = 0;
    for (int32_t x = 0; x < width; ++packets) {
        // Counts are signed bytes, so a repeat stops at 127 while a literal may reach 128.
        const int32_t run = runLength(row, x, width, 127);
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Literal bytes up to the next run of three or more.
        int32_t n = 0;
        while (x + n < width && n < 128 && runLength(row, x + n, width, 3) < 3) ++n;
        n = std::max(n, 1);
        out.push_back(static_cast<uint8_t>(-n));
        out.insert(out.end(), row + x, row + x + n);
        x += n;
    }
    // The count has one byte and stops at 255; rows with more packets still decode, because the
    // reader goes by the row's width.
    out[countAt] = static_cast<uint8_t>(std::min(packets, 255));
}

uint16_t pairAt(const uint8_t* row, int32_t x) {
    return static_cast<uint16_t>(row[x] | (row[x + 1] << 8));
}

// One changed row of the delta: packets over the pairs (x in pairs), the last odd pixel first.
void deltaRow(std::vector<uint8_t>& out, const uint8_t* prev, const uint8_t* cur, int32_t width) {
    const int32_t pairs = width / 2;
    // Pairs cannot reach the last pixel of an odd width. Its opcode goes before the packet count,
    // and if nothing else changed the count stays 0.
    if ((width & 1) && prev[width - 1] != cur[width - 1]) xPut16(out, 0x8000u | cur[width - 1]);
    const size_t countAt = out.size();
    xPut16(out, 0);
    int32_t packets = 0, x = 0, lastEnd = 0;
    while (x < pairs) {
        // Unchanged pairs are not written; they add to the gap that the next packet skips.
        if (pairAt(prev, 2 * x) == pairAt(cur, 2 * x)) {
            ++x;
            continue;
        }
        // Gaps wider than a skip byte go by empty packets.
        while (2 * (x - lastEnd) > 255) {
            // 254 is the largest even skip in a byte. A gap of 200 pairs is 400 pixels: one empty
            // packet skips 254, and the real packet skips the other 146.
            out.push_back(254);
            out.push_back(0);
            lastEnd += 127;
            ++packets;
        }
        out.push_back(static_cast<uint8_t>(2 * (x - lastEnd)));
        // The run looks at the new row alone, so it may cover unchanged pairs; they are rewritten
        // with the value they already have.
        int32_t rep = 1;
        while (x + rep < pairs && rep < 128 && pairAt(cur, 2 * (x + rep)) == pairAt(cur, 2 * x)) ++rep;
        if (rep >= 3) {
            out.push_back(static_cast<uint8_t>(-rep));
            xPut16(out, pairAt(cur, 2 * x));
            x += rep;
        } else {
            // The pair at x differs, so n is at least 1 and the loop moves on.
            int32_t n = 0;
            while (x + n < pairs && n < 127 && pairAt(prev, 2 * (x + n)) != pairAt(cur, 2 * (x + n))) ++n;
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), cur + 2 * static_cast<std::ptrdiff_t>(x),
                       cur + 2 * static_cast<std::ptrdiff_t>(x + n));
            x += n;
        }
        // The reader's x stands at the end of this packet, and the next skip is measured from
        // there.
        lastEnd = x;
        ++packets;
    }
    xSet16(out, countAt, static_cast<uint32_t>(packets));
}

} // namespace

// rgb[0] is the colour numbered first, not colour 0 of a full table. A count outside 1 to 256 is
// brought into that range.
xcFlicChunk xFlicColourChunk(const uint8_t (*rgb)[3], int32_t first, int32_t count) {
    xcFlicChunk c{xk_FLC_COLOUR, {}};
    count = std::clamp(count, 1, 256);
    xPut16(c.data, 1);
    c.data.push_back(static_cast<uint8_t>(first));
    c.data.push_back(static_cast<uint8_t>(count & 0xFF)); // 0 means 256
    for (int32_t i = 0; i < count; ++i) c.data.insert(c.data.end(), rgb[i], rgb[i] + 3);
    return c;
}

xcFlicChunk xFlicByteRunChunk(const uint8_t* pixels, int32_t width, int32_t height) {
    xcFlicChunk c{xk_FLC_BYTERUN, {}};
    for (int32_t y = 0; y < height; ++y) byteRunRow(c.data, pixels + static_cast<size_t>(y) * width, width);
    return c;
}

xcFlicChunk xFlicDeltaChunk(const uint8_t* previous, const uint8_t* pixels, int32_t width, int32_t height) {
    xcFlicChunk c{xk_FLC_DELTA, {}};
    xPut16(c.data, 0);
    int32_t lines = 0, skipped = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* prev = previous + static_cast<size_t>(y) * width;
        const uint8_t* cur = pixels + static_cast<size_t>(y) * width;
        if (std::memcmp(prev, cur, static_cast<size_t>(width)) == 0) {
            ++skipped;
            continue;
        }
        // Three unchanged rows give 0xFFFD, whose two top bits mark a skip. Those bits allow at
        // most 16384 rows in one skip. Unchanged rows at the bottom are not written at all, and
        // equal pictures give a chunk with a line count of 0.
        if (skipped > 0) xPut16(c.data, static_cast<uint16_t>(-skipped));
        skipped = 0;
        deltaRow(c.data, prev, cur, width);
        ++lines;
    }
    xSet16(c.data, 0, static_cast<uint32_t>(lines));
    return c;
}

xcFlicChunk xFlicCopyChunk(const uint8_t* pixels, int32_t width, int32_t height) {
    return {xk_FLC_COPY, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height)};
}

xcFlicChunk xFlicBlackChunk() {
    return {xk_FLC_BLACK, {}};
}

namespace {

void putFrame(std::vector<uint8_t>& out, const xcFlicFrame& frame) {
    const size_t start = out.size();
    xPut32(out, 0);
    xPut16(out, xk_FLC_FRAME_TYPE);
    xPut16(out, static_cast<uint32_t>(frame.size()));
    // Eight zero bytes bring the frame header to its 16 bytes.
    out.resize(out.size() + 8, 0);
    for (const xcFlicChunk& c : frame) {
        // Chunks keep an even size, as readers of the format expect.
        const size_t size = xk_FLC_CHUNK_HEADER_SIZE + c.data.size() + (c.data.size() & 1);
        // The size counts header and padding, since readers step by it: 5 data bytes give 6 + 5 +
        // 1 = 12.
        xPut32(out, static_cast<uint32_t>(size));
        xPut16(out, c.nType);
        out.insert(out.end(), c.data.begin(), c.data.end());
        if (c.data.size() & 1) out.push_back(0);
    }
    xSet32(out, start, static_cast<uint32_t>(out.size() - start));
}

} // namespace

std::vector<uint8_t> xWriteFlic(const xcFlicContent& content) {
    std::vector<uint8_t> out(xk_FLC_HEADER_SIZE, 0);
    xSet16(out, 4, xk_FLC_TYPE);
    xSet16(out, xk_FLC_AT_FRAMES, static_cast<uint32_t>(content.frames.size()));
    xSet16(out, xk_FLC_AT_WIDTH, static_cast<uint32_t>(content.nWidth));
    xSet16(out, xk_FLC_AT_HEIGHT, static_cast<uint32_t>(content.nHeight));
    xSet16(out, 12, 8); // bits per pixel
    xSet16(out, 14, 3); // written and closed
    xSet32(out, xk_FLC_AT_SPEED, content.nSpeed);
    xSet32(out, xk_FLC_AT_FRAME1, xk_FLC_HEADER_SIZE);
    for (size_t i = 0; i < content.frames.size(); ++i) {
        // A single counted frame leaves this offset at 0; the decoder then works it out from the
        // first frame's size and lands on the ring.
        if (i == 1 && !content.bZeroFrame2Offset)
            xSet32(out, xk_FLC_AT_FRAME2, static_cast<uint32_t>(out.size()));
        putFrame(out, content.frames[i]);
    }
    // The ring is written but not in the header's frame count.
    if (!content.frames.empty()) putFrame(out, content.ring);
    xSet32(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}
