#include "platform/smk_writer.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace platform {

namespace {

// Bits in the order the reader takes them: the least significant bit of each byte first.
class BitWriter {
public:
    void bit(bool b) {
        if (nBits % 8 == 0) bytes.push_back(0);
        if (b) bytes.back() |= static_cast<uint8_t>(1u << (nBits % 8));
        ++nBits;
    }
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bit(((value >> i) & 1) != 0);
    }
    void code(const std::vector<bool>& c) {
        for (bool b : c) bit(b);
    }
    std::vector<uint8_t> bytes;
    size_t nBits = 0;
};

using Codes = std::map<uint32_t, std::vector<bool>>;

// A balanced prefix tree over `values` (at least two): 1 opens a node (left, then right), 0 a leaf
// followed by what `leaf` writes. The code of a leaf is its path, 0 left and 1 right.
template <class Leaf>
void writeTree(BitWriter& out, const std::vector<uint32_t>& values, size_t lo, size_t hi,
               std::vector<bool>& path, Codes& codes, const Leaf& leaf) {
    if (hi - lo == 1) {
        out.bit(false);
        leaf(values[lo]);
        codes[values[lo]] = path;
        return;
    }
    out.bit(true);
    const size_t mid = lo + (hi - lo) / 2;
    path.push_back(false);
    writeTree(out, values, lo, mid, path, codes, leaf);
    path.back() = true;
    writeTree(out, values, mid, hi, path, codes, leaf);
    path.pop_back();
}

// Two leaves at least: a lone leaf would have an empty code.
std::vector<uint32_t> atLeastTwo(std::vector<uint32_t> v, uint32_t spare) {
    if (v.size() < 2) v.push_back(v.empty() || v[0] != spare ? spare : spare + 1);
    return v;
}

// A 16-bit value tree: the low bytes' tree, the high bytes' tree, three escapes, then the tree
// of the values whose leaves are a low and a high code.
Codes writeBigTree(BitWriter& out, const std::vector<uint32_t>& values) {
    std::vector<uint32_t> low, high;
    for (uint32_t v : values) {
        low.push_back(v & 0xFF);
        high.push_back(v >> 8);
    }
    for (auto* half : {&low, &high}) {
        std::sort(half->begin(), half->end());
        half->erase(std::unique(half->begin(), half->end()), half->end());
        *half = atLeastTwo(*half, 0xFE);
    }
    Codes lowCodes, highCodes, codes;
    std::vector<bool> path;
    for (auto [half, halfCodes] : {std::pair{&low, &lowCodes}, std::pair{&high, &highCodes}}) {
        out.bit(true);
        writeTree(out, *half, 0, half->size(), path, *halfCodes, [&](uint32_t v) { out.bits(v, 8); });
        out.bit(false);
    }
    // Escapes no value uses (the cache they name stays outside the tree).
    for (int i = 0; i < 3; ++i) out.bits(0xFFFF, 16);
    writeTree(out, values, 0, values.size(), path, codes, [&](uint32_t v) {
        out.code(lowCodes[v & 0xFF]);
        out.code(highCodes[v >> 8]);
    });
    out.bit(false);
    return codes;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr uint32_t kFill = 3, kSkip = 2; // block types, a run of one block each

// The palette chunk: its length in 4-byte units, then 256 entries of 6-bit components.
std::vector<uint8_t> paletteChunk(const std::array<uint32_t, 256>& palette) {
    std::vector<uint8_t> chunk{0};
    for (uint32_t c : palette)
        for (int shift : {16, 8, 0}) chunk.push_back(static_cast<uint8_t>(((c >> shift) & 0xFF) >> 2));
    while (chunk.size() % 4) chunk.push_back(0);
    chunk[0] = static_cast<uint8_t>(chunk.size() / 4);
    return chunk;
}

} // namespace

