/*
 * Keeps gold and mana within their limits and works out income, upkeep, city counts and scores for
 * the eight playing sides. The compute functions clear and refill the shared gSide arrays, so a
 * reader gets the state of the last run, not of the moment. Gold income starts with the cities
 * because items and heroes are paid per standing city. sideGoldBalance refreshes the shared gold
 * arrays for every side, while sideManaBalance works on local ones and leaves the spells alone.
 */
#include "world/economy.h"

#include <cstdio>
#include <cstring>

#include "engine/dialog_stack.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"
#include "world/world_services.h"

int16_t gSideIncome[8];
int16_t gSideUpkeep[8];
int16_t gSideManaIncome[8];
int16_t gSideManaUpkeep[8];
int16_t gSideCities[8];
int16_t gSideScore[8];

namespace {

// Limits a stored count to its table so that loops stay inside the array: with a table of 80, 90
// gives 80 and -1 gives 0.
int count(int16_t n, int table) {
    return n < 0 ? 0 : (n > table ? table : n);
}

void add16(int16_t& total, int value) {
    total = static_cast<int16_t>(total + value);
}

constexpr uint32_t kMainScreenList = 10;

// The status bar shows the current side's gold and mana while the main screen is on top.
void redrawStatusFor(int16_t side) {
    if (side != g.nCurSide || gDialogStack.xGetCurrentId() != kMainScreenList) return;
    callWorldService(gWorldServices.redrawStatusBar);
}

bool armyPlays(const ArmyRec& a) {
    return armyInUse(a) && armySide(a) < kPlayingSides;
}

// Standing cities of the eight sides together, counted into gSideIncome as step 1 of the income.
int addCityIncome() {
    int standing = 0;
    for (int i = 0; i < count(g.nCity, kMaxCities); ++i) {
        const CityRec& c = g.City[i];
        // Razed and neutral cities bring nothing and are not counted as standing either.
        if (c.nLevel == 0 || c.nOwner >= kPlayingSides) continue;
        add16(gSideIncome[c.nOwner], c.nIncome);
        ++standing;
    }
    return standing;
}

void addItemIncome(int standing) {
    for (int i = 0; i < count(g.nItem, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_CARRIED) continue;
        int16_t total = 0;
        bool met = false;
        // All bonuses of an item add up: with 20 cities standing, gold 10 and income 2 give 10 + 2
        // * 20 = 50.
        for (const BonusRec& b : item.Bonus) {
            if (b.nCode == BONUS_GOLD)
                add16(total, b.nValue);
            else if (b.nCode == BONUS_INCOME)
                add16(total, b.nValue * standing);
            else
                continue;
            met = true;
        }
        // A carried item pays the side of its holder's army; without such an army it pays no one.
        const int16_t army = armyOfHero(item.nHolder);
        if (met && army > 0 && armySide(g.Army[army]) < kPlayingSides)
            add16(gSideIncome[armySide(g.Army[army])], total);
    }
}

void addToCityOwner(int16_t city, int value) {
    // A city of -1 is accepted and pays no one, so callers can pass a failed search straight in.
    // Income for a neutral city is dropped.
    if (city >= 0 && g.City[city].nOwner < kPlayingSides) add16(gSideIncome[g.City[city].nOwner], value);
}

void addSiteIncome() {
    for (int i = 0; i < count(g.nSite, kMaxSites); ++i) {
        const SiteRec& site = g.Site[i];
        // The type is checked before it indexes g.SiteType.
        if (site.bRazed || site.nType >= kSiteTypes) continue;
        const BonusRec& bonus = g.SiteType[site.nType].Bonus;
        // Both codes pay the plain value here; unlike with items and heroes, BONUS_INCOME is not
        // multiplied by the cities.
        if (bonus.nCode == BONUS_GOLD || bonus.nCode == BONUS_INCOME)
            addToCityOwner(cityOfSite(static_cast<int16_t>(i)), bonus.nValue);
        else if (bonus.nCode == BONUS_PORT)
            addToCityOwner(nearestCity(site.nX, site.nY, kAnyOwner, false), 2);
    }
}

void addHeroIncome(int standing) {
    for (int i = 1; i < count(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyPlays(a) || armySlot(a) != kHeroSlot) continue;
        BonusRec bonus;
        // findHeroAbility returns the first bonus with the code, so a second one of the same code
        // on a hero does not add up.
        if (findHeroAbility(static_cast<int16_t>(i), BONUS_INCOME, &bonus))
            add16(gSideIncome[armySide(a)], standing * bonus.nValue);
        if (findHeroAbility(static_cast<int16_t>(i), BONUS_GOLD, &bonus))
            add16(gSideIncome[armySide(a)], bonus.nValue);
    }
}

} // namespace

