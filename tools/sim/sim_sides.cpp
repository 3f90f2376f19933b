#include "tools/sim/sim_sides.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"
#include "tools/data/scenario_header_records.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/game_state.h"

namespace dv3sim {

namespace {

constexpr uint16_t kSideColour[kSides] = {15, 13, 72, 70, 59, 39, 43, 103, 23};

template <size_t N, size_t M>
void copyText(char (&to)[N], const char (&from)[M]) {
    static_assert(N >= M);
    std::memset(to, 0, N);
    std::memcpy(to, from, M - 1);
}

void takeSide(int16_t s, const SidesFileRec& rec, SideRec& side) {
    side = SideRec{};
    side.bInGame = rec.bInGame ? 1 : 0;
    side.bAlive = side.bInGame;
    if (!side.bInGame) return;
    side.bWatch = 1;
    copyText(side.szName, rec.szName);
    copyText(side.szLongName, rec.szLongName);
    for (int i = 0; i < 3; ++i) copyText(side.szShield[i], rec.szShield[i]);
    copyText(side.szBase, rec.szBase);
    side.nStackMax = std::clamp<uint16_t>(rec.nStackMax, 1, 8);
    side.nManaKind = static_cast<int16_t>(std::min<uint16_t>(rec.nManaKind, 3));
    side.nManaMax = rec.nManaMax;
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
    side.nColour = kSideColour[s];
    side.nColour2 = 10;
    side.nCapital = side.nHomeCity = -1;
}

} // namespace

bool takeScenarioSides(std::string& error) {
    xcFile file;
    SidesFileRec recs[kSides];
    if (!file.xOpen("SIDES.DAT", xcFile::kRead, FILE_KIND_SCENARIO) ||
        file.xRead(recs, sizeof recs) != sizeof recs) {
        error = "the scenario's SIDES.DAT is missing or short";
        return false;
    }
    for (int16_t s = 0; s < kSides; ++s) takeSide(s, recs[s], g.Side[s]);
    return true;
}

} // namespace dv3sim
