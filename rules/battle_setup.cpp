/*
 * Turns a side's selected stack and a target cell into a battle record ready to fight. setupBattle
 * fixes the target and its city first, because gathering the defenders depends on them, then
 * orders both stacks and fills one fighter per army. Bonuses shared by a whole stack are worked
 * out separately, weighed against the other stack's, and added to the fighters last, where the
 * figures are also brought into range. Armies, items, cities and terrain come from the shared game
 * state. The dialog functions at the end reuse the fighter and stack steps without an opponent.
 */
#include "rules/battle_setup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/text_format.h"
#include "engine/text_table.h"
#include "rules/active_spells.h"
#include "rules/record_files.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/selection.h"
#include "world/state_queries.h"

// The short form of setupBattle overwrites the attacking side's entry in these three arrays; the
// long form writes to whatever records its caller passes.
BattleRec gBattle[8];
BattleBonusRec gBattleBonus[8][2];
BattleModRec gBattleMod[8];

namespace {

constexpr int kMaxBonusCap = 5;
// Limits of the finished figures. A fighter may lie outside them until applyBattleBonuses has run.
constexpr int kMaxStrength = 15;
constexpr int kMaxHits = 4;

// Saturates where a plain cast would wrap: 300 becomes 255, not 44, and -5 becomes 0, not 251.
uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int8_t clampSigned(int v) {
    return static_cast<int8_t>(std::clamp(v, -128, 127));
}

// A name field of a record, up to its size, compared without regard to ASCII case.
template <size_t N>
bool nameIs(const char (&field)[N], const char* name) {
    // The field may fill its N bytes without a terminator, so the compare stops at N. The length
    // test then turns away a longer name that merely begins with those N characters. An empty
    // field matches nothing.
    return field[0] && strncasecmp(field, name, N) == 0 && std::strlen(name) <= N;
}

int heroAbilityValue(int16_t army, int16_t code) {
    BonusRec bonus{};
    return findHeroAbility(army, static_cast<uint16_t>(code), &bonus) ? bonus.nValue : 0;
}

// A maximum, not a sum: carried items of 1 and 3 give 3. Starting from 0 means a negative effect
// is ignored.
int largestItemEffect(int16_t heroArmy, int16_t code) {
    const int hero = static_cast<int>(armyHeroIndex(g.Army[heroArmy]));
    int best = 0;
    for (const ItemRec& item : g.Item) {
        if (itemState(item) != ITEM_CARRIED || item.nHolder != hero) continue;
        for (const BonusRec& e : item.Bonus)
            if (e.nCode == code) best = std::max<int>(best, e.nValue);
    }
    return best;
}

// The fixed names are decided by the kind of cell and return at once; other names are looked up
// among the aliases in the terrain set. A cell off the map gives no bonus.
bool terrainBonusApplies(const char* name, int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return false;
    const bool city = cellFeature(*cell) == FEATURE_CITY;
    const bool overlay = cellHasOverlay(*cell) != 0;
    if (!strcasecmp(name, "OPEN") || !strcasecmp(name, "FIELD"))
        return !city && cellTerrainClass(x, y) != TERRAIN_WATER && !overlay;
    if (!strcasecmp(name, "CITY")) return city;
    if (!strcasecmp(name, "WOODS") || !strcasecmp(name, "FOREST")) return overlay;
    // The base terrain is tried before the overlay, so a cell with both answers to the aliases of
    // either. The cell's number is checked first because it indexes a fixed table.
    if (cellTerrain(*cell) < unsigned(kMaxTerrains)) {
        const TerrainRec& t = gTerrainSet.Terrain[cellTerrain(*cell)];
        if (nameIs(t.szAlias1, name) || nameIs(t.szAlias2, name)) return true;
    }
    if (!overlay || cellOverlay(*cell) >= unsigned(kMaxOverlays)) return false;
    const TerrainRec& o = gTerrainSet.Overlay[cellOverlay(*cell)];
    return nameIs(o.szAlias1, name) || nameIs(o.szAlias2, name);
}

// The terrain bonus of the army on the cell, with a hero's strength from items and spells.
int terrainBonus(int16_t army, int16_t x, int16_t y) {
    const ArmyRec& a = g.Army[army];
    const bool hero = isHeroArmy(a);
    // Ten zeroed bytes with nine copied in keep the name terminated even when the source field is
    // full.
    char name[10] = {};
    int value = 0;
    if (hero) {
        std::memcpy(name, classOfHero(a).szBonusTerrain, 9);
        value = classOfHero(a).nTerrainBonus;
    } else {
        std::memcpy(name, typeOfArmy(a).szBonusTerrain, 9);
        value = typeOfArmy(a).nTerrainBonus;
    }
    // A hero's item and spell strength is added whether or not the terrain matches: a hero with
    // terrain bonus 2 on the wrong ground and effects of 1 and 1 still gets 2.
    int bonus = name[0] && value > 0 && terrainBonusApplies(name, x, y) ? value : 0;
    if (hero)
        bonus += bestSpellEffect(army, x, y, BONUS_STRENGTH) + bestItemEffect(army, x, y, BONUS_STRENGTH);
    return bonus;
}

// Group hits from the heroes of the army's side's selected stack: the running best, added once per
// hero member, first over their spells, then over their items.
int hitsBonus(int16_t army, int16_t x, int16_t y) {
    const ArmyRec& a = g.Army[army];
    const int16_t side = sideOfArmy(a);
    if (side >= kPlayingSides) return 0;
    const SelectionRec& sel = gSelection[side];
    const int members = std::min<int>(sel.nCount, kStackMembers);
    const bool hero = isHeroArmy(a);
    int total = 0;
    // The best carries over from one hero to the next, so the order of the stack matters: group
    // hits of 1, 3 and 2 from a start of 0 add 1 + 3 + 3 = 7, while 3, 2, 1 add 9. The excess over
    // the hit limit is cut later, in applyBattleBonuses.
    auto addRunningBest = [&](int best, int (*largest)(int16_t, int16_t)) {
        for (int i = 0; i < members; ++i) {
            const int16_t m = static_cast<int16_t>(sel.nArmy[i]);
            if (!isArmyIndex(m) || !isHeroArmy(g.Army[m])) continue;
            best = std::max(best, largest(m, BONUS_GROUP_HITS));
            total += best;
        }
    };
    addRunningBest(hero ? bestSpellEffect(army, x, y, BONUS_HITS) : 0,
                   [](int16_t caster, int16_t code) -> int { return getCasterSpellEffect(caster, code); });
    addRunningBest(hero ? bestItemEffect(army, x, y, BONUS_HITS) : 0, largestItemEffect);
    return total;
}

void fillAbilities(int16_t army, int16_t x, int16_t y, FighterRec& f) {
    const ArmyRec& a = g.Army[army];
    if (isHeroArmy(a)) {
        // For a hero the three sources add up, so a spell of 1, an item of 2 and an own ability of
        // 1 make 4.
        auto value = [&](int16_t code) {
            return bestSpellEffect(army, x, y, code) + bestItemEffect(army, x, y, code) +
                   heroAbilityValue(army, code);
        };
        f.nPoison = clampByte(value(BONUS_POISON));
        f.nDisease = clampByte(value(BONUS_DISEASE));
        f.nMissiles = clampByte(value(BONUS_MISSILES));
        f.nAssassin = clampByte(value(BONUS_ASSASSIN));
        f.nMedals = static_cast<int>(armyMedals(a)) + value(BONUS_MEDALS) >= 1 ? 1 : 0;
        return;
    }
    // An ordinary army type has a single ability, so at most one of the four fields is set; the
    // rest stay 0 from the cleared record.
    const BonusRec& ability = typeOfArmy(a).Ability;
    const uint8_t v = clampByte(ability.nValue);
    switch (ability.nCode) {
    case BONUS_POISON:
        f.nPoison = v;
        break;
    case BONUS_DISEASE:
        f.nDisease = v;
        break;
    case BONUS_MISSILES:
        f.nMissiles = v;
        break;
    case BONUS_ASSASSIN:
        f.nAssassin = v;
        break;
    default:
        break;
    }
    // The plain medal count is stored here, unlike the hero's 0 or 1; applyBattleBonuses reduces
    // it to a flag.
    f.nMedals = static_cast<uint8_t>(armyMedals(a));
}

// Null for any code outside the six. calcStackBattleBonuses dereferences the result untested, so
// its loop must stay within these codes.
int8_t* bonusField(BattleBonusRec& b, int code) {
    switch (code) {
    case BONUS_LEADERSHIP:
        return &b.nLeadership;
    case BONUS_CHAOS:
        return &b.nChaos;
    case BONUS_MORALE:
        return &b.nMorale;
    case BONUS_FEAR:
        return &b.nFear;
    case BONUS_FORTIFY:
        return &b.nFortify;
    case BONUS_SIEGE:
        return &b.nSiege;
    default:
        return nullptr;
    }
}

// Reads b.nCity, which must be set beforehand. A standing city is defended from its four cells,
// whichever of them is attacked: for a city at (10, 20) the order is (10, 20), (11, 20), (10, 21),
// (11, 21). Otherwise the target cell alone is searched.
int16_t collectDefenders(const BattleRec& b, uint16_t* out) {
    int16_t n = 0;
    auto append = [&](int16_t cx, int16_t cy) {
        uint16_t list[kArmiesPerCell];
        const int found = std::min<int>(armiesAt(cx, cy, list), kArmiesPerCell);
        for (int i = 0; i < found && n < kBattleDefenders; ++i) out[n++] = list[i];
    };
    if (b.nCity >= 0) {
        const CityRec& c = g.City[b.nCity];
        for (int corner = 0; corner < 4; ++corner)
            append(static_cast<int16_t>(c.nX + corner % 2), static_cast<int16_t>(c.nY + corner / 2));
    } else {
        append(b.nX, b.nY);
    }
    return n;
}

// Adds the fighters' own values, so calcFighterStats must have filled the first n entries.
void sumPoisonAndDisease(const FighterRec* f, int n, uint8_t& poison, uint8_t& disease) {
    unsigned p = 0, d = 0;
    for (int i = 0; i < n; ++i) {
        p += f[i].nPoison;
        d += f[i].nDisease;
    }
    poison = static_cast<uint8_t>(p);
    disease = static_cast<uint8_t>(d);
}

} // namespace

