// A computer side's economy: production classes of its army types, each city's production by its
// role, buying army types and raising cities, all through one spending rule.
#include <bit>

#include "ai/ai_player.h"
#include "dialogs/city_upgrade_price.h"
#include "engine/dice.h"
#include "rules/message_post.h"
#include "rules/message_senders.h"
#include "rules/new_army_stats.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

// Sorts the playing side's army types into class bits, then picks what cities produce and buy by
// matching those bits. The classes are cached for one side, named by gAiClassSide, and worked out
// again when another side plays. prodCity walks the cities and asks aiChooseProductionSlot for a
// slot that suits the city's role, which may buy a type on the way once spendOk agrees. City
// upgrades share gAiUpgradeDone, which aiResetUpgradeFlag must clear before aiBuildUpCityPhase can
// raise another city.
uint16_t gAiUpgradeDone{};
uint16_t gAiTypeClass[8]{};
uint16_t gAiClassUnion{};
// The side the cached classes belong to; it starts at -1 so that the first valid side to ask gets
// its own classification.
int16_t gAiClassSide = -1;

namespace {

constexpr int kStandardTypes = 8;
constexpr uint16_t kAdvisedType = 128; // aiBuyAdvisedProduction: the type adviceArmy advises
constexpr uint16_t kValueClasses =
    AI_CLASS_SIEGE | AI_CLASS_BOTH_TERRAINS | AI_CLASS_ABILITY | AI_CLASS_FAST | AI_CLASS_VERY_FAST;
constexpr int32_t kLeastAdviceGold = 100;
constexpr int32_t kLeastBuyGold = 500;
constexpr int32_t kLeastBuildUpGold = 200;
constexpr int16_t kQuickTurns = 3;

bool sideValid() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}

// Capped at 8 because the results index gAiTypeClass, which has eight entries.
int standardTypes() {
    const int n = g.nStdTypes[gAiCurSide];
    return n < kStandardTypes ? n : kStandardTypes;
}

const ArmyTypeRec& typeOf(int slot) {
    return g.ArmyType[gAiCurSide][slot];
}

// Having an ability counts as one extra point whatever the ability is, so strength 3 with an
// ability gives 4 and passes the "strong" test, while strength 3 alone does not.
int power(const ArmyTypeRec& t) {
    return t.nStrength + (t.Ability.nCode != 0 ? 1 : 0);
}

// Compares only the side. If a side's types change while it is still playing, the cache stays as
// it was until aiClassifyArmyTypes is called directly.
void ensureClasses() {
    if (gAiClassSide != gAiCurSide) aiClassifyArmyTypes();
}

// Types past the eight standard ones have no cached class and give 0, so they match no wanted
// mask.
uint16_t classOf(int slot) {
    return slot >= 0 && slot < kStandardTypes ? gAiTypeClass[slot] : 0;
}

int32_t gold() {
    return g.Side[gAiCurSide].nGold;
}

bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

// Does no range check; the index must already lie within g.City.
bool ownCity(int city) {
    return g.City[city].nOwner == gAiCurSide && g.City[city].nLevel != 0;
}

int slotCount(const CityRec& c) {
    return c.nSlots < kCityProdSlots ? c.nSlots : kCityProdSlots;
}

bool sideHasHero() {
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == unsigned(gAiCurSide) && armySlot(a) == kHeroSlot) return true;
    }
    return false;
}

// The slot holding the type, lowest first; -1 none.
int16_t slotHolding(const CityRec& c, int type) {
    for (int k = 0; k < slotCount(c); ++k)
        if (c.nSlotType[k] == type) return static_cast<int16_t>(k);
    return -1;
}

// Among the city's slots whose type has the wanted class, last slot first, the strictly best value.
int16_t bestWantedSlot(const CityRec& c, uint16_t wanted, int16_t* best) {
    int16_t chosen = -1;
    *best = 0;
    for (int k = slotCount(c) - 1; k >= 0; --k) {
        if (!(classOf(c.nSlotType[k]) & wanted)) continue;
        // Each value carries its own dice roll, so close types can swap places from call to call.
        // On a tie the later slot is kept, as it was looked at first.
        const int16_t value = aiArmyTypeValue(c.nSlotType[k], 1);
        if (value > *best) {
            *best = value;
            chosen = static_cast<int16_t>(k);
        }
    }
    return chosen;
}

int armiesOnCityCells(const CityRec& c) {
    int n = 0;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        // A city covers two by two cells with (nX, nY) as the top-left one, hence the +1 on both
        // axes.
        if (armyInUse(a) && a.nX >= c.nX && a.nX <= c.nX + 1 && a.nY >= c.nY && a.nY <= c.nY + 1 &&
            !aiIsInAGradeStack(i))
            ++n;
    }
    return n;
}

} // namespace

