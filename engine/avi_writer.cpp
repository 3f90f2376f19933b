/*
 * Builds a whole AVI file in memory by appending to one growing byte vector. The pictures are
 * run-length coded first, because the headers need the largest coded size before the first picture
 * is written. After the headers comes the movie data, with a sound chunk ahead of each picture
 * when there is sound, and then an index gathered while that data was written. A chunk's size is
 * not known when it is opened, so open() leaves a zero that close() fills in from the current end
 * of the vector; nested chunks must therefore be closed innermost first.
 */
#include "engine/avi_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/byte_writer.h"

namespace {

class Out {
public:
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) { xPut16(b, v); }
    void u32(uint32_t v) { xPut32(b, v); }
    void tag(const char* t) { xPutId(b, t); }
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
    // Opens a chunk (and a list's kind); close() writes its size.
    size_t open(const char* id, const char* kind = nullptr) {
        tag(id);
        // The caller keeps the position of the size field, not of the tag. A list's kind is
        // written after that field, so it counts as content.
        const size_t at = b.size();
        u32(0);
        if (kind) tag(kind);
        return at;
    }
    void close(size_t at) {
        // The size leaves out the tag, the size field and the padding: 5 bytes of content give
        // size 5, then one zero byte so that the next chunk starts at an even position.
        xSet32(b, at, static_cast<uint32_t>(b.size() - at - 4));
        if (b.size() & 1) u8(0);
    }
};

// Rows bottom-up, each as runs of one colour, an end of line after each and the end of the picture.
std::vector<uint8_t> rle8(const std::vector<uint8_t>& px, int w, int h) {
    // px must hold at least w * h indices, since rows are addressed from w and h alone.
    std::vector<uint8_t> out;
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w;) {
            // A run ends with its row or at 255, the largest count a byte holds: 320 pixels of
            // colour 7 become 255 7, 65 7. The count is at least 1, because a zero count starts an
            // escape code.
            int n = 1;
            while (x + n < w && n < 255 && row[x + n] == row[x]) ++n;
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(row[x]);
            x += n;
        }
        out.push_back(0);
        // The row written last, y == 0, ends with 0 1 (end of picture) instead of 0 0 (end of
        // line).
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

void streamHeader(Out& o, const char* type, const char* handler, uint32_t scale, uint32_t rate,
                  uint32_t length, uint32_t buffer, uint32_t sampleSize, int w, int h) {
    const size_t at = o.open("strh");
    o.tag(type);
    o.tag(handler);
    o.u32(0); // flags
    o.u32(0); // priority and language
    o.u32(0); // initial frames
    o.u32(scale);
    o.u32(rate);
    o.u32(0); // start
    o.u32(length);
    o.u32(buffer);
    o.u32(0xFFFFFFFF); // quality
    o.u32(sampleSize);
    o.u16(0), o.u16(0), o.u16(static_cast<uint32_t>(w)), o.u16(static_cast<uint32_t>(h));
    o.close(at);
}

} // namespace

