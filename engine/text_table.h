// The game's user texts, loaded whole from "VORNTEXT.TEX" and fetched by group and variant.
//
// File: u32 N, then N bytes of table. The table starts with a u32 offset per group (the group count
// is the first offset / 4); a group record is an i16 variant count V, 2 bytes of padding and V u32
// offsets of NUL-terminated texts. Offsets are relative to the table's first byte.
#pragma once
#include <cstdint>
#include <vector>

class xcTextTable {
public:
    static constexpr uint16_t kRandomVariant = 65535;

    explicit xcTextTable(const char* fileName = "VORNTEXT.TEX");
    ~xcTextTable();
    xcTextTable(const xcTextTable&) = delete;
    xcTextTable& operator=(const xcTextTable&) = delete;

    // Loads the file (file kind 0); a non-null name replaces the kept one. True when loaded (also
    // when it already was); false when the file is missing, short or malformed.
    bool xLoad(const char* fileName = nullptr);
    // The text, cut to 79 characters, in one of four rotating buffers (valid for the next three
    // fetches); "" when not loaded or when the group or variant is not in the table. Variant 65535
    // picks one of the group's variants with the shared dice.
    const char* xGetString(uint16_t group, uint16_t variant);
    // The group's number of variants; 0 when not loaded or not in the table.
    int32_t xGetVariantCount(uint16_t group) const;
    void xFree();

    bool xIsLoaded() const { return bLoaded; }
    uint32_t xGetGroupCount() const { return nGroups; }

private:
    int16_t nNextBuffer = 0;
    char szBuffer[4][80] = {};
    char szFileName[42] = {};
    std::vector<uint8_t> data;
    bool bLoaded = false;
    uint32_t nGroups = 0;

    bool xReadU32(uint32_t offset, uint32_t& value) const;
};

extern xcTextTable gTextTable;
