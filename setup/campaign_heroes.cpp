/*
 * Carries heroes between scenarios through gCampaignState. keepCampaignHeroes ranks the person's
 * heroes and stores each with its army's values and its item names; placeCampaignHeroes turns the
 * stored records into hero offers for the next scenario, and restoreCampaignHeroItem finds those
 * heroes again to hand an item back. Items are tied to heroes by file name and heroes by their
 * stored traits, because army and hero indexes need not be the same in another scenario.
 */
#include "setup/campaign_heroes.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/dice.h"
#include "rules/hero_joins.h"
#include "world/army_records.h"
#include "world/campaign_state.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/item_records.h"

namespace {

constexpr uint16_t kPerson = 0xFFFF;
// The search ends at the sixth hero in army order, and only those six are ranked.
constexpr int kHeroesLooked = 6;

// Copies at most one character less than the shorter array holds, then zeroes the rest, so the
// result is terminated and no old bytes remain.
template <std::size_t N, std::size_t M>
void copyText(char (&to)[N], const char (&from)[M]) {
    constexpr std::size_t kLongest = std::min(N, M) - 1;
    const std::size_t n = strnlen(from, kLongest);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, N - n);
}

// Ignores case and compares no further than the shorter field, so neither array is read past its
// end.
bool sameName(const char* a, std::size_t sizeA, const char* b, std::size_t sizeB) {
    const std::size_t n = sizeA < sizeB ? sizeA : sizeB;
    return strncasecmp(a, b, n) == 0;
}

bool isPersonHero(const ArmyRec& a, int16_t side) {
    // The hero index is checked here so that callers may use it on g.Hero at once.
    return armyInUse(a) && armySlot(a) == kHeroSlot && int16_t(armySide(a)) == side &&
           armyHeroIndex(a) < static_cast<unsigned>(kMaxHeroes);
}

// Strictly better: a higher level, or the same level and more experience.
bool better(const HeroRec& a, const HeroRec& b) {
    // Two equal heroes are not better than each other either way, which the sort relies on to keep
    // ties in order.
    return heroLevel(a) > heroLevel(b) || (heroLevel(a) == heroLevel(b) && a.nExp > b.nExp);
}

void keepHero(int k, int army) {
    CampaignStateRec& s = gCampaignState;
    const ArmyRec& a = g.Army[army];
    const HeroRec& h = g.Hero[armyHeroIndex(a)];
    KeptHeroRec& kept = s.Hero[k];
    // Cleared first, so nothing of a hero kept earlier in this place survives.
    kept = {};
    kept.nArmy = static_cast<uint16_t>(army);
    for (uint16_t& w : kept.nUnused2) w = 0xFFFF;
    copyText(kept.szName, h.szName);
    kept.nGender = static_cast<uint16_t>(heroFemale(h));
    kept.nClass = static_cast<uint16_t>(heroClass(h));
    kept.nLevel = static_cast<uint16_t>(heroLevel(h));
    kept.nExp = h.nExp;
    kept.bFlies = static_cast<uint8_t>(heroFlies(h));
    kept.bMoveBonus = static_cast<uint8_t>(heroMoveBonus(h));
    std::memcpy(kept.Bonus, h.Bonus, sizeof kept.Bonus);
    // These values come from the army record, not the hero record, and go back into the offer as
    // they are.
    kept.nStrength = static_cast<uint16_t>(armyStrength(a));
    kept.nMaxMoves = static_cast<uint16_t>(armyMaxMoves(a));
    kept.nHits = static_cast<uint16_t>(armyHits(a));
    kept.nView = static_cast<uint16_t>(armyViewBonus(a));
    // The conditions and items lie in arrays beside Hero and share its index k.
    s.bPoisoned[k] = static_cast<uint8_t>(armyPoisoned(a));
    s.bDiseased[k] = static_cast<uint8_t>(armyDiseased(a));
    s.bBlessed[k] = static_cast<uint8_t>(armyBlessed(a));

    std::memset(s.szItem[k], 0, sizeof s.szItem[k]);
    const auto hero = static_cast<int16_t>(armyHeroIndex(a));
    // The item count is held between 0 and the table's size before it bounds the loop.
    const int items = g.nItem < 0 ? 0 : (g.nItem > kMaxItems ? kMaxItems : g.nItem);
    int n = 0;
    for (int i = 0; i < items && n < kKeptHeroItems; ++i) {
        const ItemRec& item = g.Item[i];
        // n advances only when an item is stored, so the names fill the list from the front
        // without gaps.
        if (itemState(item) == ITEM_CARRIED && item.nHolder == hero) copyText(s.szItem[k][n++], item.szFile);
    }
}