// Reclassifies even when the side has not changed, which picks up new types. The searching type is
// chosen only while none is set, so an earlier choice stays.
void aiPrepareProduction() {
    aiClassifyArmyTypes();
    if (sideValid() && g.AiSide[gAiCurSide].nSearchType == kAiNoSearchType) aiDefineSearchingArmy();
}

void aiClassifyArmyTypes() {
    // Cleared before the side is checked, so an invalid side ends up with no classes instead of
    // those of the side before it.
    gAiClassUnion = 0;
    for (uint16_t& c : gAiTypeClass) c = 0;
    gAiClassSide = gAiCurSide;
    if (!sideValid()) return;
    for (int slot = 0; slot < standardTypes(); ++slot) {
        const ArmyTypeRec& t = typeOf(slot);
        const bool flies = t.nMoveKind == MOVE_KIND_FLY, quick = t.nTurns<kQuickTurns, strong = power(t)> 3;
        // The bits overlap. A flyer made in 2 turns with strength 3 and the siege ability has
        // power 4 and gets both flyer bits plus quick, strong, siege and ability.
        uint16_t c = 0;
        if (flies && quick) c |= AI_CLASS_QUICK_FLYER;
        if (flies && strong) c |= AI_CLASS_STRONG_FLYER;
        if (quick) c |= AI_CLASS_QUICK;
        if (strong) c |= AI_CLASS_STRONG;
        if (t.Ability.nCode == BONUS_SIEGE) c |= AI_CLASS_SIEGE;
        if (t.nMoveKind == MOVE_KIND_BOTH) c |= AI_CLASS_BOTH_TERRAINS;
        if (t.Ability.nCode != 0) c |= AI_CLASS_ABILITY;
        if (t.nMoves >= 16) c |= AI_CLASS_FAST;
        // Moves of 24 or more set both speed bits, so such a type earns two points wherever the
        // value classes are counted.
        if (t.nMoves >= 24) c |= AI_CLASS_VERY_FAST;
        gAiTypeClass[slot] = c;
        gAiClassUnion |= c;
    }
}

void aiDefineSearchingArmy() {
    if (!sideValid()) return;
    int best = 0;
    for (int slot = 0; slot < standardTypes(); ++slot) {
        const ArmyTypeRec& t = typeOf(slot);
        // Speed of production outweighs the rest: a one-turn flyer with 2 hits, 16 moves, strength
        // 3 and no ability scores 36 + 3 + 1000 + 300 + 200 = 1539, while the same type at 3 turns
        // scores 239.
        int value = 2 * (t.nHits + t.nMoves) + power(t);
        if (t.nTurns < kQuickTurns) value += 1000;
        if (t.nTurns == 1) value += 300;
        if (t.nMoveKind == MOVE_KIND_FIRST || t.nMoveKind == MOVE_KIND_SECOND) value += 50;
        if (t.nMoveKind == MOVE_KIND_FLY) value += 200;
        if (t.nMoveKind == MOVE_KIND_BOTH) value += 100;
        if (value > best) {
            best = value;
            g.AiSide[gAiCurSide].nSearchType = static_cast<uint8_t>(slot);
        }
    }
}

void aiResetUpgradeFlag() {
    gAiUpgradeDone = 0;
}

// The value is twice the hits, plus strength, plus one for each bit of kValueClasses the type has.
// Quick, strong and flyer bits add nothing here. Types beyond the standard eight are still valued,
// but without class points.
int16_t aiArmyTypeValue(int16_t type, int16_t random) {
    if (!sideValid() || type < 0 || type >= kArmyTypeSlots) return 0;
    ensureClasses();
    const ArmyTypeRec& t = typeOf(type);
    int value =
        2 * t.nHits + t.nStrength + std::popcount(static_cast<unsigned>(classOf(type) & kValueClasses));
    if (random) value += xRollDice(1, 4, 0);
    return static_cast<int16_t>(value);
}

// Picks the best affordable type that has at least one class of the mask; a mask of 0 therefore
// advises nothing. The formula is that of aiArmyTypeValue with the roll always included.
uint16_t adviceArmy(uint16_t mask) {
    if (!sideValid() || gold() < kLeastAdviceGold) return kAiNoArmyType;
    ensureClasses();
    uint16_t advice = kAiNoArmyType;
    int best = 0;
    for (int slot = 0; slot < standardTypes(); ++slot) {
        const ArmyTypeRec& t = typeOf(slot);
        // A type costing exactly all the gold passes here, but spendOk then refuses it because
        // nothing would be left.
        if (!(classOf(slot) & mask) || t.nCost > gold()) continue;
        const int value = xRollDice(1, 4, 0) + 2 * t.nHits + t.nStrength +
                          std::popcount(static_cast<unsigned>(classOf(slot) & kValueClasses));
        if (value > best) {
            best = value;
            advice = static_cast<uint16_t>(slot);
        }
    }
    return advice;
}

