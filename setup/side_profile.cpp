// The side designer's points.
#include "setup/side_profile.h"

#include <algorithm>

namespace {

struct Scale {
    int32_t numerator, denominator, threshold, multiplier;
};
constexpr Scale kSpecialScale[3] = {{2, 1, 100, 3}, {1, 1, 100, 2}, {1, 4, 0, 1}};
constexpr Scale kAllyScale[4] = {{2, 1, 200, 3}, {1, 1, 100, 2}, {1, 3, 0, 1}, {1, 5, 0, 1}};
constexpr int32_t kHeroDenominator[4] = {1, 1, 3, 5};
constexpr int32_t kStackPoints[5] = {0, 10, 35, 70, 120};
constexpr int32_t kManaKindPoints[4] = {35, 40, 80, 40};
constexpr int32_t kSpecialPenalty = 25, kAllyPenalty = 50;

template <size_t N>
void cut(char (&s)[N]) {
    s[N - 1] = '\0';
}

int32_t listCost(const std::vector<TypeChoiceRec>& list, int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
    return std::max<int32_t>(list[static_cast<size_t>(index)].nCost, 1);
}

int32_t scaled(int32_t cost, const Scale& s) {
    int32_t c = std::max<int32_t>(cost * s.numerator / s.denominator, 1);
    if (c >= s.threshold) c = static_cast<uint16_t>(c * s.multiplier);
    return c;
}

bool filled(const std::vector<TypeChoiceRec>& list, int16_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// A filled slot's scaled cost; an empty one after a filled first slot pays the larger of the
// penalty and the last filled slot's cost before it.
template <size_t N>
SlotPoints groupSlot(const std::vector<TypeChoiceRec>& list, const int16_t (&slots)[N],
                     const Scale (&scale)[N], int32_t penalty, int slot) {
    if (slot < 0 || slot >= static_cast<int>(N)) return {};
    if (filled(list, slots[slot])) return {scaled(listCost(list, slots[slot]), scale[slot]), false};
    if (slot == 0 || !filled(list, slots[0])) return {};
    int32_t last = 0;
    for (int i = slot - 1; i >= 0; --i)
        if (filled(list, slots[i])) {
            last = scaled(listCost(list, slots[i]), scale[i]);
            break;
        }
    return {std::max(penalty, last), true};
}

} // namespace

void terminateProfileStrings(SideProfileRec& p) {
    cut(p.szProfile);
    for (auto& s : p.szStandard) cut(s);
    for (auto& s : p.szAlly) cut(s);
    for (auto& s : p.szSpecial) cut(s);
    cut(p.szExtra);
    for (auto& s : p.szHero) cut(s);
}

SlotPoints specialSlotPoints(const SideDesignWork& w, int slot) {
    return groupSlot(w.armies, w.special, kSpecialScale, kSpecialPenalty, slot);
}

SlotPoints allySlotPoints(const SideDesignWork& w, int slot) {
    return groupSlot(w.armies, w.ally, kAllyScale, kAllyPenalty, slot);
}

int32_t heroSlotPoints(const SideDesignWork& w, int slot) {
    if (slot < 0 || slot >= 4 || !filled(w.heroes, w.hero[slot])) return 0;
    return std::max<int32_t>(listCost(w.heroes, w.hero[slot]) / kHeroDenominator[slot], 1);
}

int32_t sideDesignPoints(const SideDesignWork& w) {
    const SideProfileRec& p = w.profile;
    int64_t total = 0;
    for (int16_t s : w.standard) total += listCost(w.armies, s);
    for (int i = 0; i < 3; ++i) total += specialSlotPoints(w, i).points;
    for (int i = 0; i < 4; ++i) total += allySlotPoints(w, i).points;
    total += listCost(w.ships, w.extra);
    for (int i = 0; i < 4; ++i) total += heroSlotPoints(w, i);
    if (p.nStackMax >= 4 && p.nStackMax <= 8) total += kStackPoints[p.nStackMax - 4];
    total += p.nGold;
    if (p.nManaKind < 4) total += kManaKindPoints[p.nManaKind];
    total += p.bHireAllies ? 65 : 0;
    total += p.bSellItems ? 10 : 0;
    total += 6 * int32_t{p.nManaMax} + p.nMana;
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}