std::vector<uint8_t> writeSmk(int width, int height, int msPerFrame, const std::vector<SmkFrame>& frames,
                              const SmkSound& sound) {
    if (width <= 0 || height <= 0 || width % 4 || height % 4 || width > 4096 || height > 4096 ||
        frames.empty() || msPerFrame <= 0)
        return {};
    // A sound chunk holds its length and at least four samples, or the reader refuses it.
    const bool sounded = sound.rate > 0;
    if (sounded && (sound.rate > 0xFFFFFF || sound.samples.size() < 4 * frames.size())) return {};
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int bw = width / 4, bh = height / 4;
    // Each block's colour: its top-left pixel.
    std::vector<std::vector<uint32_t>> types(frames.size());
    std::vector<uint32_t> used{kSkip};
    for (size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].pixels.size() != area) return {};
        for (int by = 0; by < bh; ++by)
            for (int bx = 0; bx < bw; ++bx) {
                const size_t at =
                    static_cast<size_t>(by) * 4 * static_cast<size_t>(width) + static_cast<size_t>(bx) * 4;
                const uint8_t colour = frames[f].pixels[at];
                const bool same = f > 0 && frames[f - 1].pixels[at] == colour;
                const uint32_t type = same ? kSkip : (uint32_t{colour} << 8 | kFill);
                types[f].push_back(type);
                used.push_back(type);
            }
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    used = atLeastTwo(used, 0xFF00 | kFill);

    BitWriter trees;
    for (int i = 0; i < 3; ++i) trees.bit(false); // no block maps, two-colour pairs or full blocks
    trees.bit(true);
    const Codes codes = writeBigTree(trees, used);
    trees.bit(false);
    const uint32_t typeSize = static_cast<uint32_t>(used.size() * 2 + 4) * 4;

    std::vector<std::vector<uint8_t>> bodies;
    uint32_t largestSound = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        std::vector<uint8_t> body = paletteChunk(frames[f].palette);
        if (sounded) {
            const size_t from = sound.samples.size() * f / frames.size(),
                         to = sound.samples.size() * (f + 1) / frames.size();
            largestSound = std::max(largestSound, static_cast<uint32_t>(to - from));
            put32(body, static_cast<uint32_t>(to - from + 4));
            body.insert(body.end(), sound.samples.begin() + static_cast<std::ptrdiff_t>(from),
                        sound.samples.begin() + static_cast<std::ptrdiff_t>(to));
        }
        BitWriter video;
        for (uint32_t type : types[f]) video.code(codes.at(type));
        video.bits(0, 32); // the reader may look ahead
        body.insert(body.end(), video.bytes.begin(), video.bytes.end());
        while (body.size() % 4) body.push_back(0);
        bodies.push_back(std::move(body));
    }

    std::vector<uint8_t> out{'S', 'M', 'K', '2'};
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put32(out, static_cast<uint32_t>(frames.size()));
    put32(out, static_cast<uint32_t>(msPerFrame));
    put32(out, 0);            // flags
    put32(out, largestSound); // audio sizes, one track at most
    for (int i = 1; i < 7; ++i) put32(out, 0);
    put32(out, static_cast<uint32_t>(trees.bytes.size())); // trees
    for (uint32_t size : {16u, 16u, 16u, typeSize}) put32(out, size);
    constexpr uint32_t kSoundPresent = 1u << 30;                                 // uncompressed, 8-bit, mono
    put32(out, sounded ? static_cast<uint32_t>(sound.rate) | kSoundPresent : 0); // audio rates
    for (int i = 1; i < 7; ++i) put32(out, 0);
    put32(out, 0);
    for (size_t f = 0; f < bodies.size(); ++f)
        put32(out, static_cast<uint32_t>(bodies[f].size()) | (f == 0 ? 1u : 0u));
    // Each frame carries its palette, and its share of the sound in track 0.
    for (size_t f = 0; f < bodies.size(); ++f) out.push_back(sounded ? 0x03 : 0x01);
    out.insert(out.end(), trees.bytes.begin(), trees.bytes.end());
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace platform
