/*
 * Reduces the scenario's data files to one CRC-32 and holds the answers from which the verdict is
 * made. The files go into the sum in a fixed order, each with its name and length, so machines
 * with equal data get equal sums. scenarioCheckRecord stores one answer at a time and sets the
 * verdict once the last player has reported, measuring each against player 0.
 */
#include "net/scenario_checksum.h"

#include "engine/file.h"
#include "world/file_folders.h"

#include <array>
#include <cstring>
#include <vector>

ScenarioCheckAnswers gScenarioCheck;

namespace {

// The order is part of the sum: adding, removing or moving a name changes the result, so all
// machines need the same list.
constexpr const char* kCheckedFiles[] = {"SCENARIO.DAT", "MAP.DAT",     "CITY.DAT", "RUIN.DAT",  "SITE.DAT",
                                         "SIDES.DAT",    "TERRAIN.DAT", "ITEM.DAT", "MISC.DAT",  "AREA.DAT",
                                         "ARMY.INI",     "CITY.INI",    "HERO.INI", "DIPLOM.INI"};
constexpr uint32_t kChunk = 4096;

std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Each entry is a byte run through eight shifts of the reflected CRC-32 polynomial. For
        // 128, seven shifts bring the bit down to 1 and the eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The running CRC-32 register (before its final inversion) over more bytes.
uint32_t crcAdd(uint32_t crc, const void* data, size_t size) {
    static const std::array<uint32_t, 256> kTable = makeTable();
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t crcAddFile(uint32_t crc, const char* name) {
    // The name goes in with its terminating zero, which parts it from the bytes that follow.
    crc = crcAdd(crc, name, std::strlen(name) + 1);
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, FILE_KIND_SCENARIO)) {
        static const char kMissing[] = "missing";
        // A missing file adds this mark and an empty one adds four zero bytes, so the two give
        // different sums.
        return crcAdd(crc, kMissing, sizeof kMissing);
    }
    const uint32_t size = file.xGetSize();
    // Low byte first whatever the machine's own order: a size of 0x1234 goes in as 34 12 00 00.
    const uint8_t length[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    crc = crcAdd(crc, length, sizeof length);
    std::vector<uint8_t> chunk(kChunk);
    for (uint32_t got = 0; (got = file.xRead(chunk.data(), kChunk)) > 0;)
        crc = crcAdd(crc, chunk.data(), got);
    file.xClose();
    return crc;
}

} // namespace

uint32_t checksumScenarioFiles() {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* name : kCheckedFiles) crc = crcAddFile(crc, name);
    return ~crc;
}

bool scenarioFilesFound() {
    xcFile file;
    return file.xOpen("SCENARIO.DAT", xcFile::kRead, FILE_KIND_SCENARIO);
}

void scenarioCheckClear() {
    gScenarioCheck = ScenarioCheckAnswers();
}

void scenarioCheckRecord(int16_t player, int16_t found, uint32_t checksum, int16_t players) {
    // Keeps the index inside the arrays and inside the game's own number of players.
    if (player < 0 || player >= kCheckPlayers || player >= players) return;
    gScenarioCheck.abReported[player] = 1;
    gScenarioCheck.abFound[player] = found ? 1 : 0;
    gScenarioCheck.adwSum[player] = checksum;
    const int count = players < kCheckPlayers ? players : kCheckPlayers;
    bool same = true;
    for (int p = 0; p < count; ++p) {
        // Until everyone has reported, the state is left as it is: with three players and answers
        // from 0 and 2, the loop stops at 1. A repeated answer replaces the earlier one and the
        // verdict is worked out again.
        if (!gScenarioCheck.abReported[p]) return;
        // Player 0 equals himself, so for him only found counts; if the host lacks the files,
        // nobody can be verified.
        same = same && gScenarioCheck.abFound[p] && gScenarioCheck.adwSum[p] == gScenarioCheck.adwSum[0];
    }
    gScenarioCheck.nState = same ? kCheckVerified : kCheckIncompatible;
}
