/*
 * Unpacks one animation chunk into the pixels of a frame. xDecodeFlicChunk picks a decoder by
 * type; a ChunkReader hands it the bytes and a Writer clips and places the pixels. File colours
 * are mapped at the moment a pixel is written, so a colour chunk has to come before the pixel
 * chunks that rely on it. A delta leaves the pixels it does not name as they were, so the target
 * must still hold the previous frame.
 */
#include "engine/flc_chunks.h"

#include <algorithm>
#include <cstring>

#include "engine/flc_format.h"
#include "engine/palette.h"

namespace {

// Reads within one chunk; a read past its end fails and every later read gives 0.
struct ChunkReader {
    const uint8_t* p;
    uint32_t size;
    uint32_t at = 0;
    bool ok = true;

    // at never passes size, so size - at cannot wrap, and the test holds even for an n so large
    // that at + n would overflow.
    bool has(uint32_t n) {
        if (ok && n <= size - at) return true;
        ok = false;
        return false;
    }
    uint8_t u8() { return has(1) ? p[at++] : 0; }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() {
        if (!has(2)) return 0;
        const uint16_t v = static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
        at += 2;
        return v;
    }
    const uint8_t* take(uint32_t n) {
        if (!has(n)) return nullptr;
        const uint8_t* r = p + at;
        at += n;
        return r;
    }
};

struct Writer {
    xcFlicTarget& t;
    void put(int32_t x, int32_t y, uint8_t colour) const {
        if (x >= 0 && x < t.width && y >= 0 && y < t.height)
            t.pixels[static_cast<size_t>(y) * t.width + x] = t.colourMap[colour];
    }
    void fill(int32_t x, int32_t y, int32_t n, uint8_t colour) const {
        for (int32_t i = 0; i < n; ++i) put(x + i, y, colour);
    }
    void copy(int32_t x, int32_t y, const uint8_t* src, int32_t n) const {
        for (int32_t i = 0; i < n; ++i) put(x + i, y, src[i]);
    }
};

bool colours(ChunkReader& r, xcFlicTarget& t) {
    if (!t.takeColours) return true;
    const uint16_t packets = r.u16();
    int32_t index = 0;
    for (uint16_t k = 0; k < packets && r.ok; ++k) {
        // The skip counts from where the previous packet ended, so index runs on over all packets
        // of the chunk.
        index += r.u8();
        int32_t count = r.u8();
        // A byte cannot hold 256, so 0 stands for the full table.
        if (count == 0) count = 256;
        for (int32_t i = 0; i < count && r.ok; ++i, ++index) {
            // The lookup takes 6-bit components: 255 >> 2 is 63.
            const uint8_t* rgb = r.take(3);
            // Packets that run past the last colour change nothing more.
            if (rgb && index < 256)
                t.colourMap[index] =
                    static_cast<uint8_t>(gPalette.xNearest(rgb[0] >> 2, rgb[1] >> 2, rgb[2] >> 2, 0));
        }
    }
    return r.ok;
}

bool byteRun(ChunkReader& r, const Writer& w) {
    for (int32_t y = 0; y < w.t.height && r.ok; ++y) {
        r.u8(); // the old packet count
        for (int32_t x = 0; x < w.t.width && r.ok;) {
            // A positive count repeats one byte, a negative one copies that many: 3, 7 gives 7 7
            // 7, and -2, 5, 6 gives 5 6. A count of 0 draws nothing but still uses two bytes, so
            // the loop ends when the data does.
            const int32_t count = r.s8();
            if (count >= 0) {
                w.fill(x, y, count, r.u8());
                x += count;
            } else if (const uint8_t* src = r.take(static_cast<uint32_t>(-count))) {
                w.copy(x, y, src, -count);
                x -= count;
            }
        }
    }
    return r.ok;
}

// Each line starts with opcodes told apart by their top two bits: 11 skips rows, 10 sets the last
// pixel of an odd width, and anything else is the packet count.
bool wordDelta(ChunkReader& r, const Writer& w) {
    const uint16_t lines = r.u16();
    int32_t y = 0;
    for (uint16_t line = 0; line < lines && r.ok; ++line) {
        uint16_t op = r.u16();
        while (r.ok && (op & 0xC000) == 0xC000) {
            // 0xFFFD skips 0x10000 - 0xFFFD = 3 rows. The limit stops repeated skips from growing
            // y without end; a y at the height is clipped by put.
            y = std::min(y + (0x10000 - op), w.t.height); // skip rows
            op = r.u16();
        }
        if ((op & 0xC000) == 0x8000) {
            w.put(w.t.width - 1, y, static_cast<uint8_t>(op & 0xFF));
            op = r.u16();
        }
        int32_t x = 0;
        for (uint16_t packet = 0; packet < op && r.ok; ++packet) {
            x += r.u8();
            const int32_t count = r.s8();
            // Counts are in pairs of pixels: 2 copies four bytes, while -3 writes one pair three
            // times, six pixels.
            if (count >= 0) {
                if (const uint8_t* src = r.take(2u * static_cast<uint32_t>(count)))
                    w.copy(x, y, src, 2 * count);
                x += 2 * count;
            } else {
                const uint8_t* pair = r.take(2);
                for (int32_t i = 0; pair && i < -count; ++i, x += 2) w.copy(x, y, pair, 2);
            }
        }
        ++y;
    }
    return r.ok;
}

bool copyFrame(ChunkReader& r, const Writer& w) {
    for (int32_t y = 0; y < w.t.height; ++y) {
        const uint8_t* row = r.take(static_cast<uint32_t>(w.t.width));
        if (!row) return false;
        w.copy(0, y, row, w.t.width);
    }
    return true;
}

} // namespace

bool xDecodeFlicChunk(uint16_t type, const uint8_t* data, uint32_t size, xcFlicTarget& target) {
    ChunkReader r{data, size};
    const Writer w{target};
    switch (type) {
    case xk_FLC_COLOUR:
        return colours(r, target);
    case xk_FLC_BYTERUN:
        return byteRun(r, w);
    case xk_FLC_DELTA:
        return wordDelta(r, w);
    case xk_FLC_BLACK:
        std::fill_n(target.pixels, static_cast<size_t>(target.width) * target.height, target.colourMap[0]);
        return true;
    case xk_FLC_COPY:
        return copyFrame(r, w);
    default:
        // A type not listed counts as decoded, so the rest of the frame is still read.
        return true;
    }
}