void msgAddGold(int16_t side, int16_t amount) {
    if (side < 0 || side >= kSides) return;
    SideRec& s = g.Side[side];
    int32_t gold = s.nGold + amount;
    if (gold > kMaxGold) gold = kMaxGold;
    // A payment beyond what the side has marks it bankrupt: 30 gold and an amount of -50 leave 0
    // and the flag. Spending down to exactly 0 does not set it.
    if (gold < 0) {
        s.bBankrupt = 1;
        gold = 0;
    }
    s.nGold = gold;
    redrawStatusFor(side);
    callWorldService(gWorldServices.gameOverUpdate);
}

void msgAddMana(int16_t side, int16_t amount, uint16_t permanent) {
    if (side < 0 || side >= kSides) return;
    SideRec& s = g.Side[side];
    auto clampU16 = [](int v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v)); };
    int mana = s.nMana + amount;
    // The maximum moves before the cap is taken, so permanent mana fits: at 20 of 20, an amount of
    // 5 gives 25 of 25, but without permanent it stays at 20. A permanent loss of 5 gives 15 of
    // 15. nManaTotal moves too, and tallyMana pays it as income.
    if (permanent) {
        s.nManaMax = clampU16(s.nManaMax + amount);
        s.nManaTotal = clampU16(s.nManaTotal + amount);
    }
    // The maximum can reach 65535 but nMana is a signed 16-bit value, hence the second limit.
    const int most = s.nManaMax < 32767 ? s.nManaMax : 32767;
    s.nMana = static_cast<int16_t>(mana < 0 ? 0 : (mana > most ? most : mana));
    redrawStatusFor(side);
}

bool findHeroAbility(int16_t army, uint16_t code, BonusRec* out) {
    if (army < 1 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    // The hero index is checked before g.Hero is read. When the result is false, out is left
    // untouched; it may be null if only the answer matters.
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= unsigned(kMaxHeroes)) return false;
    for (const BonusRec& b : g.Hero[armyHeroIndex(a)].Bonus) {
        if (b.nCode != static_cast<int16_t>(code)) continue;
        if (out) *out = b;
        return true;
    }
    return false;
}

const char* formatMoney(int32_t amount) {
    // The buffer is shared by all calls, so a result must be used or copied before the next one.
    // The precision limits let prefix and suffix fill their fields without a closing zero.
    static char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*s%d%.*s", int(sizeof g.szMoneyPrefix), g.szMoneyPrefix,
                  int(amount), int(sizeof g.szMoneySuffix), g.szMoneySuffix);
    return buffer;
}

void computeGoldIncome() {
    std::memset(gSideIncome, 0, sizeof gSideIncome);
    const int standing = addCityIncome();
    addItemIncome(standing);
    addSiteIncome();
    addHeroIncome(standing);
}

void computeGoldUpkeep() {
    std::memset(gSideUpkeep, 0, sizeof gSideUpkeep);
    for (int i = count(g.nArmy, kMaxArmies) - 1; i >= 0; --i) {
        const ArmyRec& a = g.Army[i];
        // Armies with a negative position cost nothing.
        if (!armyPlays(a) || a.nX < 0 || a.nY < 0) continue;
        int upkeep = static_cast<int>(armyUpkeep(a));
        // The minimum for armies aboard comes before the city discount: an upkeep of 2 aboard
        // becomes 4, and in a city 4 / 3 = 1. An upkeep of 7 aboard stays 7, in a city 2.
        if (armyAboard(a) && upkeep <= 4) upkeep = 4;
        const MapCell* cell = mapCellAt(a.nX, a.nY);
        // Any standing city gives the discount, whoever owns it; a razed one does not.
        if (cell && cellFeature(*cell) == FEATURE_CITY && cityCellLevel(*cell) != 0) {
            upkeep /= 3;
            if (upkeep < 1) upkeep = 1;
        }
        add16(gSideUpkeep[armySide(a)], upkeep);
    }
}