// Sorts in place, using the type order of the first army's side for the whole list; without such
// an order the list stays as it was.
void sortBattleOrder(int16_t count, uint16_t* armies) {
    if (count < 2 || !armies) return;
    const uint16_t* order = sideArmyTypeOrder(sideOfArmy(g.Army[armies[0] % kMaxArmies]));
    if (!order) return;
    auto key = [&](uint16_t army) {
        const ArmyRec& a = g.Army[army % kMaxArmies];
        // Pairs compare by type order first and by medals on a tie, both ascending, so of two
        // armies of one type the less decorated fights first. Slots above the hero's share his
        // entry.
        return std::pair<unsigned, unsigned>(order[std::min<unsigned>(armySlot(a), kHeroSlot)],
                                             armyMedals(a));
    };
    for (int i = 1; i < count; ++i) {
        const uint16_t moving = armies[i];
        int j = i;
        // The strict comparison keeps equal armies in their incoming order.
        while (j > 0 && key(armies[j - 1]) > key(moving)) {
            armies[j] = armies[j - 1];
            --j;
        }
        armies[j] = moving;
    }

    // Both searches run over the sorted list and keep the last match, so with several heroes or
    // flyers the rearmost of each is used.
    int hero = -1, carrier = -1;
    for (int i = 0; i < count; ++i) {
        const ArmyRec& a = g.Army[armies[i] % kMaxArmies];
        if (isHeroArmy(a))
            hero = i;
        else if (armySlot(a) < kHeroSlot && typeOfArmy(a).nMoveKind == MOVE_KIND_FLY)
            carrier = i;
    }
    // A hero with flight of his own needs no carrier, and the order stands. Otherwise, with F the
    // flyer, H the hero and A another army, F A H becomes A H F and H A F becomes F H A; the
    // armies between keep their order.
    if (hero < 0 || carrier < 0 || armyFlight(static_cast<int16_t>(armies[hero])) != 0) return;
    // The ground tested is the cell where the first army stands, not the target of the attack.
    const ArmyRec& first = g.Army[armies[0] % kMaxArmies];
    const MapCell* cell = mapCellAt(first.nX, first.nY);
    const int cls = cellTerrainClass(first.nX, first.nY);
    if (!cell || cellFeature(*cell) != FEATURE_NONE || (cls != TERRAIN_WATER && cls != TERRAIN_COST_ZERO))
        return;
    // The carrier takes the hero's place: behind the hero when it stood before him.
    if (carrier < hero)
        std::rotate(armies + carrier, armies + carrier + 1, armies + hero + 1);
    else
        std::rotate(armies + hero, armies + carrier, armies + carrier + 1);
}

