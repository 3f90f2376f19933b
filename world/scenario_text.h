#pragma once
// Texts of the current scenario's folder: the map area records and the scenario title.

#include <cstddef>
#include <cstdint>

inline constexpr int kAreaRecordSize = 34;
inline constexpr int kMaxAreaRecords = 255; // area byte 255 is "none"

#pragma pack(push, 1)
struct AreaRec {
    char szName[32];
    uint16_t nValue;
};
#pragma pack(pop)
static_assert(sizeof(AreaRec) == kAreaRecordSize);
static_assert(offsetof(AreaRec, nValue) == 32);

// Record `index` of "AREA.DAT" in the scenario's folder, else in the working folder. Without the
// file, or when the record lies past its end, the default record: value 10 and the name of text
// 6/0. The name is always terminated.
void readAreaRecord(int16_t index, AreaRec* out);

// The title of the current scenario folder's "SCENARIO.DAT" (terminated, cut to the buffer); empty
// when the file cannot be read.
void readScenarioTitle(char* out, std::size_t size);
