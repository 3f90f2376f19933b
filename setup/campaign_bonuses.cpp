/*
 * Spends and applies the stat bonuses of a campaign's army types. addCarriedTypes names the types
 * in a state's slots, canAdjustStat and pointsLeft govern spending by comparing a working copy
 * with the committed one, and applyCampaignArmyBonuses adds the result to the records in g. A
 * slot's index ties its name to its bonuses, so both copies must keep the same slot order. Stats
 * are numbered from 1 to 5, with index 0 left idle.
 */
#include "setup/campaign_bonuses.h"

#include <cstring>
#include <strings.h>

#include "engine/file.h"
#include "setup/campaign_heroes.h"
#include "world/army_type_records.h"
#include "world/file_folders.h"
#include "world/game_state.h"

namespace {

constexpr int kNameSize = 9;

struct StatRange {
    int32_t lo, hi;
};
// Indexed by stat number behind a filler at 0; moves, stat 2, may run from 8 to 50.
constexpr StatRange kRange[kBonusStats + 1] = {{0, 0}, {1, 9}, {8, 50}, {1, 4}, {1, 7}, {1, 5}};

bool sameType(const char* a, const char* b) {
    return strncasecmp(a, b, kNameSize - 1) == 0;
}

// The cast keeps the low eight bits, so 250 plus 10 gives 4; a negative delta subtracts, 3 and -1
// giving 2.
uint8_t addByte(uint8_t value, int32_t delta) {
    return static_cast<uint8_t>(value + delta); // byte arithmetic, as the type record stores it
}

} // namespace

// With a bonus of 2, a type of 12 moves gives 16 and one of 4 turns gives 2.
int32_t statValue(const ArmyTypeRec& type, int32_t stat, int32_t bonus) {
    switch (stat) {
    case 1:
        return type.nStrength + bonus;
    case 2:
        return type.nMoves + 2 * bonus;
    case 3:
        return type.nHits + bonus;
    case 4:
        return type.nView + bonus;
    case 5:
        return type.nTurns - bonus;
    default:
        return 0;
    }
}

bool statInRange(int32_t stat, int32_t value) {
    return stat >= 1 && stat <= kBonusStats && value >= kRange[stat].lo && value <= kRange[stat].hi;
}

// A reward of 3 points with one type raised from 0 to 2 leaves 1; all types draw on the same pool
// for a stat.
int32_t pointsLeft(const ArmyCustomiseWork& w, int32_t stat) {
    if (stat < 1 || stat > kBonusStats) return 0;
    int32_t left = rewardPoints(w.reward, stat);
    for (int k = 0; k < kBonusTypes; ++k)
        left -= w.working.Bonus[k].nStat[stat] - w.committed.Bonus[k].nStat[stat];
    return left;
}

bool canAdjustStat(const ArmyCustomiseWork& w, int32_t type, int32_t stat, int32_t step) {
    if (type < 0 || type >= kBonusTypes || stat < 1 || stat > kBonusStats) return false;
    const char* name = w.working.szBonusType[type];
    if (name[0] == '\0' || rewardPoints(w.reward, stat) <= 0) return false;
    if (step > 0 && pointsLeft(w, stat) < 1) return false;
    const int32_t committed = w.committed.Bonus[type].nStat[stat];
    const int32_t bonus = w.working.Bonus[type].nStat[stat] + step;
    // Past the first test committed is 0, so the second keeps a step back from taking the bonus
    // below zero.
    if (committed != 0 || bonus < committed) return false;
    ArmyTypeRec rec{};
    // The base value comes from the file, because the records in g may already include bonuses.
    if (!readArmyTypeFile(name, &rec)) return false;
    return statInRange(stat, statValue(rec, stat, bonus));
}

bool statGridCell(int32_t x, int32_t y, int32_t* type, int32_t* stat) {
    if (x < 0 || y < 0) return false;
    // Point 130, 40 falls on type 2 and stat 2. Negative points are refused first, since -5 / 60
    // truncates to 0 and would pass for the first column.
    const int32_t k = x / 60, s = y / 33 + 1;
    if (k >= kBonusTypes || s > kBonusStats) return false;
    if (type) *type = k;
    if (stat) *stat = s;
    return true;
}

void addCarriedTypes(CampaignStateRec& state, int16_t side) {
    if (side < 0 || side >= kSides) return;
    const int types = g.nStdTypes[side] < 8 ? g.nStdTypes[side] : 8;
    for (int t = 0; t < types; ++t) {
        const char* file = g.ArmyType[side][t].szFile;
        if (file[0] == '\0') continue;
        bool carried = false;
        for (const auto& name : state.szBonusType) carried = carried || sameType(name, file);
        if (carried) continue;
        // With no empty slot left, this loop stores nothing and the type is not carried.
        for (auto& name : state.szBonusType)
            if (name[0] == '\0') {
                const std::size_t n = strnlen(file, kNameSize - 1);
                std::memcpy(name, file, n);
                name[n] = '\0';
                break;
            }
    }
}

bool readArmyTypeFile(const char* name, ArmyTypeRec* type) {
    if (!name || !xIsPlainName(name)) return false;
    const std::string file = std::string(name) + ".ARM";
    xcFile f;
    ArmyTypeRec rec{};
    if (!f.xOpen(file.c_str(), xcFile::kRead, FILE_KIND_ARMY) || f.xRead(&rec, sizeof rec) != sizeof rec)
        return false;
    // Copied only after a complete read, so a failure leaves the caller's record alone; a null
    // type just tests the file.
    if (type) *type = rec;
    return true;
}

// Adds to the records in place, so it must run once per load of them; a second run would add the
// bonuses again.
bool applyCampaignArmyBonuses() {
    if (gCampaign[0] == '\0') return true;
    const int16_t side = campaignPersonSide();
    const int types = g.nStdTypes[side] < 8 ? g.nStdTypes[side] : 8;
    const CampaignStateRec& s = gCampaignState;
    for (int k = 0; k < kBonusTypes; ++k) {
        const char* name = s.szBonusType[k];
        if (name[0] == '\0') continue;
        for (int t = 0; t < types; ++t) {
            ArmyTypeRec& type = g.ArmyType[side][t];
            if (!sameType(type.szFile, name)) continue;
            const int16_t* b = s.Bonus[k].nStat;
            type.nStrength = addByte(type.nStrength, b[1]);
            type.nMoves = addByte(type.nMoves, 2 * b[2]);
            type.nHits = addByte(type.nHits, b[3]);
            type.nView = addByte(type.nView, b[4]);
            type.nTurns = addByte(type.nTurns, -b[5]);
            break;
        }
    }
    return true;
}
