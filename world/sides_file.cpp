/*
 * Rebuilds a live side from one scenario record, turning flags into 0 or 1, capping numbers and
 * ending every text. The record is trusted for nothing but its layout, since an out-of-range value
 * would otherwise reach the rest of the game through g.Side.
 */
#include "world/sides_file.h"

#include <algorithm>
#include <cstring>

#include "world/economy.h"

namespace {

template <size_t N, size_t M>
void copyText(char (&to)[N], const char (&from)[M]) {
    static_assert(N >= M);
    // The field is zeroed and the last source byte is never copied, so even a source that fills
    // all M bytes ends in a zero.
    std::memset(to, 0, N);
    std::memcpy(to, from, M - 1);
}

} // namespace

void takeSidesRecord(int16_t s, const SidesFileRec& rec, SideRec& side) {
    side.bInGame = rec.bInGame ? 1 : 0;
    if (!side.bInGame) {
        side.bAlive = 0;
        return;
    }
    side.bAlive = 1;
    side.bWatch = 1;
    side.nPlayer = 0;
    copyText(side.szName, rec.szName);
    copyText(side.szLongName, rec.szLongName);
    for (int i = 0; i < 3; ++i) copyText(side.szShield[i], rec.szShield[i]);
    copyText(side.szBase, rec.szBase);
    side.nStackMax = std::clamp<uint16_t>(rec.nStackMax, 1, 8);
    side.nManaKind = static_cast<int16_t>(std::min<uint16_t>(rec.nManaKind, 3));
    side.nManaMax = rec.nManaMax;
    // Two caps apply, the side's own maximum and the largest signed 16-bit value: 500 mana with a
    // maximum of 300 gives 300, and 40000 with a maximum of 50000 gives 32767.
    side.nMana = static_cast<int16_t>(std::min<uint16_t>(rec.nMana, std::min<uint16_t>(rec.nManaMax, 32767)));
    side.nController = rec.nController == kControllerPerson
                           ? kControllerPerson
                           : std::min<uint16_t>(rec.nController, kControllerOff);
    side.nGold = static_cast<int32_t>(std::min<uint32_t>(rec.nGold, kMaxGold));
    side.bHireAllies = rec.bHireAllies ? 1 : 0;
    side.bHeroCommand = rec.bSellItems ? 1 : 0;
    side.bStartHero = rec.bStartHero ? 1 : 0;
    side.bStrengthBonus = rec.bStrengthBonus ? 1 : 0;
    copyText(side.szArmySet, rec.szArmySet);
    for (int i = 0; i < 8; ++i) copyText(side.szArmyType[i], rec.szArmyType[i]);
    for (int i = 0; i < 4; ++i) copyText(side.szAllyType[i], rec.szAllyType[i]);
    for (int i = 0; i < 3; ++i) copyText(side.szSpecialType[i], rec.szSpecialType[i]);
    copyText(side.szExtraType, rec.szExtraType);
    for (int i = 0; i < 4; ++i) copyText(side.szHeroClass[i], rec.szHeroClass[i]);
    copyText(side.szFlag, rec.szFlag);
    side.bBankrupt = 0;
    // An s outside the table takes side 0's colour instead of reading past the array.
    side.nColour = kSideColour[s >= 0 && s < kSides ? s : 0];
    side.nColour2 = 10;
    side.nCapital = side.nHomeCity = -1;
    side.nManaTotal = 0;
}