// An invalid army leaves a cleared record with bAlive 0. Strength and hits may still be out of
// range on return.
void calcFighterStats(int16_t army, int16_t x, int16_t y, FighterRec& f) {
    f = FighterRec{};
    if (!isArmyIndex(army)) return;
    const ArmyRec& a = g.Army[army];
    f.nArmy = static_cast<uint16_t>(army);
    f.nSlot = static_cast<uint8_t>(armySlot(a));
    int strength = static_cast<int>(armyStrength(a));
    int hits = static_cast<int>(armyHits(a));
    f.bAboard = static_cast<uint8_t>(armyAboard(a));
    f.bAlive = 1;
    if (isHeroArmy(a))
        f.nHeroPicture = static_cast<uint8_t>(heroClass(heroOfArmy(a)) * 2 + heroFemale(heroOfArmy(a)));
    f.bPoisoned = static_cast<uint8_t>(armyPoisoned(a));
    f.bDiseased = static_cast<uint8_t>(armyDiseased(a));
    f.bBlessed = static_cast<uint8_t>(armyBlessed(a));
    // The ship caps the army's own figures before any bonus: strength 7 aboard a ship of 4 starts
    // from 4, and a terrain bonus of 2 then makes 6.
    if (f.bAboard) {
        const ArmyTypeRec& ship = g.ArmyType[sideOfArmy(a)][kExtraSlot];
        strength = std::min<int>(strength, ship.nStrength);
        hits = std::min<int>(hits, ship.nHits);
    }
    fillAbilities(army, x, y, f);
    // Must follow fillAbilities, because a fighter that spreads disease or poison is immune to it.
    // The tests use the figures before terrain and group bonuses: strength 1 with a terrain bonus
    // of 3 still counts as immune to poison.
    f.bImmuneDisease = hits <= 1 || f.nDisease || f.bDiseased || f.bBlessed;
    f.bImmunePoison = strength <= 1 || f.nPoison || f.bPoisoned || f.bBlessed;
    f.nStrength = clampSigned(strength + terrainBonus(army, x, y));
    f.nHits = clampSigned(hits + hitsBonus(army, x, y));
}

