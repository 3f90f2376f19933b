/*
 * Answers what an army's move kind, first ability and terrain bonus are, so that the windows need
 * not tell heroes from ordinary armies themselves. For a hero the facts come from its class record
 * and its own bonus entries, for another army from its type record. Names held in fixed-size
 * fields go through copyName before they are used as C strings.
 */
#include "dialogs/army_facts.h"

#include <algorithm>

#include "engine/text_table.h"
#include "rules/battle_setup.h"
#include "rules/war_armies.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

constexpr uint16_t kNoMoveKindText = 7, kFlyingText = 8;

} // namespace

int16_t moveKindPicture(int kind) {
    // Kind 3, for example, gives picture 55 + 3 - 1 = 57.
    return kind >= MOVE_KIND_FIRST && kind <= MOVE_KIND_FLY
               ? static_cast<int16_t>(kFirstMoveKindPicture + kind - 1)
               : kNoMoveKindPicture;
}

const char* moveKindName(int kind) {
    if (kind == MOVE_KIND_NONE) return gTextTable.xGetString(kNoMoveKindText, 0);
    if (kind == MOVE_KIND_FLY) return gTextTable.xGetString(kFlyingText, 0);
    if (kind < MOVE_KIND_FIRST || kind > MOVE_KIND_BOTH) return "";
    // The terrain set's names fill their fields; the text table's buffer would be overwritten.
    static char name[kBonusTerrains][sizeof gTerrainSet.szBonusText[0] + 1];
    copyName(name[kind - 1], sizeof name[0], gTerrainSet.szBonusText[kind - 1],
             sizeof gTerrainSet.szBonusText[0]);
    return name[kind - 1];
}

uint8_t heroMoveKind(const HeroRec& hero, uint8_t classKind, bool withMoveBonus) {
    // Flying is tested first, so the move bonus cannot lower a flying hero to kind 3.
    if (heroFlies(hero)) return MOVE_KIND_FLY;
    if (withMoveBonus && heroMoveBonus(hero) && classKind <= MOVE_KIND_SECOND) return MOVE_KIND_BOTH;
    return classKind;
}

uint8_t armyMoveKind(const ArmyRec& army, bool withMoveBonus) {
    if (isHeroArmy(army)) return heroMoveKind(heroOfArmy(army), classOfHero(army).nMoveKind, withMoveBonus);
    return typeOfArmy(army).nMoveKind;
}

BonusRec armyFirstAbility(const ArmyRec& army) {
    return isHeroArmy(army) ? heroOfArmy(army).Bonus[0] : typeOfArmy(army).Ability;
}

void armyTerrainBonusText(const ArmyRec& army, char* text, size_t size) {
    char terrain[10] = {};
    uint8_t bonus = 0;
    if (isHeroArmy(army)) {
        const HeroClassRec& c = classOfHero(army);
        copyName(terrain, sizeof terrain, c.szBonusTerrain, sizeof c.szBonusTerrain);
        bonus = c.nTerrainBonus;
    } else {
        const ArmyTypeRec& t = typeOfArmy(army);
        copyName(terrain, sizeof terrain, t.szBonusTerrain, sizeof t.szBonusTerrain);
        bonus = t.nTerrainBonus;
    }
    formatTerrainBonus(terrain, bonus, text, false, size);
}

void copyName(char* out, size_t size, const char* field, size_t fieldSize) {
    if (!out || size == 0) return;
    // One byte is kept for the terminator. Size 0 has to be turned away above, because size - 1
    // would wrap to a huge count.
    const size_t n = std::min(size - 1, fieldSize);
    size_t i = 0;
    for (; i < n && field[i]; ++i) out[i] = field[i];
    out[i] = '\0';
}
