/*
 * Keeps the whole table file in memory and finds a text by following offsets from the group to its
 * record, then to the variant and its characters. The loader checks only the length and the group
 * offsets' extent; record and text offsets are checked at each fetch, and a bad one gives an empty
 * string. Results are copies in the rotating buffers, so they don't point into data.
 */
#include "engine/text_table.h"

#include <cstdio>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/file.h"

xcTextTable gTextTable;

xcTextTable::xcTextTable(const char* fileName) {
    std::snprintf(szFileName, sizeof szFileName, "%s", fileName ? fileName : "");
}

xcTextTable::~xcTextTable() {
    xFree();
}

bool xcTextTable::xReadU32(uint32_t offset, uint32_t& value) const {
    // Compares what is left rather than offset + 4, which could wrap. With 10 bytes and offset 7
    // only 3 are left, so the read is refused.
    if (offset > data.size() || data.size() - offset < 4) return false;
    value = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16 |
            uint32_t(data[offset + 3]) << 24;
    return true;
}

bool xcTextTable::xLoad(const char* fileName) {
    // To load another file, call xFree first.
    if (bLoaded) return true;
    if (fileName) std::snprintf(szFileName, sizeof szFileName, "%s", fileName);
    xcFile file;
    if (!file.xOpen(szFileName, xcFile::kRead, 0)) return false;
    uint8_t header[4];
    // Having these 4 bytes also keeps the subtraction from the file size below from wrapping.
    if (file.xRead(header, 4) != 4) {
        xDebugLog(0, "Text table %s: no length\n", szFileName);
        return false;
    }
    uint32_t length = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                      uint32_t(header[3]) << 24;
    // Never allocate more than the file can hold.
    if (length > file.xGetSize() - 4) {
        xDebugLog(0, "Text table %s: shorter than its length %u\n", szFileName, length);
        return false;
    }
    data.assign(length, 0);
    if (file.xRead(data.data(), length) != length) {
        data.clear();
        xDebugLog(0, "Text table %s: read failed\n", szFileName);
        return false;
    }
    uint32_t first = 0;
    // The first group's record follows the offset array, so its offset is also the array's size:
    // 12 means 3 groups. It must be whole entries and lie within the table.
    if (!xReadU32(0, first) || first < 4 || first % 4 != 0 || first > length) {
        data.clear();
        xDebugLog(0, "Text table %s: bad group offsets\n", szFileName);
        return false;
    }
    nGroups = first / 4;
    bLoaded = true;
    return true;
}

const char* xcTextTable::xGetString(uint16_t group, uint16_t variant) {
    if (!bLoaded || group >= nGroups) return "";
    uint32_t record = 0, countField = 0;
    if (!xReadU32(uint32_t(group) * 4, record) || !xReadU32(record, countField)) return "";
    // The count is signed, so 0xFFFF reads as -1 and is refused below.
    int32_t variants = static_cast<int16_t>(countField & 0xFFFF);
    if (variant == kRandomVariant) {
        // Rolled before the range check, so the result is tested like a variant from the caller.
        variant = static_cast<uint16_t>(xRollDice(1, static_cast<int16_t>(variants), 65535));
    }
    if (variants <= 0 || variant >= variants) return "";
    uint32_t text = 0;
    if (!xReadU32(record + 4 + uint32_t(variant) * 4, text) || text >= data.size()) return "";

    // A buffer is taken only once the text is found; failed fetches don't use one up.
    char* out = szBuffer[nNextBuffer];
    nNextBuffer = static_cast<int16_t>((nNextBuffer + 1) % 4);
    size_t available = data.size() - text;
    size_t n = 0;
    // 79 characters and the NUL fill the buffer. The available count ends a text that has no NUL
    // before the table does.
    while (n < 79 && n < available && data[text + n] != 0) {
        out[n] = static_cast<char>(data[text + n]);
        ++n;
    }
    out[n] = '\0';
    return out;
}

int32_t xcTextTable::xGetVariantCount(uint16_t group) const {
    uint32_t record = 0, countField = 0;
    if (!bLoaded || group >= nGroups || !xReadU32(uint32_t(group) * 4, record) ||
        !xReadU32(record, countField))
        return 0;
    const int32_t variants = static_cast<int16_t>(countField & 0xFFFF);
    return variants > 0 ? variants : 0;
}

void xcTextTable::xFree() {
    data.clear();
    // clear alone would keep the capacity.
    data.shrink_to_fit();
    bLoaded = false;
    nGroups = 0;
}
