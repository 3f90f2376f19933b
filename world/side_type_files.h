#pragma once
// The army types (".ARM", army folder) and hero classes (".HER", hero folder) each side names, and
// their pictures on the side's unit sheet.

#include <cstdint>

inline constexpr int32_t kUnitScratchBitmap = 46;
inline constexpr int32_t kFirstUnitSheet = 47; // + side
inline constexpr int kUnitSheetColumns = 12;
inline constexpr int kUnitCell = 48;

// Unit sheet cell of a hero class picture (gender 0 male, 1 female).
inline int heroClassCell(int heroClass, int gender) {
    return 16 + 2 * heroClass + gender;
}

// The whole step of the scenario loader: every side in the game and the neutral side; 1 or 0.
int loadSideTypes();
int loadArmyType(int16_t side, int16_t slot, const char* name);
bool bindArmyTypePicture(int16_t side, int16_t slot);
int loadHeroClass(int16_t side, int16_t heroClass, const char* name);
bool bindHeroClassPictures(int16_t side, int16_t heroClass);

// Move kind (MoveKind) of four terrain names: "FLY" first flies; the others set the first or second
// move class by the terrain set's bonus terrain names, and for army types also by the woods rule.
uint8_t moveKindOf(const char (&terrain)[4][9], bool woodsRule);
