/*
 * Keeps the counters of e-mail games in flat files of 48-byte records, one record per game name
 * and number. Reads and writes both scan from the start with findRecord, which yields the matching
 * record or the offset where a new one belongs. A write changes one counter in a copy of the
 * record and puts the whole copy at that offset, replacing a known game in place and appending a
 * new one.
 */
#include "net/email_registry.h"

#include <cstring>

#include "engine/file.h"
#include "world/game_state.h"

namespace {

constexpr uint32_t kRecord = sizeof(EmailRegistryRec);

// Compares at most 11 characters, as many as newRecord stores, so a longer name still finds its
// record: "ALPHABETICAL" is kept and matched as "ALPHABETICA". A stored name without a terminator
// measures 12 and never matches.
bool matches(const EmailRegistryRec& r, const char* game, uint32_t number) {
    const std::size_t n = strnlen(game, sizeof r.szGame - 1);
    return r.dwGame == number && strnlen(r.szGame, sizeof r.szGame) == n &&
           std::memcmp(r.szGame, game, n) == 0;
}

uint16_t& counter(EmailRegistryRec& r, int16_t side, int16_t which) {
    return which == 0 ? r.nCountA[side] : r.nCountB[side];
}

EmailRegistryRec newRecord(const char* game, uint32_t number) {
    // The zeroed record and the copy of one byte less keep the name terminated. Taking the
    // counters from g means a file that lost the record gets back the values the current game
    // carries.
    EmailRegistryRec r{};
    std::strncpy(r.szGame, game, sizeof r.szGame - 1);
    r.dwGame = number;
    std::memcpy(r.nCountA, g.nEmailCodeA, sizeof r.nCountA);
    std::memcpy(r.nCountB, g.nEmailCodeB, sizeof r.nCountB);
    return r;
}

// The offset of the game's record, or of the end of the last whole record when there is none (a
// short or garbled tail counts as the end and is written over).
uint32_t findRecord(xcFile& file, const char* game, uint32_t number, EmailRegistryRec& found, bool& hit) {
    hit = false;
    // Advances past whole records only: 106 bytes without a match give 96, where the 10-byte tail
    // begins.
    uint32_t at = 0;
    file.xRewind();
    for (EmailRegistryRec r{}; file.xRead(&r, kRecord) == kRecord; at += kRecord) {
        if (matches(r, game, number)) {
            found = r;
            hit = true;
            return at;
        }
    }
    return at;
}

bool validSide(int16_t side, int16_t which) {
    return side >= 0 && side < kPlayingSides && (which == 0 || which == 1);
}

} // namespace

uint16_t readRegistryCounter(const char* file, const char* game, uint32_t number, int16_t side,
                             int16_t which) {
    if (!game || !validSide(side, which)) return 0;
    xcFile f;
    if (!f.xOpen(file, xcFile::kRead, 0)) return 0;
    EmailRegistryRec r{};
    bool hit = false;
    findRecord(f, game, number, r, hit);
    return hit ? counter(r, side, which) : 0;
}

bool writeRegistryCounter(const char* file, const char* game, uint32_t number, int16_t side, int16_t which,
                          uint16_t value) {
    if (!game || !validSide(side, which)) return false;
    xcFile f;
    if (!f.xOpen(file, xcFile::kReadWrite, 0)) {
        // A file that will not open for writing is deleted and tried once more before the write is
        // given up.
        xDeleteFile(file);
        if (!f.xOpen(file, xcFile::kReadWrite, 0)) return false;
    }
    EmailRegistryRec r{};
    bool hit = false;
    const uint32_t at = findRecord(f, game, number, r, hit);
    if (!hit) r = newRecord(game, number);
    counter(r, side, which) = value;
    return f.xSeek(static_cast<int32_t>(at), 0) == at && f.xWrite(&r, kRecord) == kRecord;
}