// Takes the best ability, best item effect and best spell effect of the stack for each code, then
// adds the three: abilities of 1 and 2 with an item of 1 give 3. An empty stack gets zeros.
void calcStackBattleBonuses(int16_t count, const uint16_t* armies, int16_t x, int16_t y, BattleBonusRec& b) {
    b = BattleBonusRec{};
    if (count < 0 || !armies) return;
    int cityBonus = 0;
    const int16_t city = cityAt(x, y);
    // A city helps the stack only when its owner is the side of the first army, so attackers gain
    // nothing from the enemy city they assault.
    if (count > 0 && city >= 0 && city < kMaxCities &&
        g.City[city].nOwner == armySide(g.Army[armies[0] % kMaxArmies]))
        cityBonus = g.City[city].nLevel;

    static constexpr int16_t kCodes[7] = {BONUS_LEADERSHIP, BONUS_CHAOS, BONUS_MORALE, BONUS_FEAR,
                                          BONUS_FORTIFY,    BONUS_SIEGE, BONUS_MEDALS};
    // Indexed by bonus code; the range tests below keep codes from the records inside these
    // arrays.
    int ability[kBonusCodes] = {}, item[kBonusCodes] = {}, spell[kBonusCodes] = {};
    for (int i = 0; i < count; ++i) {
        const int16_t army = static_cast<int16_t>(armies[i]);
        if (!isArmyIndex(army)) continue;
        const ArmyRec& a = g.Army[army];
        if (isHeroArmy(a)) {
            for (const BonusRec& bonus : heroOfArmy(a).Bonus)
                if (bonus.nCode >= BONUS_LEADERSHIP && bonus.nCode <= BONUS_FORTIFY)
                    ability[bonus.nCode] = std::max<int>(ability[bonus.nCode], bonus.nValue);
            for (int16_t code : kCodes) {
                item[code] = std::max<int>(item[code], bestItemEffect(army, x, y, code));
                spell[code] = std::max<int>(spell[code], bestSpellEffect(army, x, y, code));
            }
        } else {
            const BonusRec& own = typeOfArmy(a).Ability;
            if (own.nCode >= BONUS_LEADERSHIP && own.nCode <= BONUS_FORTIFY)
                ability[own.nCode] = std::max<int>(ability[own.nCode], own.nValue);
        }
    }
    // The cap holds for each bonus after the city level is added: with a cap of 3, an item of 1 in
    // a level 3 city gives fortify 3, not 4. A cap of 0 removes all six.
    const int cap = std::clamp<int>(g.nBonusCap, 0, kMaxBonusCap);
    for (int code = BONUS_LEADERSHIP; code <= BONUS_FORTIFY; ++code) {
        int value = ability[code] + item[code] + spell[code];
        if (code == BONUS_FORTIFY) value += cityBonus;
        *bonusField(b, code) = static_cast<int8_t>(std::clamp(value, 0, cap));
    }
    // A flag outside the cap, fed by spells and items; medals the armies hold themselves are in
    // their fighter records.
    b.nMedals = spell[BONUS_MEDALS] + item[BONUS_MEDALS] > 0 ? 1 : 0;
}

