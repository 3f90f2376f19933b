#pragma once
// The turn registry of e-mail games: per game and side, how often a turn was opened (counter A)
// and how often the number of person sides changed at the end of a turn (counter B). Kept twice,
// in "DATA\DRV3.REG" and "PICTS\PICTS.DAT", so that removing one file lowers no counter.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct EmailRegistryRec {
    char szGame[12]; // NUL-terminated
    uint32_t dwGame;
    uint16_t nCountA[8];
    uint16_t nCountB[8];
};
#pragma pack(pop)
static_assert(sizeof(EmailRegistryRec) == 48);
static_assert(offsetof(EmailRegistryRec, dwGame) == 12);
static_assert(offsetof(EmailRegistryRec, nCountA) == 16);
static_assert(offsetof(EmailRegistryRec, nCountB) == 32);

inline constexpr const char* kRegistryFiles[2] = {"DATA\\DRV3.REG", "PICTS\\PICTS.DAT"};

// The counter in one registry file; 0 when the file or the record is missing.
uint16_t readRegistryCounter(const char* file, const char* game, uint32_t number, int16_t side,
                             int16_t which);
// Sets the counter of the game's record in one file, the record made from g's counters when new.
// Each record is written whole at its own place and the file is never cut, so an interrupted
// write loses no other record. False when the file could not be written.
bool writeRegistryCounter(const char* file, const char* game, uint32_t number, int16_t side, int16_t which,
                          uint16_t value);