std::vector<uint8_t> xWriteAvi(const xcAviContent& content) {
    // A rate below 1 becomes 1, which keeps the division for the frame time valid.
    const int w = content.width, h = content.height, fps = std::max(content.framesPerSecond, 1);
    const uint32_t frames = static_cast<uint32_t>(content.frames.size());
    const bool withSound = !content.sound.empty();
    std::vector<std::vector<uint8_t>> pictures;
    size_t largest = 0;
    for (const auto& f : content.frames) {
        pictures.push_back(rle8(f, w, h));
        largest = std::max(largest, pictures.back().size());
    }
    // Rounded up so that all samples fit: 5 samples over 4 frames give (5 + 3) / 4 = 2, written as
    // 2, 2, 1 and 0.
    const size_t soundPerFrame = withSound ? (content.sound.size() + frames - 1) / std::max(frames, 1u) : 0;

    Out o;
    const size_t riff = o.open("RIFF", "AVI ");
    const size_t hdrl = o.open("LIST", "hdrl");
    const size_t avih = o.open("avih");
    // Microseconds per picture: 10 frames a second give 100000.
    o.u32(1000000u / static_cast<uint32_t>(fps));
    o.u32(static_cast<uint32_t>((largest + soundPerFrame * 2) * fps));
    o.u32(0);
    o.u32(0x10); // has an index
    o.u32(frames);
    o.u32(0);
    o.u32(withSound ? 2 : 1);
    o.u32(static_cast<uint32_t>(largest));
    o.u32(static_cast<uint32_t>(w));
    o.u32(static_cast<uint32_t>(h));
    for (int i = 0; i < 4; ++i) o.u32(0);
    o.close(avih);

    const size_t vl = o.open("LIST", "strl");
    streamHeader(o, "vids", "mrle", 1, static_cast<uint32_t>(fps), frames, static_cast<uint32_t>(largest), 0,
                 w, h);
    const size_t vf = o.open("strf");
    o.u32(40);
    o.u32(static_cast<uint32_t>(w));
    // A positive height declares the rows bottom-up, the order in which rle8 codes them.
    o.u32(static_cast<uint32_t>(h));
    o.u16(1);
    o.u16(8);
    o.u32(1); // run-length coded, 8 bits
    o.u32(static_cast<uint32_t>(largest));
    o.u32(0), o.u32(0);
    o.u32(256), o.u32(0);
    for (int i = 0; i < 256; ++i) {
        const platform::Rgb c = content.colours ? content.colours[i] : platform::Rgb{0, 0, 0};
        o.u8(c.b), o.u8(c.g), o.u8(c.r), o.u8(0);
    }
    o.close(vf);
    o.close(vl);

    if (withSound) {
        const size_t al = o.open("LIST", "strl");
        streamHeader(o, "auds", "\0\0\0\0", 1, static_cast<uint32_t>(content.soundRate),
                     static_cast<uint32_t>(content.sound.size()), static_cast<uint32_t>(soundPerFrame * 2), 2,
                     0, 0);
        const size_t af = o.open("strf");
        o.u16(1); // PCM
        o.u16(1);
        o.u32(static_cast<uint32_t>(content.soundRate));
        o.u32(static_cast<uint32_t>(content.soundRate) * 2);
        o.u16(2);
        o.u16(16);
        o.close(af);
        o.close(al);
    }
    o.close(hdrl);

    struct IndexEntry {
        char id[4];
        uint32_t offset, size;
    };
    std::vector<IndexEntry> index;
    const size_t movi = o.open("LIST", "movi");
    // Index offsets count from the list's "movi" kind, which follows the 4-byte size field, so the
    // first chunk has offset 4.
    const size_t moviTag = movi + 4;
    for (uint32_t f = 0; f < frames; ++f) {
        if (withSound) {
            const size_t from = std::min(content.sound.size(), f * soundPerFrame);
            const size_t to = std::min(content.sound.size(), from + soundPerFrame);
            // Noted before open() appends anything, so the offset leads to the chunk's tag.
            index.push_back({{'0', '1', 'w', 'b'},
                             static_cast<uint32_t>(o.b.size() - moviTag),
                             static_cast<uint32_t>((to - from) * 2)});
            const size_t c = o.open("01wb");
            for (size_t i = from; i < to; ++i) o.u16(static_cast<uint16_t>(content.sound[i]));
            o.close(c);
        }
        index.push_back({{'0', '0', 'd', 'c'},
                         static_cast<uint32_t>(o.b.size() - moviTag),
                         static_cast<uint32_t>(pictures[f].size())});
        const size_t c = o.open("00dc");
        o.bytes(pictures[f].data(), pictures[f].size());
        o.close(c);
    }
    o.close(movi);
    const size_t idx = o.open("idx1");
    for (const IndexEntry& e : index) {
        o.bytes(e.id, 4);
        // Marks a key frame: each picture is coded whole and needs no earlier one.
        o.u32(0x10);
        o.u32(e.offset);
        o.u32(e.size);
    }
    o.close(idx);
    o.close(riff);
    return o.b;
}
