/*
 * Builds the diplomacy matrix of a new game in layers, each overwriting the one before. Defaults
 * come first; with diplomacy on, the aiInitDiplomacy service and then DIPLOM.INI follow, so the
 * scenario has the last word between playing sides. The neutral column is fixed after that, and a
 * table in which all sides are allied is broken up last.
 */
#include "world/diplomacy_setup.h"

#include <cstring>

#include "engine/dice.h"
#include "world/capitals.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/scenario_file_records.h"
#include "world/world_services.h"

namespace {

struct PairSetting {
    uint8_t nState;
    uint16_t nHatred;
    int16_t nBias;
};
// Kind 0 values 0-3: allied, peace, war, deep war.
constexpr PairSetting kPairSettings[4] = {
    {DIPLO_ALLIED, 0, -25}, {DIPLO_PEACE, 5, -5}, {DIPLO_WAR, 20, 20}, {DIPLO_WAR, 50, 40}};

// Writes one direction only; callers set both (a, b) and (b, a) to keep a pair symmetric.
void setEntry(int a, int b, const PairSetting& s) {
    DiplomacyRec& row = g.Diplomacy[a];
    row.nState[b] = row.nProposal[b] = s.nState;
    row.nHatred[b] = s.nHatred;
    row.nBias[b] = s.nBias;
}

// A short file keeps what was read before the end.
void readDiplomIni() {
    xcFile file;
    if (!file.xOpen("DIPLOM.INI", xcFile::kRead, FILE_KIND_SCENARIO)) return;
    readCountedRecords<DiplomIniRec>(file, "DIPLOM.INI", [](const DiplomIniRec& rec, uint16_t n) {
        if (!presenceKept(rec.nPresence)) return RecordStep::Next;
        const int a = rec.nSideA;
        const int b = rec.nSideB;
        // Both sides index the matrix below, so the range is checked first; a bad record does not
        // stop the rest.
        if (a < 0 || a >= kPlayingSides || b < 0 || b >= kPlayingSides) {
            refuseFile("DIPLOM.INI record %u: sides %d and %d outside 0-7, passed over", n, a, b);
            return RecordStep::Next;
        }
        // Value 3 for sides 1 and 4 gives war, hatred 50 and bias 40 both ways. Other values of
        // kind 0 change nothing.
        if (rec.nKind == 0 && rec.nValue >= 0 && rec.nValue < 4) {
            setEntry(a, b, kPairSettings[rec.nValue]);
            setEntry(b, a, kPairSettings[rec.nValue]);
        } else if (rec.nKind == 1) {
            // Kind 1 replaces the bias alone and leaves state and hatred as they are.
            g.Diplomacy[a].nBias[b] = g.Diplomacy[b].nBias[a] = rec.nValue;
        }
        return RecordStep::Next;
    });
}

bool everyPairAllied() {
    for (int a = 0; a < kPlayingSides; ++a)
        for (int b = 0; b < kPlayingSides; ++b)
            if (sideInPlay(a) && sideInPlay(b) && g.Diplomacy[a].nState[b] != DIPLO_ALLIED) return false;
    return true;
}

} // namespace

int loadDiplomacy() {
    const bool on = optDiplomacy(g.Options) != 0;
    for (int r = 0; r < kPlayingSides; ++r) {
        DiplomacyRec& row = g.Diplomacy[r];
        for (int c = 0; c < kSides; ++c) {
            if (on) {
                row.nState[c] = row.nProposal[c] = DIPLO_PEACE;
                // Hatred starts at 0 to 9 and bias at -1 to 6, rolled separately for each
                // direction of a pair.
                row.nHatred[c] = static_cast<uint16_t>(xRollDice(1, 10, 0) - 1);
                row.nBias[c] = static_cast<int16_t>(xRollDice(1, 8, 0) - 2);
            } else {
                row.nState[c] = row.nProposal[c] = DIPLO_WAR;
                row.nHatred[c] = 20;
            }
        }
        row.bChanged = 0;
    }
    std::memset(g.nGoldGift, 0, sizeof g.nGoldGift);
    if (on) {
        callWorldService(gWorldServices.aiInitDiplomacy);
        readDiplomIni();
    }
    for (DiplomacyRec& row : g.Diplomacy) {
        // Done after the service and the file, so whatever they wrote, the neutral side is at war
        // with everyone.
        row.nState[kNeutralSide] = row.nProposal[kNeutralSide] = DIPLO_WAR;
        row.nHatred[kNeutralSide] = 0;
    }
    // Only the state between sides in play drops to peace; proposals, hatred and bias stay.
    if (everyPairAllied())
        for (int a = 0; a < kPlayingSides; ++a)
            for (int b = 0; b < kPlayingSides; ++b)
                if (sideInPlay(a) && sideInPlay(b)) g.Diplomacy[a].nState[b] = DIPLO_PEACE;
    return 1;
}