void combineBattleBonuses(const BattleBonusRec& a, const BattleBonusRec& d, BattleModRec& m) {
    // A counter can push a bonus no lower than -1, however strong it is. Morale 3 against fear 1
    // gives 2, fortify 0 against siege 4 gives -1, leadership 2 against chaos 2 gives 0: together
    // +1. Three lost pairs make -3, the lowest total.
    auto edge = [](int bonus, int counter) { return std::max(bonus - counter, -1); };
    m.nAttackStrength = static_cast<int8_t>(
        std::min(5, edge(a.nMorale, d.nFear) + edge(a.nFortify, d.nSiege) + edge(a.nLeadership, d.nChaos)));
    m.nDefendStrength = static_cast<int8_t>(
        std::min(5, edge(d.nMorale, a.nFear) + edge(d.nFortify, a.nSiege) + edge(d.nLeadership, a.nChaos)));
    m.nAttackMedals = a.nMedals;
    m.nDefendMedals = d.nMedals;
}

// Run this once per setup: the modifier is added to the stored strength, so a second call would
// add it again.
void applyBattleBonuses(BattleRec& b, const BattleModRec& m) {
    auto apply = [](FighterRec* f, int n, int strength, int medals) {
        for (int i = 0; i < n; ++i) {
            // The floor of 1 keeps a weak fighter in the battle: strength 2 with a modifier of -3
            // becomes 1, and 14 with +3 stops at 15.
            f[i].nStrength = static_cast<int8_t>(std::clamp(f[i].nStrength + strength, 1, kMaxStrength));
            f[i].nHits = static_cast<int8_t>(std::clamp<int>(f[i].nHits, 1, kMaxHits));
            f[i].nMedals = f[i].nMedals + medals >= 1 ? 1 : 0;
        }
    };
    apply(b.Attacker, std::clamp<int>(b.nAttackers, 0, kBattleAttackers), m.nAttackStrength, m.nAttackMedals);
    apply(b.Defender, std::clamp<int>(b.nDefenders, 0, kBattleDefenders), m.nDefendStrength, m.nDefendMedals);
}