// Every trait must be equal, so a hero that has gained experience since it was placed no longer
// matches.
bool matches(const KeptHeroRec& kept, const HeroRec& h) {
    return sameName(kept.szName, sizeof kept.szName, h.szName, sizeof h.szName) &&
           kept.nLevel == heroLevel(h) && kept.nClass == heroClass(h) && kept.nGender == heroFemale(h) &&
           kept.nExp == h.nExp;
}

} // namespace

int16_t campaignPersonSide() {
    for (int16_t side = 0; side < kPlayingSides; ++side)
        if (g.Side[side].bAlive && g.Side[side].nController == kPerson) return side;
    return 0;
}

void keepCampaignHeroes() {
    const int16_t side = campaignPersonSide();
    int found[kHeroesLooked];
    int count = 0;
    for (int i = 0; i < kMaxArmies && count < kHeroesLooked; ++i)
        if (isPersonHero(g.Army[i], side)) found[count++] = i;
    // Insertion sort: an entry moves up only past a strictly worse one, so ties keep army order.
    for (int i = 1; i < count; ++i) {
        const int army = found[i];
        const HeroRec& h = g.Hero[armyHeroIndex(g.Army[army])];
        int j = i;
        // For levels 2, 5, 5 the second hero passes the first, then the third passes the first but
        // stops at its equal, giving second, third, first.
        for (; j > 0 && better(h, g.Hero[armyHeroIndex(g.Army[found[j - 1]])]); --j) found[j] = found[j - 1];
        found[j] = army;
    }
    const int kept = count < kKeptHeroes ? count : kKeptHeroes;
    gCampaignState.nKept = static_cast<uint16_t>(kept);
    for (int k = 0; k < kept; ++k) keepHero(k, found[k]);
}

void placeCampaignHeroes() {
    if (gCampaign[0] == '\0') return;
    const int16_t side = campaignPersonSide();
    const CampaignStateRec& s = gCampaignState;
    for (int k = 0; k < keptHeroCount(s); ++k) {
        const KeptHeroRec& kept = s.Hero[k];
        // Starts zeroed, so a field not assigned below goes out as 0.
        HeroOfferRec r{};
        r.nSide = static_cast<uint16_t>(side);
        r.nCity = g.Side[side].nCapital;
        r.nX = -1;
        r.nY = -1;
        copyText(r.szName, kept.szName);
        r.nGender = kept.nGender;
        r.nClass = kept.nClass;
        r.nLevel = kept.nLevel;
        r.nExp = kept.nExp;
        r.bFlies = kept.bFlies;
        r.bMoveBonus = kept.bMoveBonus;
        std::memcpy(r.Bonus, kept.Bonus, sizeof r.Bonus);
        r.nStrength = static_cast<int16_t>(kept.nStrength);
        r.nMoves = static_cast<int16_t>(kept.nMaxMoves);
        r.nHits = static_cast<int16_t>(kept.nHits);
        r.nView = static_cast<int16_t>(kept.nView);
        r.bPoisoned = s.bPoisoned[k];
        r.bDiseased = s.bDiseased[k];
        r.bBlessed = s.bBlessed[k];
        r.nHeroId = static_cast<uint16_t>(xRollDice(1, 30000, 0));
        msgHeroJoins(r);
    }
}

bool restoreCampaignHeroItem(int16_t item) {
    if (gCampaign[0] == '\0' || item < 0 || item >= kMaxItems) return false;
    ItemRec& it = g.Item[item];
    const CampaignStateRec& s = gCampaignState;
    int owner = -1;
    for (int k = 0; k < keptHeroCount(s); ++k)
        for (const auto& name : s.szItem[k])
            if (name[0] && sameName(name, sizeof name, it.szFile, sizeof it.szFile)) owner = k;
    if (owner < 0) return false;

    const int16_t side = campaignPersonSide();
    bool given = false;
    for (const ArmyRec& a : g.Army) {
        // isPersonHero must come first, as it proves the hero index that matches then uses.
        if (!isPersonHero(a, side) || !matches(s.Hero[owner], g.Hero[armyHeroIndex(a)])) continue;
        itemState.set(it, ITEM_CARRIED);
        // The item has a single holder, so if several heroes match, the last in army order ends up
        // with it.
        it.nHolder = static_cast<int16_t>(armyHeroIndex(a));
        given = true;
    }
    return given;
}
