/*
 * Reads an area record or the scenario title through a local buffer, so the caller's memory gets
 * file data only after the read has proved long enough.
 */
#include "world/scenario_text.h"

#include <cstring>

#include "engine/file.h"
#include "engine/text_table.h"
#include "world/file_folders.h"

namespace {

constexpr uint32_t kScenarioRecordSize = 376;
constexpr uint32_t kTitleOffset = 56;
constexpr uint32_t kTitleSize = 32;

bool openScenarioOrWorking(xcFile& file, const char* name) {
    return file.xOpen(name, xcFile::kRead, FILE_KIND_SCENARIO) ||
           file.xOpen(name, xcFile::kRead, FILE_KIND_WORKING);
}

void defaultArea(AreaRec* out) {
    // Clearing first supplies the terminator, as the strncpy below stops one byte short of the
    // field.
    std::memset(out, 0, sizeof *out);
    std::strncpy(out->szName, gTextTable.xGetString(6, 0), sizeof out->szName - 1);
    out->nValue = 10;
}

} // namespace

void readAreaRecord(int16_t index, AreaRec* out) {
    if (!out) return;
    xcFile file;
    AreaRec rec{};
    // The tests stop at the first failure, so a negative index opens no file. Index 2 must seek to
    // 68 and yield 34 bytes.
    const bool read = index >= 0 && openScenarioOrWorking(file, "AREA.DAT") &&
                      file.xSeek(index * kAreaRecordSize, 0) == uint32_t(index * kAreaRecordSize) &&
                      file.xRead(&rec, sizeof rec) == sizeof rec;
    if (!read) return defaultArea(out);
    rec.szName[sizeof rec.szName - 1] = '\0';
    *out = rec;
}

void readScenarioTitle(char* out, std::size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    xcFile file;
    char record[kScenarioRecordSize] = {};
    // A file of 88 bytes is enough, the end of the title; the full 376 are not demanded.
    if (!file.xOpen("SCENARIO.DAT", xcFile::kRead, FILE_KIND_SCENARIO) ||
        file.xRead(record, sizeof record) < kTitleOffset + kTitleSize)
        return;
    const std::size_t n = strnlen(record + kTitleOffset, kTitleSize);
    const std::size_t kept = n < size - 1 ? n : size - 1;
    std::memcpy(out, record + kTitleOffset, kept);
    out[kept] = '\0';
}
