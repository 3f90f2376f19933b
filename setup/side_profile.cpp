// The side designer's points.
#include "setup/side_profile.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/file.h"
#include "engine/file_search.h"
#include "world/army_type_records.h"
#include "world/hero_class_records.h"

namespace {

// The least an empty special or ally slot costs once its group's first slot is filled.
constexpr int32_t kSpecialPenalty = 25, kAllyPenalty = 50;

template <size_t N>
void cut(char (&s)[N]) {
    s[N - 1] = '\0';
}

// An index outside the list means an empty slot and costs 0, while a listed entry costs at least
// 1.
int32_t listCost(const std::vector<TypeChoiceRec>& list, int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
    return std::max<int32_t>(list[static_cast<size_t>(index)].nCost, 1);
}

// With the first special slot's scale {2, 1, 100, 3}, a cost of 40 gives 80, below the threshold,
// but 60 gives 120 and is then tripled to 360. With {1, 4, 0, 1} a cost of 3 divides to 0 and is
// raised to 1.
int32_t scaled(int32_t cost, const SlotScale& s) {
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
                     const SlotScale (&scale)[N], int32_t penalty, int slot) {
    if (slot < 0 || slot >= static_cast<int>(N)) return {};
    if (filled(list, slots[slot])) return {scaled(listCost(list, slots[slot]), scale[slot]), false};
    // A group whose first slot is empty pays no penalties, and the first slot itself never does.
    if (slot == 0 || !filled(list, slots[0])) return {};
    int32_t last = 0;
    // Searches backwards for the nearest filled slot, scaled by that slot's own scale. A first
    // special of cost 10 scales to 20, so an empty second slot pays the penalty of 25; at cost 40
    // it pays 80.
    for (int i = slot - 1; i >= 0; --i)
        if (filled(list, slots[i])) {
            last = scaled(listCost(list, slots[i]), scale[i]);
            break;
        }
    return {std::max(penalty, last), true};
}

std::vector<std::string> filesMatching(const char* pattern) {
    std::vector<std::string> files;
    for (const char* f = xFindFirst(pattern); f; f = xFindNext()) files.emplace_back(f);
    xFindClose();
    return files;
}

// Copies the file's bytes straight over the record, so Rec must have the file's exact layout. A
// short file fails, perhaps with rec partly filled; bytes past the record are ignored.
template <typename Rec>
bool readWhole(const std::string& path, Rec& rec) {
    xcFile f;
    if (!f.xOpen(path.c_str(), xcFile::kRead, 0)) return false;
    const bool whole = f.xRead(&rec, sizeof rec) == sizeof rec;
    f.xClose();
    return whole;
}

// The zeroed record and the copy limits keep both strings terminated even when a source field has
// no end of its own. The cost is held to 1-65535 to fit nCost.
template <size_t N, size_t M>
TypeChoiceRec choiceOf(const char (&file)[N], const char (&name)[M], int32_t cost) {
    TypeChoiceRec c{};
    std::memcpy(c.szFile, file, std::min(N, sizeof c.szFile - 1));
    std::memcpy(c.szName, name, std::min(M, sizeof c.szName - 1));
    c.nCost = static_cast<uint16_t>(std::clamp<int32_t>(cost, 1, UINT16_MAX));
    return c;
}

std::string baseName(const std::string& file) {
    return file.substr(0, file.find('.'));
}

// The order is case-sensitive, and entries with equal names keep the order in which their files
// were found.
void sortByName(std::vector<TypeChoiceRec>& list) {
    std::stable_sort(list.begin(), list.end(), [](const TypeChoiceRec& a, const TypeChoiceRec& b) {
        return std::strcmp(a.szName, b.szName) < 0;
    });
}

// Compares file names without regard to case and returns the first match, or -1 when the list does
// not offer the name.
template <size_t N>
int16_t findChoice(const std::vector<TypeChoiceRec>& list, const char (&name)[N]) {
    for (size_t i = 0; i < list.size(); ++i)
        if (strncasecmp(list[i].szFile, name, N) == 0) return static_cast<int16_t>(i);
    return -1;
}

} // namespace

