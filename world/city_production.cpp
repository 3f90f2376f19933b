/*
 * Turns a city's four type names into a sorted list of army type slots. rebuildCityProduction
 * resolves the names for the given side but sorts by the types of nOwner, so the owner must be
 * written before the call. addCityProductionType changes one name and runs the rebuild again.
 * bProdFlag runs parallel to the names while nSlotType is packed and sorted, so the same index can
 * mean different types in the two.
 */
#include "world/city_production.h"

#include <cstring>
#include <utility>

#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

bool validCity(int16_t city) {
    return city >= 0 && city < kMaxCities;
}

bool validSide(int16_t side) {
    return side >= 0 && side < kSides;
}

// Moves the later names up and empties the last entry: A, B, A, C with j = 2 becomes A, B, C,
// empty.
void removeName(CityRec& c, int j) {
    for (int k = j; k + 1 < kCityProdSlots; ++k)
        std::memcpy(c.szProd[k], c.szProd[k + 1], sizeof c.szProd[k]);
    std::memset(c.szProd[kCityProdSlots - 1], 0, sizeof c.szProd[0]);
}

int resolveSlot(const CityRec& c, int16_t side, int i) {
    const int last = side == kNeutralSide ? kExtraSlot : kFirstAllySlot;
    for (int slot = 0; slot < last; ++slot)
        if (sameText(g.ArmyType[side][slot].szFile, c.szProd[i])) return slot;
    return -1;
}

bool producedBefore(const ArmyTypeRec& a, const ArmyTypeRec& b) {
    return a.nTurns != b.nTurns ? a.nTurns < b.nTurns : a.nStrength < b.nStrength;
}

} // namespace

void rebuildCityProduction(int16_t city, int16_t side) {
    if (!validCity(city) || !validSide(side)) return;
    CityRec& c = g.City[city];
    c.nSlots = 0;
    for (auto& name : c.szProd) terminateField(name);

    for (int i = 0; i < kCityProdSlots; ++i)
        for (int j = i + 1; j < kCityProdSlots;) {
            // Empty names must not count as duplicates: removing one would shift another empty
            // name into j, and the loop would not end.
            if (!fieldEmpty(c.szProd[i]) && sameTextNoCase(c.szProd[i], c.szProd[j]))
                removeName(c, j); // the name that moved into j is compared next
            else
                ++j;
        }

    for (int i = 0; i < kCityProdSlots; ++i) {
        c.bProdFlag[i] = 0;
        if (fieldEmpty(c.szProd[i])) continue;
        const int slot = resolveSlot(c, side, i);
        // An unresolved name stays in szProd with its flag 0, so a rebuild for another side may
        // still resolve it.
        if (slot < 0) continue;
        c.bProdFlag[i] = 1;
        c.nSlotType[c.nSlots++] = static_cast<uint8_t>(slot);
    }

    if (c.nSlots < 2 || c.nOwner >= kSides) return;
    const ArmyTypeRec* types = g.ArmyType[c.nOwner];
    // Insertion sort; types equal in turns and strength keep the order of their names.
    for (int i = 1; i < c.nSlots; ++i)
        for (int j = i; j > 0 && producedBefore(types[c.nSlotType[j]], types[c.nSlotType[j - 1]]); --j)
            std::swap(c.nSlotType[j], c.nSlotType[j - 1]);
}

void addCityProductionType(int16_t city, int16_t side, const char* name, int16_t slot) {
    if (!validCity(city) || !validSide(side) || !name || !*name) return;
    CityRec& c = g.City[city];
    for (const auto& prod : c.szProd)
        if (textIsNoCase(prod, name)) return;

    const bool producing = c.nTurnsLeft != 0;
    const int inProduction = c.nCurSlot;

    int entry = -1;
    for (int i = 0; i < kCityProdSlots && entry < 0; ++i)
        if (fieldEmpty(c.szProd[i])) entry = i;
    for (int i = 0; i < kCityProdSlots && entry < 0; ++i)
        if (!c.bProdFlag[i]) entry = i;
    // Reached only when all four names are filled and resolved. Sorting may have moved them, so
    // the slot is traced back to its name through the type's file name.
    if (entry < 0 && slot >= 0 && slot < c.nSlots && slot < kCityProdSlots) {
        const ArmyTypeRec& type = g.ArmyType[side][c.nSlotType[slot]];
        for (int i = 0; i < kCityProdSlots && entry < 0; ++i)
            if (sameTextNoCase(c.szProd[i], type.szFile)) entry = i;
    }
    if (entry < 0) return;

    copyText(c.szProd[entry], name);
    rebuildCityProduction(city, side);
    if (!producing) return;
    // nCurSlot holds an army type slot, not an index into nSlotType, so re-sorting does not
    // disturb it.
    for (int i = 0; i < c.nSlots; ++i)
        if (c.nSlotType[i] == inProduction) return;
    c.nTurnsLeft = 0;
}