// Marks unused entries alive too, so loops must go by nAttackers and nDefenders. Strength and hits
// are left as they are.
void resetFighters(BattleRec& b) {
    for (FighterRec& f : b.Attacker) f.bAlive = 1;
    for (FighterRec& f : b.Defender) f.bAlive = 1;
}

// The record is cleared after the checks, so a false return leaves battle, bonuses and modifiers
// untouched.
bool setupBattle(int16_t side, int16_t x, int16_t y, BattleRec& b, BattleBonusRec bonus[2],
                 BattleModRec& mods) {
    if (side < 0 || side >= kPlayingSides) return false;
    const SelectionRec& sel = gSelection[side];
    if (!isArmyIndex(sel.nLeader)) return false;
    b = BattleRec{};
    b.nAttackSide = static_cast<uint8_t>(side);
    const int16_t city = cityAt(x, y);
    // A city of level 0 does not count as standing, so just the armies on the target cell defend
    // it.
    b.nCity = city >= 0 && city < kMaxCities && g.City[city].nLevel > 0 ? city : -1;
    const MapCell* cell = mapCellAt(x, y);
    // Taken from the cell, not from the defending armies, so it is set even when no army defends.
    b.nDefendSide = static_cast<uint8_t>(cell ? cellOwner(*cell) : kNoOwner);
    b.nX = x;
    b.nY = y;
    b.nAttackX = g.Army[sel.nLeader].nX;
    b.nAttackY = g.Army[sel.nLeader].nY;

    uint16_t attackers[kBattleAttackers] = {};
    uint16_t defenders[kBattleDefenders] = {};
    const int16_t nAttack = static_cast<int16_t>(std::min<int>(sel.nCount, kBattleAttackers));
    for (int i = 0; i < nAttack; ++i) attackers[i] = sel.nArmy[i]; // packed: no pointer into it
    const int16_t nDefend = collectDefenders(b, defenders);
    sortBattleOrder(nAttack, attackers);
    sortBattleOrder(nDefend, defenders);
    b.nAttackers = static_cast<int8_t>(nAttack);
    b.nDefenders = static_cast<int8_t>(nDefend);

    // Both stacks are measured on the target cell, so the attackers' terrain bonuses depend on
    // where they strike, not where they come from. Fighters keep the sorted order.
    for (int i = 0; i < nAttack; ++i)
        calcFighterStats(static_cast<int16_t>(attackers[i]), x, y, b.Attacker[i]);
    calcStackBattleBonuses(nAttack, attackers, x, y, bonus[0]);
    sumPoisonAndDisease(b.Attacker, nAttack, b.nAttackPoison, b.nAttackDisease);
    for (int i = 0; i < nDefend; ++i)
        calcFighterStats(static_cast<int16_t>(defenders[i]), x, y, b.Defender[i]);
    calcStackBattleBonuses(nDefend, defenders, x, y, bonus[1]);
    sumPoisonAndDisease(b.Defender, nDefend, b.nDefendPoison, b.nDefendDisease);

    // Needs the bonuses of both stacks, hence after both have been filled.
    combineBattleBonuses(bonus[0], bonus[1], mods);
    applyBattleBonuses(b, mods);
    return true;
}