bool loadSideDesigner(const char* profileFile, SideDesignWork& w) {
    w = SideDesignWork{};
    // Everything is gathered in d and moved to w only at the end, so each failing return leaves w
    // empty.
    SideDesignWork d;
    if (!profileFile || !readWhole(profileFile, d.profile)) return false;
    d.sFile = profileFile;
    terminateProfileStrings(d.profile);
    for (const std::string& file : filesMatching("ARMY\\*.ARM")) {
        ArmyTypeRec a;
        if (!readWhole("ARMY\\" + file, a)) continue;
        // A record cost of 600 becomes 100 points for a ship and 50 for an army.
        const bool ship = xFileExists(("ARMY\\" + baseName(file) + ".SHP").c_str());
        (ship ? d.ships : d.armies).push_back(choiceOf(a.szFile, a.szName, a.nCost / (ship ? 6 : 12)));
    }
    for (const std::string& file : filesMatching("HERO\\*.HER")) {
        HeroClassRec h;
        if (!readWhole("HERO\\" + file, h)) continue;
        d.heroes.push_back(choiceOf(h.szFile, h.szName, int32_t{h.nLevelExp[1]} * 8));
    }
    if (d.armies.empty() || d.ships.empty() || d.heroes.empty()) return false;
    // Sorting must come before the searches below, because the slots store list indexes that a
    // later sort would make wrong.
    for (auto* list : {&d.armies, &d.ships, &d.heroes}) sortByName(*list);
    const SideProfileRec& p = d.profile;
    for (int i = 0; i < 8; ++i) d.standard[i] = findChoice(d.armies, p.szStandard[i]);
    for (int i = 0; i < 4; ++i) d.ally[i] = findChoice(d.armies, p.szAlly[i]);
    for (int i = 0; i < 3; ++i) d.special[i] = findChoice(d.armies, p.szSpecial[i]);
    d.extra = findChoice(d.ships, p.szExtra);
    for (int i = 0; i < 4; ++i) d.hero[i] = findChoice(d.heroes, p.szHero[i]);
    w = std::move(d);
    return true;
}

// Writes the profile record alone. The slot indexes are not turned back into names here, so the
// record must already hold the chosen file names.
bool saveSideDesign(const SideDesignWork& w) {
    xcFile f;
    if (w.sFile.empty() || !f.xOpen(w.sFile.c_str(), xcFile::kReplace, 0)) return false;
    if (f.xWrite(&w.profile, sizeof w.profile) != sizeof w.profile) {
        f.xClose();
        return false;
    }
    // The save counts as done only if the commit succeeds; a short write above closes the file
    // without committing.
    return f.xCommit();
}

int32_t choicePoints(const std::vector<TypeChoiceRec>& list, int16_t index) {
    return listCost(list, index);
}

void terminateProfileStrings(SideProfileRec& p) {
    cut(p.szProfile);
    for (auto& s : p.szStandard) cut(s);
    for (auto& s : p.szAlly) cut(s);
    for (auto& s : p.szSpecial) cut(s);
    cut(p.szExtra);
    for (auto& s : p.szHero) cut(s);
}

SlotPoints specialSlotPoints(const SideDesignWork& w, int slot) {
    return groupSlot(w.armies, w.special, kSpecialSlotScale, kSpecialPenalty, slot);
}

SlotPoints allySlotPoints(const SideDesignWork& w, int slot) {
    return groupSlot(w.armies, w.ally, kAllySlotScale, kAllyPenalty, slot);
}

int32_t heroSlotPoints(const SideDesignWork& w, int slot) {
    if (slot < 0 || slot >= 4 || !filled(w.heroes, w.hero[slot])) return 0;
    // Only the denominator matters here: a hero of cost 100 takes 100 points in the first two
    // slots, 33 in the third and 20 in the fourth. Empty hero slots carry no penalty.
    return std::max<int32_t>(listCost(w.heroes, w.hero[slot]) / kHeroSlotScale[slot].denominator, 1);
}

int32_t sideDesignPoints(const SideDesignWork& w) {
    const SideProfileRec& p = w.profile;
    // nGold alone can exceed INT32_MAX, so the sum is kept in 64 bits and capped on return, which
    // leaves such a design far above the limit.
    int64_t total = 0;
    for (int16_t s : w.standard) total += choicePoints(w.armies, s);
    for (int i = 0; i < 3; ++i) total += specialSlotPoints(w, i).points;
    for (int i = 0; i < 4; ++i) total += allySlotPoints(w, i).points;
    total += choicePoints(w.ships, w.extra);
    for (int i = 0; i < 4; ++i) total += heroSlotPoints(w, i);
    // The range test also guards the table index: 6 armies per cell reads entry 2, 35 points.
    // Values outside 4-8 add nothing.
    if (p.nStackMax >= 4 && p.nStackMax <= 8) total += kStackMaxPoints[p.nStackMax - 4];
    total += p.nGold;
    if (p.nManaKind < 4) total += kManaKindPoints[p.nManaKind];
    total += p.bHireAllies ? kHireAlliesPoints : 0;
    total += p.bSellItems ? kSellItemsPoints : 0;
    // A maximum of 20 with 10 mana costs 6 * 20 + 10 = 130 points.
    total += 6 * int32_t{p.nManaMax} + p.nMana;
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}
