#pragma once
// The turn history: the two most important events of each side in the running turn, and
// "HISTORY.DAT" in the working folder, one record per finished turn, read back by the reports.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kHistorySlots = 2;
inline constexpr const char* kHistoryFileName = "HISTORY.DAT";

#pragma pack(push, 1)
struct HistoryEventRec {
    int16_t nKind; // 1-18, higher is more important; 0 an empty slot
    uint16_t nSide;
    uint16_t nType; // by kind
    char szText[16];
    uint16_t nA;
    uint16_t nB;
    uint16_t nC;
};

// A record's header; the owners (one byte per city, 255 razed) and the events follow it.
struct HistoryTurnRec {
    uint16_t nLength; // 72 + cities + 28 x events
    uint16_t nTurn;
    uint32_t nGold[8];
    uint16_t nScore[8];
    uint16_t nCities[8];
    uint16_t nEvents;
    uint16_t reserved;
};
#pragma pack(pop)

static_assert(sizeof(HistoryEventRec) == 28);
static_assert(offsetof(HistoryEventRec, szText) == 6);
static_assert(offsetof(HistoryEventRec, nA) == 22);
static_assert(sizeof(HistoryTurnRec) == 72);
static_assert(offsetof(HistoryTurnRec, nGold) == 4);
static_assert(offsetof(HistoryTurnRec, nScore) == 36);
static_assert(offsetof(HistoryTurnRec, nCities) == 52);
static_assert(offsetof(HistoryTurnRec, nEvents) == 68);

extern HistoryEventRec gHistoryEvent[8][kHistorySlots];
static_assert(sizeof gHistoryEvent == 448);

// The largest "HISTORY.DAT" a game can write: every turn number a record can carry, each with
// all cities and every event slot.
inline constexpr uint32_t kMaxHistoryBytes = 32767u * (72u + 80u + 28u * 16u);

void resetHistoryEvents();
// Keeps the event when it outranks the lower of the side's two slots; an equal kind never
// replaces. The neutral side keeps none. The text is cut to 15 characters.
void recordHistoryEvent(int16_t kind, uint16_t side, uint16_t type, const char* text, uint16_t a, uint16_t b,
                        uint16_t c);
// Writes the record of the turn that ends: turn 1 starts a new file, later turns append their
// record only. A failed write leaves the earlier records as they were (a record an earlier append
// left cut short is dropped first); the events then stay for the next turn and false is returned.
bool appendHistoryRecord();

// The save game's history block: the file's whole records (none when it is missing).
std::vector<uint8_t> readHistoryFileBytes();
// Puts the file back from a save game's block: the bytes (none: no file) and the event table.
// False when the file could not be written; the event table is restored in any case.
bool restoreHistoryFile(const uint8_t* bytes, uint32_t size,
                        const HistoryEventRec (&events)[8][kHistorySlots]);

// Rows for turns 1 to T (T the current turn): rows of finished turns from the file, placed by the
// turn each record carries; the last row from the game in play. Rows the file lacks are 0.
std::vector<std::array<int32_t, 8>> readGoldHistory();
std::vector<std::array<int32_t, 8>> readScoreHistory();
std::vector<std::array<int32_t, 8>> readCityCountHistory();
// T rows of g.nCity owners each, row-major; rows the file lacks are 8.
std::vector<uint8_t> readCityOwnerHistory();

// One block per finished turn in file order, then the running turn's:
// {u16 size = 6 + 28 n, u16 n, u16 turn index (0 = turn 1), n HistoryEventRec}. Empty when the
// file cannot be opened.
std::vector<uint8_t> loadHistoryEvents();
