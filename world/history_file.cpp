/*
 * Keeps the history of a game as one variable-length record per finished turn. During a turn
 * recordHistoryEvent fills gHistoryEvent; at its end appendHistoryRecord joins those events with
 * gold, scores, city counts and city owners, writes the record and empties the table. The readers
 * walk the file through forEachRecord and add the running turn from live state. Records do not
 * store the number of cities, so g.nCity must already be that of the game before the file is read
 * or extended.
 */
#include "world/history_file.h"

#include <cstring>

#include "engine/file.h"
#include "platform/file_system.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

HistoryEventRec gHistoryEvent[8][kHistorySlots];

namespace {

constexpr uint8_t kRazedOwner = 255;
// The first number past the playing sides 0-7, so a missing turn is never shown as one of theirs.
constexpr uint8_t kNoOwnerRow = 8; // a turn the file lacks

// Bounds every index into g.City here and keeps a negative count from turning into a huge size_t:
// -1 gives 0.
int cityCount() {
    return g.nCity < 0 ? 0 : (g.nCity > kMaxCities ? kMaxCities : g.nCity);
}

bool sidePlays(int s) {
    return g.Side[s].bInGame && g.Side[s].bAlive;
}

// A city at level 0 counts as razed whatever its nOwner still says.
uint8_t liveOwner(const CityRec& c) {
    return c.nLevel == 0 ? kRazedOwner : c.nOwner;
}

// Calls visit(header, owners, events) for each well-formed record in file order; stops at the first
// record whose length is too small for its cities and events or runs past the end (an append cut
// short). Returns where the well-formed records end.
template <typename Visit>
std::size_t forEachRecord(const std::vector<uint8_t>& file, Visit visit) {
    const std::size_t cities = static_cast<std::size_t>(cityCount());
    std::size_t at = 0;
    while (at + sizeof(HistoryTurnRec) <= file.size()) {
        HistoryTurnRec head;
        // Records have no fixed alignment: with 35 cities and no events one takes 107 bytes, so
        // the next starts at an odd offset. Copying the header out works at any offset.
        std::memcpy(&head, file.data() + at, sizeof head);
        // With 80 cities and 3 events this is 72 + 80 + 84 = 236 bytes. A longer nLength is
        // accepted and the extra bytes are skipped.
        const std::size_t needed = sizeof head + cities + sizeof(HistoryEventRec) * head.nEvents;
        // Passing this check lets visitors read all owners and events without bounds checks of
        // their own. It also makes nLength at least 72, so the walk always moves on.
        if (head.nLength < needed || at + head.nLength > file.size()) break;
        visit(head, file.data() + at + sizeof head, file.data() + at + sizeof head + cities);
        at += head.nLength;
    }
    return at;
}

std::size_t wholeRecordsEnd(const std::vector<uint8_t>& file) {
    return forEachRecord(file, [](const HistoryTurnRec&, const uint8_t*, const uint8_t*) {});
}

// Where this game's whole records end in the file, as last written or checked; -1 unknown. It spares
// each round a walk over the whole file.
int64_t gHistoryEnd = -1;

// Adds the record at the end of the whole records: a tail an earlier append left when it was cut
// short goes first, and a write that falls short is cut off again, so the file keeps whole records.
bool appendToFile(const std::vector<uint8_t>& record) {
    platform::FileHandle file;
    if (!file.open(kHistoryFileName, platform::OpenMode::Append)) return false;
    const int64_t size = file.size();
    if (size < 0) return false;
    // The whole file is read only when the end is unknown or lies past the actual size, as when a
    // shorter file has taken its place.
    if (gHistoryEnd < 0 || gHistoryEnd > size) {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
        file.seek(0, 0);
        if (file.read(bytes.data(), bytes.size()) != bytes.size()) return false;
        gHistoryEnd = static_cast<int64_t>(wholeRecordsEnd(bytes));
    }
    if ((size != gHistoryEnd && !file.truncate(gHistoryEnd)) || file.seek(gHistoryEnd, 0) != gHistoryEnd)
        return false;
    if (file.write(record.data(), record.size()) != record.size()) {
        // gHistoryEnd stays unchanged on this path, so even if this cut fails, the next append
        // sees a larger size and cuts the tail again.
        file.truncate(gHistoryEnd);
        return false;
    }
    gHistoryEnd += static_cast<int64_t>(record.size());
    return true;
}

int turnCount() {
    return gTurnSequencer.nTurn < 1 ? 0 : gTurnSequencer.nTurn;
}

std::vector<uint8_t> historyFile() {
    std::vector<uint8_t> bytes;
    if (!platform::readFile(kHistoryFileName, bytes)) bytes.clear();
    return bytes;
}

// Rows 0 to T-2 from the records by their turn, row T-1 from `live`.
template <typename FromRecord>
std::vector<std::array<int32_t, 8>> readRows(FromRecord fromRecord, const std::array<int32_t, 8>& live) {
    const int turns = turnCount();
    std::vector<std::array<int32_t, 8>> rows(static_cast<std::size_t>(turns), std::array<int32_t, 8>{});
    if (turns == 0) return rows;
    forEachRecord(historyFile(), [&](const HistoryTurnRec& head, const uint8_t*, const uint8_t*) {
        // With T = 5, turns 1-4 fill rows 0-3 and a record for turn 5 or later is ignored, since
        // row 4 is live. If a turn occurs twice, the later record wins.
        if (head.nTurn >= 1 && head.nTurn < turns)
            for (int s = 0; s < 8; ++s) rows[head.nTurn - 1][s] = fromRecord(head, s);
    });
    rows[turns - 1] = live;
    return rows;
}

template <typename T>
std::array<int32_t, 8> liveRow(const T (&values)[8]) {
    std::array<int32_t, 8> row{};
    for (int s = 0; s < 8; ++s) row[s] = values[s];
    return row;
}

// Appends the value's bytes as they lie in memory, so the packed record types go out in exactly
// their file layout.
template <typename T>
void put(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

} // namespace

void resetHistoryEvents() {
    // Clearing nKind is enough to empty a slot, because the code that collects events skips slots
    // whose kind is not above 0; the other fields keep old data.
    for (auto& side : gHistoryEvent)
        for (HistoryEventRec& slot : side) slot.nKind = 0;
}

void recordHistoryEvent(int16_t kind, uint16_t side, uint16_t type, const char* text, uint16_t a, uint16_t b,
                        uint16_t c) {
    if (side >= kPlayingSides) return;
    HistoryEventRec* slots = gHistoryEvent[side];
    // The slots are not sorted, so the weaker one is looked up each time; on a tie it is slot 0.
    // With kinds 5 and 9 held, a 7 replaces the 5, and a second 7 is then refused.
    HistoryEventRec& candidate = slots[1].nKind < slots[0].nKind ? slots[1] : slots[0];
    if (candidate.nKind >= kind) return;
    // The empty braces zero szText, so copying at most 15 characters always leaves a terminator,
    // and a null text gives an empty string.
    candidate = HistoryEventRec{kind, side, type, {}, a, b, c};
    if (text) std::strncpy(candidate.szText, text, sizeof candidate.szText - 1);
}

bool appendHistoryRecord() {
    // Has to run before the loop below reads the score table, which would otherwise hold older
    // values.
    computeSideScores();
    HistoryTurnRec head{};
    head.nTurn = static_cast<uint16_t>(gTurnSequencer.nTurn);
    for (int s = 0; s < kPlayingSides; ++s) {
        // Sides out of the game or dead keep the zeros from the header's initialisation.
        if (!sidePlays(s)) continue;
        head.nGold[s] = static_cast<uint32_t>(g.Side[s].nGold);
        head.nScore[s] = static_cast<uint16_t>(gSideScore[s]);
        head.nCities[s] = static_cast<uint16_t>(gSideCities[s]);
    }
    std::vector<uint8_t> events;
    for (const auto& side : gHistoryEvent)
        for (const HistoryEventRec& slot : side)
            if (slot.nKind > 0) {
                put(events, slot);
                ++head.nEvents;
            }
    // Fits 16 bits: 80 cities and all 16 event slots give 72 + 80 + 448 = 600.
    head.nLength = static_cast<uint16_t>(sizeof head + cityCount() + events.size());

    std::vector<uint8_t> record;
    put(record, head);
    for (int i = 0; i < cityCount(); ++i) record.push_back(liveOwner(g.City[i]));
    record.insert(record.end(), events.begin(), events.end());
    // Turn 1 replaces whatever file is there, so records of an earlier game cannot mix with this
    // one's.
    if (gTurnSequencer.nTurn == 1) {
        if (!platform::writeFileAtomic(kHistoryFileName, record)) return false;
        gHistoryEnd = static_cast<int64_t>(record.size());
    } else if (!appendToFile(record)) {
        return false;
    }
    // Reached only after a successful write; the failing paths return earlier and keep the events.
    resetHistoryEvents();
    return true;
}

std::vector<uint8_t> readHistoryFileBytes() {
    std::vector<uint8_t> bytes = historyFile();
    bytes.resize(wholeRecordsEnd(bytes));
    // A file over the limit yields no history at all rather than a part of it.
    if (bytes.size() > kMaxHistoryBytes) bytes.clear();
    return bytes;
}

bool restoreHistoryFile(const uint8_t* bytes, uint32_t size,
                        const HistoryEventRec (&events)[8][kHistorySlots]) {
    std::memcpy(gHistoryEvent, events, sizeof gHistoryEvent);
    // A working copy rebuilt from the save: written in place, and never left half written or from
    // another game.
    xcFile file;
    const bool written =
        size > 0 && file.xOpen(kHistoryFileName, xcFile::kCreate, 0) && file.xWrite(bytes, size) == size;
    file.xClose();
    // Size 0 also comes here, so a save without history removes the file of the game played
    // before.
    if (!written) xDeleteFile(kHistoryFileName);
    gHistoryEnd = -1; // checked again at the next append
    return written || size == 0;
}

std::vector<std::array<int32_t, 8>> readGoldHistory() {
    std::array<int32_t, 8> live{};
    for (int s = 0; s < 8; ++s) live[s] = g.Side[s].nGold;
    return readRows([](const HistoryTurnRec& h, int s) { return static_cast<int32_t>(h.nGold[s]); }, live);
}

std::vector<std::array<int32_t, 8>> readScoreHistory() {
    computeSideScores();
    return readRows([](const HistoryTurnRec& h, int s) { return int32_t(h.nScore[s]); }, liveRow(gSideScore));
}

std::vector<std::array<int32_t, 8>> readCityCountHistory() {
    countCitiesPerSide();
    return readRows([](const HistoryTurnRec& h, int s) { return int32_t(h.nCities[s]); },
                    liveRow(gSideCities));
}

std::vector<uint8_t> readCityOwnerHistory() {
    const int turns = turnCount();
    const std::size_t cities = static_cast<std::size_t>(cityCount());
    std::vector<uint8_t> rows(static_cast<std::size_t>(turns) * cities, kNoOwnerRow);
    if (turns == 0) return rows;
    // Turn 3 with 20 cities is copied to offset 40. Turns without a record keep the fill value 8.
    forEachRecord(historyFile(), [&](const HistoryTurnRec& head, const uint8_t* owners, const uint8_t*) {
        if (head.nTurn >= 1 && head.nTurn < turns)
            std::memcpy(rows.data() + (head.nTurn - 1) * cities, owners, cities);
    });
    for (std::size_t i = 0; i < cities; ++i) rows[(turns - 1) * cities + i] = liveOwner(g.City[i]);
    return rows;
}

std::vector<uint8_t> loadHistoryEvents() {
    std::vector<uint8_t> file;
    if (!platform::readFile(kHistoryFileName, file)) return {};
    const int turns = turnCount();
    std::vector<uint8_t> blocks;
    // Two events make a block of 6 + 56 = 62 bytes. A turn without events still gets its 6-byte
    // head, so readers can step by the size field.
    auto block = [&](uint16_t n, uint16_t turnIndex, const uint8_t* events) {
        put(blocks, static_cast<uint16_t>(6 + sizeof(HistoryEventRec) * n));
        put(blocks, n);
        put(blocks, turnIndex);
        blocks.insert(blocks.end(), events, events + sizeof(HistoryEventRec) * n);
    };
    // Unlike the row readers, this emits a block for each accepted record, so a turn recorded
    // twice appears twice.
    forEachRecord(file, [&](const HistoryTurnRec& head, const uint8_t*, const uint8_t* events) {
        if (head.nTurn >= 1 && head.nTurn < turns)
            block(head.nEvents, static_cast<uint16_t>(head.nTurn - 1), events);
    });
    std::vector<uint8_t> current;
    for (const auto& side : gHistoryEvent)
        for (const HistoryEventRec& slot : side)
            if (slot.nKind > 0) put(current, slot);
    if (turns > 0)
        block(static_cast<uint16_t>(current.size() / sizeof(HistoryEventRec)),
              static_cast<uint16_t>(turns - 1), current.data());
    return blocks;
}