// Later checks overwrite earlier reasons, so the reported number is the last one that applied. The
// result is 1 only when no reason is left.
int16_t spendOk(int32_t cost, int16_t city, uint16_t forQuest, int16_t* reason) {
    int16_t why = 0;
    const int32_t left = sideValid() ? gold() - cost : 0;
    if (!sideValid() || !validCity(city) || left <= 0) {
        if (reason) *reason = 1;
        return 0;
    }
    const bool hasSlots = g.City[city].nSlots > 0;
    // Without a hero the side keeps a reserve. If 1400 gold would be left, a city with production
    // may spend, but one without any is refused with reason 2, since it needs 1500 left.
    if (!sideHasHero()) {
        why = left < 1000 ? 1 : 0;
        if (!hasSlots && left < 1500) why = 2;
    }
    // A city that already produces must have held its role for 5 turns; a quest purchase waives
    // this check and no other.
    if (!forQuest && g.AiSide[gAiCurSide].nRoleTurns[city] < 5 && hasSlots) why = 3;
    // A turn limit of 0 turns is no limit.
    if (g.nVictoryCond == 2 && g.nLimitKind == 0 && g.nLimitValue != 0 &&
        g.nLimitValue < gTurnSequencer.turnNumber() + 3)
        why = 4;
    if (g.nVictoryCond == 3 && hasSlots) why = 5;
    if (reason) *reason = why;
    return why == 0 ? 1 : 0;
}

int16_t aiBuyProductionSlot(int16_t city, int16_t type) {
    if (!validCity(city) || g.City[city].nSlots >= kCityProdSlots) return 0;
    // The old slot count doubles as the index of the new slot. Success is read from the count
    // having grown once the post returns, not from the post itself.
    const uint8_t before = g.City[city].nSlots;
    postBuyProduction(city, gAiCurSide, type, before, 0);
    return g.City[city].nSlots > before ? 1 : 0;
}

int16_t aiBuyAdvisedProduction(int16_t city, uint16_t mask, uint16_t type) {
    if (!sideValid() || !validCity(city)) return 0;
    // The mask matters only for this special type number; with a concrete type it is ignored.
    if (type == kAdvisedType) type = adviceArmy(mask);
    if (type >= kStandardTypes) return 0;
    if (!spendOk(typeOf(type).nCost, city, 0, nullptr)) return 0;
    return aiBuyProductionSlot(city, static_cast<int16_t>(type));
}

int16_t aiChooseProductionSlot(int16_t city, int16_t* slot) {
    if (!sideValid() || !validCity(city)) return 0;
    ensureClasses();
    const CityRec& c = g.City[city];
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    uint16_t have = 0;
    // Gathers the classes the city can already make, so that the roles below can prefer those over
    // a purchase.
    for (int k = 0; k < slotCount(c); ++k) have |= classOf(c.nSlotType[k]);
    uint16_t wanted = 0;
    int type = -1;
    switch (rec.nCityRole[city]) {
    case AI_ROLE_SEARCH:
        wanted = (have & AI_CLASS_QUICK_FLYER)    ? AI_CLASS_QUICK_FLYER
                 : (have & AI_CLASS_STRONG_FLYER) ? AI_CLASS_STRONG_FLYER
                                                  : 0;
        // Only a search city with neither kind of flyer falls back on the side's searching type,
        // which is bought if the city lacks it.
        if (!wanted && rec.nSearchType != kAiNoSearchType) type = rec.nSearchType;
        break;
    case AI_ROLE_NULL:
    case AI_ROLE_NEW:
    case AI_ROLE_NEUTRAL:
        wanted = (have & AI_CLASS_QUICK) ? AI_CLASS_QUICK : (have & AI_CLASS_STRONG) ? AI_CLASS_STRONG : 0;
        break;
    case AI_ROLE_ACTIVE:
        // Wanted even if the city makes nothing strong, so an active city may buy its first strong
        // type below.
        wanted = AI_CLASS_STRONG;
        break;
    default:
        break;
    }
    // Other roles, and cities with nothing suitable, report no choice; prodCity then uses the last
    // slot.
    if (!wanted && type < 0) return 0;

    int16_t chosen = -1;
    if (type >= 0) {
        if (slotHolding(c, type) < 0) aiBuyAdvisedProduction(city, 0, static_cast<uint16_t>(type));
        // Looked up again because the purchase may have been refused.
        chosen = slotHolding(c, type);
    } else {
        const uint16_t advice = adviceArmy(wanted);
        const int16_t adviceValue =
            advice != kAiNoArmyType ? aiArmyTypeValue(static_cast<int16_t>(advice), 1) : 0;
        int16_t best = 0;
        chosen = bestWantedSlot(c, wanted, &best);
        // A new type must beat the best one held by more than 4, the spread a roll could otherwise
        // decide: against a held 9 it needs 14. With no suitable slot the best is 0, so 5 is
        // enough.
        if (adviceValue > best + 4 && gold() >= kLeastBuyGold &&
            aiBuyAdvisedProduction(city, wanted, kAdvisedType))
            chosen = bestWantedSlot(c, wanted, &best);
    }
    if (chosen < 0) return 0;
    if (slot) *slot = chosen;
    return 1;
}