namespace {

// Each side's mana from its cities and total, and the upkeep of its active spells; orphans (spells
// whose caster is gone) end when `endOrphans` is set, else are only left out.
void tallyMana(int16_t (&income)[8], int16_t (&upkeep)[8], bool endOrphans) {
    std::memset(income, 0, sizeof income);
    std::memset(upkeep, 0, sizeof upkeep);
    for (int i = 0; i < count(g.nCity, kMaxCities); ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel == 0 || c.nOwner >= kPlayingSides || !c.nManaKind || !c.nMana) continue;
        const int kind = g.Side[c.nOwner].nManaKind;
        const int diff = kind - c.nManaKind;
        // Kinds one step apart still match: a side of kind 2 draws from kinds 1, 2 and 3, a side
        // of kind 1 not from kind 3. The test for kind > 0 is needed because a side of kind 0
        // would otherwise be one step from kind 1.
        if (kind > 0 && diff < 2 && diff > -2) add16(income[c.nOwner], c.nMana);
    }
    for (int s = 0; s < kPlayingSides; ++s) add16(income[s], g.Side[s].nManaTotal);
    for (SpellRec& spell : g.Spell) {
        if (!spell.bActive) continue;
        // The caster's number is checked before it indexes g.Army.
        const bool casterInUse =
            spell.nCaster > 0 && spell.nCaster < kMaxArmies && armyInUse(g.Army[spell.nCaster]);
        if (!casterInUse) {
            if (endOrphans) spell.bActive = 0;
            continue;
        }
        const unsigned side = armySide(g.Army[spell.nCaster]);
        if (side < unsigned(kPlayingSides)) add16(upkeep[side], spell.nUpkeep);
    }
}

} // namespace

void computeManaIncome() {
    // Ends orphaned spells in g.Spell, so this call changes the game and is more than a
    // calculation.
    tallyMana(gSideManaIncome, gSideManaUpkeep, true);
}

int sideGoldBalance(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return 0;
    computeGoldIncome();
    computeGoldUpkeep();
    return gSideIncome[side] - gSideUpkeep[side];
}

int sideManaBalance(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return 0;
    int16_t income[8], upkeep[8];
    // Takes the same tally without ending spells, so asking for the balance does not alter the
    // game.
    tallyMana(income, upkeep, false);
    return income[side] - upkeep[side];
}

void countCitiesPerSide() {
    std::memset(gSideCities, 0, sizeof gSideCities);
    for (int i = 0; i < count(g.nCity, kMaxCities); ++i)
        if (g.City[i].nLevel != 0 && g.City[i].nOwner < kPlayingSides) ++gSideCities[g.City[i].nOwner];
}

void computeSideScores() {
    countCitiesPerSide();
    int heroes[8] = {};
    for (int i = 1; i < count(g.nArmy, kMaxArmies); ++i)
        if (armyPlays(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot) ++heroes[armySide(g.Army[i])];
    for (int s = 0; s < kPlayingSides; ++s) {
        gSideScore[s] = 0;
        // Sides out of the game or dead keep score 0.
        if (!g.Side[s].bInGame || !g.Side[s].bAlive) continue;
        int gold = g.Side[s].nGold;
        // Gold counts one point per 100 up to 600, stays at 6 points up to 1000 and then earns a
        // tenth of that rate. 5000 gold gives 600 + 400 = 1000, or 10 points; with 2 heroes and 7
        // cities the score is 19.
        if (gold > 1000)
            gold = 600 + (gold - 1000) / 10;
        else if (gold >= 600)
            gold = 600;
        const int score = gold / 100 + heroes[s] + gSideCities[s];
        gSideScore[s] = static_cast<int16_t>(score >= 100 ? 100 : (score < 1 ? 0 : score));
    }
}

void markArmiesWithSpells() {
    // All marks are cleared first, so an army whose spell has ended loses its mark.
    for (int i = 1; i < count(g.nArmy, kMaxArmies); ++i) armyCaster.set(g.Army[i], 0);
    for (const SpellRec& spell : g.Spell)
        if (spell.bActive && spell.nCaster > 0 && spell.nCaster < kMaxArmies)
            armyCaster.set(g.Army[spell.nCaster], 1);
}
