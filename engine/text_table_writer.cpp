/*
 * Checks the groups and adds up the table's size, then fills the buffer in one pass. Two cursors
 * run through it, one over the group records and one over the texts behind them; both count from
 * the table's first byte, which lies 4 bytes into the file.
 */
#include "engine/text_table_writer.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

void putU32(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool xBuildTextTable(const std::vector<std::vector<std::string>>& groups, std::vector<uint8_t>& bytes) {
    // Each refusal comes before the assign below, so a false return leaves bytes empty.
    bytes.clear();
    if (groups.empty()) return false;
    // Layout inside the table: group offsets, group records, texts.
    uint64_t size = groups.size() * 4;
    for (const auto& variants : groups) {
        if (variants.size() > 32767) return false;
        size += 4 + variants.size() * 4;
    }
    for (const auto& variants : groups)
        for (const auto& text : variants) {
            if (text.find('\0') != std::string::npos) return false;
            size += text.size() + 1;
        }
    if (size > std::numeric_limits<uint32_t>::max() - 4) return false;

    // The zero fill supplies the records' padding and the texts' NULs, which the loop only steps
    // over.
    bytes.assign(4 + size, 0);
    putU32(bytes, 0, size);
    const size_t base = 4;
    uint64_t record = groups.size() * 4;
    uint64_t text = record;
    // Groups of 1 and 2 variants have records at 8 and 16, of 8 and 12 bytes, so the texts start
    // at 28.
    for (const auto& variants : groups) text += 4 + variants.size() * 4;
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& variants = groups[g];
        putU32(bytes, base + g * 4, record);
        bytes[base + record] = static_cast<uint8_t>(variants.size());
        bytes[base + record + 1] = static_cast<uint8_t>(variants.size() >> 8);
        for (size_t v = 0; v < variants.size(); ++v) {
            putU32(bytes, base + record + 4 + v * 4, text);
            std::copy(variants[v].begin(), variants[v].end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(base + text));
            text += variants[v].size() + 1;
        }
        record += 4 + variants.size() * 4;
    }
    return true;
}