bool setupBattle(int16_t side, int16_t x, int16_t y, BattleRec& battle) {
    // Checked here as well because the side indexes the arrays before the long form can test it.
    if (side < 0 || side >= kPlayingSides) return false;
    return setupBattle(side, x, y, battle, gBattleBonus[side], gBattleMod[side]);
}

// Measures the army on its own cell. With no opponent there are no counters to subtract, and
// chaos, fear and siege, which only weaken an enemy, are left out.
void calcEffectiveArmyStats(int16_t army, bool fromSelection, EffectiveStatsRec& out) {
    out = EffectiveStatsRec{};
    if (!isArmyIndex(army)) return;
    const ArmyRec& a = g.Army[army];
    FighterRec f;
    calcFighterStats(army, a.nX, a.nY, f);
    uint16_t list[kArmiesPerCell] = {};
    int16_t count = 0;
    const int16_t side = sideOfArmy(a);
    // A side beyond the playing ones falls back to the armies on the cell even when the selection
    // is asked for.
    if (fromSelection && side < kPlayingSides) {
        count = static_cast<int16_t>(std::min<int>(gSelection[side].nCount, kStackMembers));
        for (int i = 0; i < count; ++i) list[i] = gSelection[side].nArmy[i];
    } else {
        count = static_cast<int16_t>(std::min<int>(armiesAt(a.nX, a.nY, list), kArmiesPerCell));
    }
    BattleBonusRec bonus;
    calcStackBattleBonuses(count, list, a.nX, a.nY, bonus);
    out.nArmy = static_cast<uint16_t>(army);
    out.nSlot = f.nSlot;
    out.nStrength = static_cast<uint8_t>(
        std::clamp(f.nStrength + bonus.nLeadership + bonus.nMorale + bonus.nFortify, 1, kMaxStrength));
    out.nHits = static_cast<uint8_t>(std::clamp<int>(f.nHits, 1, kMaxHits));
    out.nMovesLeft = static_cast<uint8_t>(armyMovesLeft(a));
    out.nMaxMoves = static_cast<uint8_t>(armyMaxMoves(a));
    out.nUpkeep = static_cast<uint8_t>(armyUpkeep(a));
    out.nView = static_cast<uint8_t>(std::clamp<int>(armyViewBonus(a), 1, 7));
}

void formatTerrainBonus(const char* name, int16_t value, char* text, bool longForm, size_t size) {
    if (!text || size == 0) return;
    // Each wording has its long form in one text group and its short form in the next, so 196 is
    // the long city text and 197 the short one.
    auto form = [&](uint16_t longGroup) {
        return gTextTable.xGetString(longForm ? longGroup : longGroup + 1, 0);
    };
    // Written first so that the early returns below, including a terrain file that cannot be read,
    // leave a valid text behind.
    xFormatText(text, size, form(194), {});
    if (!name || !name[0] || value == 0) return;
    if (!strcasecmp(name, "CITY")) {
        xFormatText(text, size, form(196), {value});
        return;
    }
    if (!strcasecmp(name, "FIELD")) {
        xFormatText(text, size, form(198), {value});
        return;
    }
    // The name comes from a type file: only a plain base name becomes a file name.
    uint8_t record[41];
    if (!readRecordFile(name, "STT", FILE_KIND_TERRAIN_SUBTYPE, record, sizeof record)) return;
    // Each name takes 16 bytes of the record, at 9 and at 25, ending exactly at its 41 bytes; the
    // seventeenth byte here stays zero as terminator.
    char shortName[17] = {}, longName[17] = {};
    std::memcpy(shortName, record + 9, 16);
    std::memcpy(longName, record + 25, 16);
    xFormatText(text, size, form(200), {value, longForm ? longName : shortName});
}
