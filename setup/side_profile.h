#pragma once
// A side profile (.PGS file, and the payload of MSG_SIDE_SETUP): a side's army types, heroes,
// gold, mana and privileges, and the points the side designer charges for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct SideProfileRec {
    uint16_t nStackMax; // armies per cell, 4-8
    uint8_t bHireAllies;
    uint8_t bSellItems;
    uint32_t nGold;
    uint16_t nManaKind; // 0-3
    uint16_t nManaMax;
    uint16_t nMana;
    char szProfile[32];
    char szStandard[8][9];
    char szAlly[4][9];
    char szSpecial[3][9];
    char szExtra[9];
    char szHero[4][9];
    uint8_t byUnused226[2];
};
#pragma pack(pop)
static_assert(sizeof(SideProfileRec) == 228);
static_assert(offsetof(SideProfileRec, szProfile) == 14);
static_assert(offsetof(SideProfileRec, szStandard) == 46);
static_assert(offsetof(SideProfileRec, szAlly) == 118);
static_assert(offsetof(SideProfileRec, szSpecial) == 154);
static_assert(offsetof(SideProfileRec, szExtra) == 181);
static_assert(offsetof(SideProfileRec, szHero) == 190);

// Every string of a profile read from outside cut at its field's end.
void terminateProfileStrings(SideProfileRec& p);

// A type the designer offers: its file name, display name and points.
struct TypeChoiceRec {
    char szFile[9];
    char szName[33];
    uint16_t nCost;
};

inline constexpr int32_t kSideDesignMaxPoints = 1000;

// How a special, ally or hero slot scales its entry's points: times numerator over denominator,
// at least 1, then times the multiplier once it reaches the threshold.
struct SlotScale {
    int16_t numerator, denominator, threshold, multiplier;
};
inline constexpr SlotScale kSpecialSlotScale[3] = {{2, 1, 100, 3}, {1, 1, 100, 2}, {1, 4, 0, 1}};
inline constexpr SlotScale kAllySlotScale[4] = {{2, 1, 200, 3}, {1, 1, 100, 2}, {1, 3, 0, 1}, {1, 5, 0, 1}};
inline constexpr SlotScale kHeroSlotScale[4] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 3, 0, 1}, {1, 5, 0, 1}};
inline constexpr int32_t kStackMaxPoints[5] = {0, 10, 35, 70, 120}; // 4-8 armies per cell
inline constexpr int32_t kManaKindPoints[4] = {35, 40, 80, 40};
inline constexpr int32_t kHireAlliesPoints = 65, kSellItemsPoints = 10;

// The design being edited: the offered lists and the list index chosen for each slot (-1 empty).
struct SideDesignWork {
    std::string sFile; // the profile's path
    std::vector<TypeChoiceRec> armies, ships, heroes;
    int16_t standard[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int16_t ally[4] = {-1, -1, -1, -1};
    int16_t special[3] = {-1, -1, -1};
    int16_t extra = -1;
    int16_t hero[4] = {-1, -1, -1, -1};
    SideProfileRec profile{};
};

// Reads the profile file and offers every army type of "ARMY\*.ARM" (a ship type where
// "ARMY\<name>.SHP" marks it) and every hero class of "HERO\*.HER", each list sorted by name, and
// finds each slot's entry by its file name. False, with `w` left empty, when the profile does not
// read whole or a list would be empty.
bool loadSideDesigner(const char* profileFile, SideDesignWork& w);
// Writes the edited profile over its file; false when it cannot be written.
bool saveSideDesign(const SideDesignWork& w);

// An entry's points as a standard or extra slot charges them: 0 for an empty slot, else at least 1.
int32_t choicePoints(const std::vector<TypeChoiceRec>& list, int16_t index);

// A slot's points and whether it is an empty slot's penalty.
struct SlotPoints {
    int32_t points = 0;
    bool penalty = false;
};
SlotPoints specialSlotPoints(const SideDesignWork& w, int slot);
SlotPoints allySlotPoints(const SideDesignWork& w, int slot);
int32_t heroSlotPoints(const SideDesignWork& w, int slot);
// The design's total. Summed in 32 bits over the full gold, so no gold makes a design cheap.
int32_t sideDesignPoints(const SideDesignWork& w);
inline bool sideDesignSaves(const SideDesignWork& w) {
    return sideDesignPoints(w) <= kSideDesignMaxPoints;
}