void prodCity() {
    if (!sideValid()) return;
    ensureClasses();
    for (int16_t city = static_cast<int16_t>((g.nCity < kMaxCities ? g.nCity : kMaxCities) - 1); city >= 0;
         --city) {
        if (!ownCity(city)) continue;
        const CityRec& c = g.City[city];
        // A city without production first tries to buy a quick type. c refers to the live record,
        // so the second test sees the purchase, and past this line there is at least one slot.
        if (c.nSlots == 0 && (!aiBuyAdvisedProduction(city, AI_CLASS_QUICK, kAdvisedType) || c.nSlots == 0))
            continue;
        if (isProductionUnderway(static_cast<uint16_t>(city))) continue;
        int16_t slot = 0;
        // Falls back on the last slot, whose index is valid because empty cities were skipped
        // above.
        if (!aiChooseProductionSlot(city, &slot)) slot = static_cast<int16_t>(slotCount(c) - 1);
        const int16_t type = c.nSlotType[slot];
        // Production goes on, at home.
        postRecord(MSG_AI_CITY_PRODUCTION, CityValueMsg{static_cast<uint16_t>(city), type});
    }
}

int16_t aiUpgradeCityForQuest(int16_t city, uint16_t level, uint16_t forQuest) {
    if (!sideValid() || !validCity(city)) return 0;
    // A city already at the level counts as success and costs nothing.
    if (g.City[city].nLevel >= level) return 1;
    // A quest may upgrade after another upgrade was made, yet it still sets the flag and so holds
    // back the build-up phase.
    if (gAiUpgradeDone && !forQuest) return 0;
    const int16_t price = cityUpgradeCost(city, static_cast<int16_t>(level));
    if (price < 1 || gold() <= price) return 0;
    if (!spendOk(price, city, forQuest, nullptr)) return 0;
    postUpgradeCityRequest(city, static_cast<int16_t>(level), price);
    gAiUpgradeDone = 1;
    return 1;
}

// Raising cities is not a purchase for spendOk: this phase keeps its own gold test.
void aiBuildUpCityPhase() {
    if (!sideValid() || gAiUpgradeDone || gold() < kLeastBuildUpGold) return;
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    int16_t winner = -1;
    int best = 0;
    for (int16_t city = static_cast<int16_t>((g.nCity < kMaxCities ? g.nCity : kMaxCities) - 1); city >= 0;
         --city) {
        const CityRec& c = g.City[city];
        if (c.nOwner != gAiCurSide || c.nLevel == 3) continue;
        const int armies = armiesOnCityCells(c);
        const int16_t cost = cityUpgradeCost(city, static_cast<int16_t>(c.nLevel + 1));
        const uint8_t turns = rec.nRoleTurns[city];
        int value = aiIsAttackRole(rec.nCityRole[city]) ? 5 : 0;
        if (turns > 7) value += 2;
        if (turns > 11) value += 2;
        if (c.nLevel == 1) value += 2;
        // For an attack city at level 1 with 12 role turns and 3 armies the sum is 5 + 2 + 2 + 2 +
        // 3 = 14 plus the roll.
        value += xRollDice(1, 4, 0) + armies;
        // These tests are gates, not points: a city with no counted armies, or with 5 role turns
        // or fewer, cannot win however high its value.
        if (cost > 0 && cost < gold() && armies > 0 && turns > 5 && value > best) {
            best = value;
            winner = city;
        }
    }
    if (winner < 0) return;
    const CityRec& c = g.City[winner];
    // A level 1 city goes straight to level 3 when the gold exceeds that price, otherwise to 2.
    const int16_t level = c.nLevel == 2 || cityUpgradeCost(winner, 3) < gold() ? 3 : 2;
    postUpgradeCityRequest(winner, level, cityUpgradeCost(winner, level));
    gAiUpgradeDone = 1;
}
