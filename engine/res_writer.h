// Builds resource container files with the same records the engine reads: the data compiler writes
// "DATA\DRV3.RES" with it, and tests build their containers with it.
#pragma once
#include "engine/res_file.h"

#include <cstdint>
#include <string>
#include <vector>

// One control list being built: each control's type word followed by its record.
class xcControlListWriter {
public:
    // False (and nothing added) when the record's size is not the type's.
    bool xAdd(uint32_t type, const void* record, uint32_t size);
    template <class Rec>
    bool xAdd(uint32_t type, const Rec& record) {
        return xAdd(type, &record, sizeof record);
    }
    uint32_t xCount() const { return dwCount; }
    const std::vector<uint8_t>& xData() const { return data; }

private:
    std::vector<uint8_t> data;
    uint32_t dwCount = 0;
};

class xcResWriter {
public:
    // Chunks are written in the order added (a reader finds the first of a type and id).
    void xAddChunk(uint32_t type, uint32_t id, uint32_t count, uint32_t recordSize, const void* data,
                   uint32_t length);
    // A table chunk (id 0) whose record i is records[i]; record 0 is the unused one.
    template <class Rec>
    void xAddTable(uint32_t type, const std::vector<Rec>& records) {
        xAddChunk(type, 0, static_cast<uint32_t>(records.size()), sizeof(Rec), records.data(),
                  static_cast<uint32_t>(records.size() * sizeof(Rec)));
    }
    void xAddControlList(int32_t listId, const xcControlListWriter& list);

    // The whole file: magic and chunks.
    std::vector<uint8_t> xBuild() const;
    // Writes the file at a host path through a temporary file; false on any failure.
    bool xSave(const std::string& path) const;

private:
    std::vector<uint8_t> body;
};
