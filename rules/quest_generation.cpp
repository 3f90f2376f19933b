/*
 * Draws random quests for a side's hero, checks whether a given quest could have been drawn, and
 * puts quests into words. The categories are tables of sub-kinds, and a sub-kind is plain data:
 * what to scan, how far away, with which goal. generateQuest rolls a sub-kind and trySubKind picks
 * a target among the records that candidateFits accepts; questFits holds a finished record against
 * the same tables and filters. Both read the game as it stands, so a quest that fits now may not
 * fit later.
 */
#include "rules/quest_generation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/dice.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "rules/turn_sides.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

// A try fails when the rolled kind is excluded, the razing rule or the coin stops it, or no target
// fits. After this many failures generateQuest answers false.
constexpr int kTries = 100;
// Caps the other scans as well as the army scan: it sizes the array in trySubKind, and
// listCandidates stops there, so matches after the 256th can't be drawn.
constexpr int kMaxArmyCandidates = 256;
// Marks an absent bound for the maximum distance and the city army counts. 0 can't serve for this,
// as it is a real bound.
constexpr int16_t kNoLimit = -1;

// Where a sub-kind looks for its target.
enum class Scan : uint8_t { None, OwnCity, HostileCity, Ruin, Site, Army, Item };
// Which armies an army scan takes, besides in use and of a hostile playing side.
enum class Armies : uint8_t { Any, Standard, Heroes, SeasonedHeroes };
// Which items an item scan takes.
enum class Items : uint8_t { InRuinMinor, CarriedByHostileHero };
// How the goal is set.
enum class Goal : uint8_t { None, One, SmallGold, LargeGold, TwoD4, FewArmies, ManyArmies };

// One row of a category's table, naming just the conditions that differ from the defaults. A field
// is read only by the filter of its own scan: standingCity and the army counts by cityQualifies,
// armies and onMap by armyQualifies. Setting one on a row with another scan has no effect.
struct SubKind {
    uint16_t kind;
    Scan scan = Scan::None;
    int16_t minDistance = 0;
    int16_t maxDistance = kNoLimit;
    Goal goal = Goal::None;
    bool razing = false; // only when razing is allowed
    bool coin = false;   // and a 1d100 roll of 50 or more
    bool standingCity = false;
    int16_t minCityArmies = kNoLimit;
    int16_t maxCityArmies = kNoLimit;
    Armies armies = Armies::Any;
    bool onMap = false;
    Items items = Items::InRuinMinor;
    bool unrazedSite = false;
};

// The sub-kinds of each category, by the category's roll.
constexpr SubKind kVisitOwnCity{
    .kind = QUEST_VISIT_CITY, .scan = Scan::OwnCity, .minDistance = 8, .maxDistance = 42};
constexpr SubKind kMinorOccupy{.kind = QUEST_OCCUPY_CITY,
                               .scan = Scan::HostileCity,
                               .maxDistance = 20,
                               .standingCity = true,
                               .maxCityArmies = 3};
// Copied from the occupy row so that both keep the same targets. The coin makes it rarer: rolls of
// 50 to 100 pass, 51 in 100.
constexpr SubKind kMinorRaze = [] {
    SubKind s = kMinorOccupy;
    s.kind = QUEST_RAZE_CITY;
    s.razing = s.coin = true;
    return s;
}();
// Also the single row of category 4, so a change here reaches categories 1 and 4, and kRaze, which
// copies it.
constexpr SubKind kOccupy{.kind = QUEST_OCCUPY_CITY,
                          .scan = Scan::HostileCity,
                          .minDistance = 8,
                          .maxDistance = 31,
                          .standingCity = true,
                          .maxCityArmies = 6};
constexpr SubKind kRaze = [] {
    SubKind s = kOccupy;
    s.kind = QUEST_RAZE_CITY;
    s.razing = true;
    return s;
}();
// Shared by categories 2 and 5 and copied by kMajorRaze. It sets no maximum distance, so a target
// may lie anywhere from 31 cells on.
constexpr SubKind kMajorOccupy{.kind = QUEST_OCCUPY_CITY,
                               .scan = Scan::HostileCity,
                               .minDistance = 31,
                               .standingCity = true,
                               .minCityArmies = 6};
constexpr SubKind kMajorRaze = [] {
    SubKind s = kMajorOccupy;
    s.kind = QUEST_RAZE_CITY;
    s.razing = true;
    return s;
}();

// The roll picks a row by its place: 0 is the visit, 7 the razing. Reordering the rows changes
// which quest the same dice give.
constexpr SubKind kCategory0[] = {
    kVisitOwnCity,
    {.kind = QUEST_GATHER_GOLD, .goal = Goal::SmallGold},
    {.kind = QUEST_EXPLORE_RUIN, .scan = Scan::Ruin, .minDistance = 8, .maxDistance = 20},
    {.kind = QUEST_SCOUT_CITY, .scan = Scan::HostileCity, .minDistance = 20, .maxDistance = 42},
    {.kind = QUEST_KILL_TYPE,
     .scan = Scan::Army,
     .maxDistance = 20,
     .goal = Goal::One,
     .armies = Armies::Standard},
    {.kind = QUEST_VISIT_SITE, .scan = Scan::Site, .minDistance = 8, .maxDistance = 42},
    kMinorOccupy,
    kMinorRaze,
};
constexpr SubKind kCategory1[] = {
    kOccupy,
    kRaze,
    {.kind = QUEST_GATHER_GOLD, .goal = Goal::LargeGold},
    {.kind = QUEST_KILL_ARMIES, .scan = Scan::Army, .maxDistance = 31, .goal = Goal::FewArmies},
    {.kind = QUEST_EXPLORE_RUIN, .scan = Scan::Ruin, .minDistance = 20, .maxDistance = 42},
    {.kind = QUEST_FIND_ITEM, .scan = Scan::Item, .minDistance = 8, .maxDistance = 31},
    {.kind = QUEST_RAZE_SITE, .scan = Scan::Site, .minDistance = 20, .razing = true, .unrazedSite = true},
    {.kind = QUEST_KILL_HERO,
     .scan = Scan::Army,
     .maxDistance = 31,
     .goal = Goal::One,
     .armies = Armies::Heroes,
     .onMap = true},
};
constexpr SubKind kCategory2[] = {
    kMajorOccupy,
    kMajorRaze,
    {.kind = QUEST_FIND_ITEM, .scan = Scan::Item, .minDistance = 20, .items = Items::CarriedByHostileHero},
    {.kind = QUEST_KILL_TYPE, .scan = Scan::Army, .goal = Goal::TwoD4, .armies = Armies::Standard},
    {.kind = QUEST_KILL_HERO,
     .scan = Scan::Army,
     .minDistance = 20,
     .goal = Goal::One,
     .armies = Armies::SeasonedHeroes,
     .onMap = true},
    {.kind = QUEST_KILL_ARMIES, .scan = Scan::Army, .goal = Goal::ManyArmies},
};
constexpr SubKind kCategory3[] = {kVisitOwnCity};
constexpr SubKind kCategory4[] = {kOccupy};
constexpr SubKind kCategory5[] = {
    kMajorOccupy,
    kMajorRaze,
    {.kind = QUEST_KILL_HERO,
     .scan = Scan::Army,
     .minDistance = 20,
     .goal = Goal::One,
     .armies = Armies::Heroes,
     .onMap = true},
};

struct Category {
    const SubKind* subKinds;
    int16_t count; // the roll is 1d(count)-1; one sub-kind needs no roll
};
// The counts repeat the array lengths by hand. One too high would let the roll index past the
// table; one too low would leave the last rows undrawn.
constexpr Category kCategories[kQuestCategories] = {
    {kCategory0, 8}, {kCategory1, 8}, {kCategory2, 6}, {kCategory3, 1}, {kCategory4, 1}, {kCategory5, 3},
};

// Clamps a stored record count to its table, so that scans and index checks stay inside the array:
// -3 becomes 0, and a count above the table becomes the table's size.
int upTo(int16_t n, int table) {
    return std::clamp<int>(n, 0, table);
}

struct Seeker {
    int16_t x, y;
    int16_t city; // the city under the hero, -1 none
    int16_t side;
};

// The distance is the larger of the two axis differences, so a diagonal step counts as one. From
// (10, 10) to (18, 13) it is max(8, 3) = 8, which just meets a minimum of 8; both bounds are
// inclusive.
bool inRange(const SubKind& s, int x, int y, const Seeker& hero) {
    const int d = std::max(std::abs(hero.x - x), std::abs(hero.y - y));
    return d >= s.minDistance && (s.maxDistance == kNoLimit || d <= s.maxDistance);
}

// Either of two bits is enough: the values 2, 4 and 6 allow razing, 0 and 1 do not.
bool razingAllowed() {
    return (g.Options.byRules & 6) != 0;
}

bool armyInPlay(int i) {
    return armyInUse(g.Army[i]) != 0;
}

// Armies in use of the side on the map, among records 1 to nArmy - 1.
int armiesOnMap(int side) {
    int n = 0;
    for (int i = 1; i < upTo(g.nArmy, kMaxArmies); ++i)
        if (armyInPlay(i) && int(armySide(g.Army[i])) == side && g.Army[i].nX >= 0) ++n;
    return n;
}

bool cityQualifies(const SubKind& s, int c, const Seeker& hero, int side) {
    const CityRec& city = g.City[c];
    if (s.scan == Scan::OwnCity) {
        if (city.nOwner != side || c == hero.city) return false;
    } else if (!isHostileTo(int16_t(side), city.nOwner)) {
        return false;
    }
    // The scouting row doesn't ask for a standing city, so it may aim at one of level 0.
    if (s.standingCity && city.nLevel == 0) return false;
    if (!inRange(s, city.nX, city.nY, hero)) return false;
    // The armies are counted only when the row has a bound for them. Six armies fit both kOccupy,
    // where 6 is the most, and kMajorOccupy, where it is the least.
    const int armies =
        (s.minCityArmies != kNoLimit || s.maxCityArmies != kNoLimit) ? countCityArmies(int16_t(c)) : 0;
    return (s.minCityArmies == kNoLimit || armies >= s.minCityArmies) &&
           (s.maxCityArmies == kNoLimit || armies <= s.maxCityArmies);
}

bool armyQualifies(const SubKind& s, int i, const Seeker& hero) {
    const ArmyRec& a = g.Army[i];
    if (!armyInUse(a)) return false;
    const int side = int(armySide(a));
    // Neutrals are dropped by name because isHostileTo accepts any side below kSides, not just the
    // playing ones.
    if (side == kNeutralSide || !isHostileTo(hero.side, int16_t(side))) return false;
    const int slot = int(armySlot(a));
    switch (s.armies) {
    case Armies::Any:
        break;
    case Armies::Standard:
        if (slot > 7) return false;
        break;
    case Armies::Heroes:
    case Armies::SeasonedHeroes:
        if (slot != kHeroSlot) return false;
        // The hero index is tested before the record is read, so an army with a bad index is
        // refused instead of reading past g.Hero. Level 3 is the lowest that passes.
        if (s.armies == Armies::SeasonedHeroes &&
            (armyHeroIndex(a) >= kMaxHeroes || heroLevel(g.Hero[armyHeroIndex(a)]) < 3))
            return false;
        break;
    }
    if (s.onMap && (a.nX < 0 || a.nY < 0)) return false;
    return inRange(s, a.nX, a.nY, hero);
}

// What nHolder means depends on the item's state: a ruin's index while the item lies in a ruin, a
// hero's index while it is carried. The state must therefore be tested before the field is used.
bool itemQualifies(const SubKind& s, int i, const Seeker& hero) {
    const ItemRec& item = g.Item[i];
    if (s.items == Items::InRuinMinor) {
        if (itemState(item) != ITEM_IN_RUIN || item.nPower > 2) return false;
        if (item.nHolder < 0 || item.nHolder >= upTo(g.nRuin, kMaxRuins)) return false;
        const RuinRec& ruin = g.Ruin[item.nHolder];
        return inRange(s, ruin.nX, ruin.nY, hero);
    }
    if (itemState(item) != ITEM_CARRIED) return false;
    const int16_t holder = armyOfHero(item.nHolder);
    if (holder <= 0) return false;
    const ArmyRec& a = g.Army[holder];
    return isHostileTo(hero.side, int16_t(armySide(a))) && a.nX >= 0 && inRange(s, a.nX, a.nY, hero);
}

bool ruinQualifies(const SubKind& s, int r, const Seeker& hero, int side) {
    const RuinRec& ruin = g.Ruin[r];
    // byKnownBy holds one bit for each side. For side 2 a value of 5 (binary 101) passes and 3
    // (binary 011) does not.
    return !ruin.bExplored && (ruin.byKnownBy >> side & 1) && inRange(s, ruin.nX, ruin.nY, hero);
}

bool siteQualifies(const SubKind& s, int t, const Seeker& hero) {
    const SiteRec& site = g.Site[t];
    // Only the razing row cares whether the site is razed; the visiting row may aim at a razed
    // one.
    return (!s.unrazedSite || !site.bRazed) && inRange(s, site.nX, site.nY, hero);
}

// The records a scan looks at: first and end index.
struct Span {
    int first, end;
};
// Drawing and checking both take their bounds from here, so an index that can't be drawn fails the
// check too. Armies start at 1, in step with questSeeker, which refuses army 0.
Span scanSpan(Scan scan) {
    switch (scan) {
    case Scan::OwnCity:
    case Scan::HostileCity:
        return {0, upTo(g.nCity, kMaxCities)};
    case Scan::Ruin:
        return {0, upTo(g.nRuin, kMaxRuins)};
    case Scan::Site:
        return {0, upTo(g.nSite, kMaxSites)};
    case Scan::Army:
        return {1, upTo(g.nArmy, kMaxArmies)};
    case Scan::Item:
        return {0, upTo(g.nItem, kMaxItems)};
    case Scan::None:
        break;
    }
    return {0, 0};
}

bool candidateFits(const SubKind& s, int i, const Seeker& hero, int side) {
    switch (s.scan) {
    case Scan::OwnCity:
    case Scan::HostileCity:
        return cityQualifies(s, i, hero, side);
    case Scan::Ruin:
        return ruinQualifies(s, i, hero, side);
    case Scan::Site:
        return siteQualifies(s, i, hero);
    case Scan::Army:
        return armyQualifies(s, i, hero);
    case Scan::Item:
        return itemQualifies(s, i, hero);
    case Scan::None:
        break;
    }
    return false;
}

// The indexes the sub-kind may aim at, in table order.
int listCandidates(const SubKind& s, const Seeker& hero, int side, int16_t* out) {
    const Span span = scanSpan(s.scan);
    int n = 0;
    for (int i = span.first; i < span.end && n < kMaxArmyCandidates; ++i)
        if (candidateFits(s, i, hero, side)) out[n++] = int16_t(i);
    return n;
}

// One try of the sub-kind: fills the quest's target and goal, or answers false.
bool trySubKind(const SubKind& s, const Seeker& hero, int side, QuestRec& q) {
    // With the razing rule tested first, a barred sub-kind uses no dice.
    if (s.razing && !razingAllowed()) return false;
    if (s.coin && xRollDice(1, 100, 0) < 50) return false;
    // From here on a failed try leaves q partly filled, which is why generateQuest starts each try
    // with a fresh record.
    q.nKind = s.kind;
    if (s.scan == Scan::None) {
        // The gold rows are the ones without a scan. Target and side stay 0, and subKindFits
        // insists on that.
        q.nGoal = uint16_t(s.goal == Goal::SmallGold ? xRollDice(1, 400, 200) : xRollDice(1, 600, 600));
        return true;
    }
    int16_t candidates[kMaxArmyCandidates];
    const int n = listCandidates(s, hero, side, candidates);
    if (n == 0) return false;
    // Adding 65535 works as -1 in 16 bits and turns the roll into an index: with 5 candidates, a
    // roll of 3 takes candidates[2].
    const int16_t pick = candidates[xRollDice(1, int16_t(n), 65535)];
    if (s.scan != Scan::Army) {
        q.nTarget = uint16_t(pick);
        return true;
    }
    const ArmyRec& a = g.Army[pick];
    // For the goals that count armies, the picked army only serves to choose the side, so a side
    // with more fitting armies is chosen more often.
    q.nTargetSide = uint16_t(armySide(a));
    switch (s.goal) {
    case Goal::FewArmies:
    case Goal::ManyArmies: {
        const int16_t goal = s.goal == Goal::FewArmies ? xRollDice(1, 10, 10) : xRollDice(1, 20, 20);
        // The side must have enough armies on the map for the goal just rolled. With 15 of them a
        // goal of 12 passes and one of 18 fails the try. nTarget stays 0, as the quest names no
        // single army.
        if (armiesOnMap(q.nTargetSide) < goal) return false;
        q.nGoal = uint16_t(goal);
        return true;
    }
    case Goal::TwoD4:
        q.nTarget = uint16_t(armySlot(a));
        q.nGoal = uint16_t(xRollDice(2, 4, 0));
        return true;
    default:
        // A type quest stores the army's slot, so any army of that type and side will match; a
        // hero quest stores the index of the very army picked.
        q.nTarget = uint16_t(s.kind == QUEST_KILL_TYPE ? armySlot(a) : unsigned(pick));
        q.nGoal = 1;
        return true;
    }
}

struct GoalRange {
    int low, high;
};
// These bounds repeat the dice in trySubKind: 1d400 + 200 gives 201 to 600, 2d4 gives 2 to 8, 1d20
// + 20 gives 21 to 40. Change both together, or questFits may refuse quests that generateQuest
// makes.
GoalRange goalRange(Goal goal) {
    switch (goal) {
    case Goal::None:
        return {0, 0};
    case Goal::One:
        return {1, 1};
    case Goal::SmallGold:
        return {201, 600};
    case Goal::LargeGold:
        return {601, 1200};
    case Goal::TwoD4:
        return {2, 8};
    case Goal::FewArmies:
        return {11, 20};
    case Goal::ManyArmies:
        return {21, 40};
    }
    return {0, 0};
}

// Whether the sub-kind could have drawn the quest's target and goal in the game as it stands.
bool subKindFits(const SubKind& s, const Seeker& hero, int side, const QuestRec& q) {
    // The coin is not checked here, since its roll leaves no trace in the record.
    if (s.razing && !razingAllowed()) return false;
    const GoalRange range = goalRange(s.goal);
    // A row without a goal has the range 0 to 0, so a record that carries a goal is refused for
    // it.
    if (q.nGoal < range.low || q.nGoal > range.high) return false;
    if (s.scan == Scan::None) return q.nTarget == 0 && q.nTargetSide == 0;
    const Span span = scanSpan(s.scan);
    if (s.scan != Scan::Army)
        return q.nTargetSide == 0 && q.nTarget >= span.first && q.nTarget < span.end &&
               candidateFits(s, q.nTarget, hero, side);
    // A hero quest names one army, so that record itself must still qualify and belong to the
    // stored side.
    if (s.kind == QUEST_KILL_HERO)
        return q.nTarget >= span.first && q.nTarget < span.end && armyQualifies(s, q.nTarget, hero) &&
               armySide(g.Army[q.nTarget]) == q.nTargetSide;
    if (s.kind == QUEST_KILL_ARMIES && (q.nTarget != 0 || armiesOnMap(q.nTargetSide) < q.nGoal)) return false;
    // What is left names a side, or a side and a slot, but no record. One qualifying army is
    // enough, because the draw could have picked it.
    for (int i = span.first; i < span.end; ++i)
        if (armyQualifies(s, i, hero) && armySide(g.Army[i]) == q.nTargetSide &&
            (s.kind != QUEST_KILL_TYPE || armySlot(g.Army[i]) == q.nTarget))
            return true;
    return false;
}

// The side's hero for whom a quest may be made; false when there is none.
bool questSeeker(int16_t side, uint16_t army, Seeker& hero) {
    if (side < 0 || side >= kPlayingSides) return false;
    // The index is checked before the record is read; below, the army must be a hero's and belong
    // to the given side.
    if (army == 0 || army >= upTo(g.nArmy, kMaxArmies)) return false;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || int(armySide(a)) != side) return false;
    hero = Seeker{a.nX, a.nY, cityAt(a.nX, a.nY), side};
    return true;
}

// A null list excludes nothing, whatever n says.
bool excluded(uint16_t kind, const int16_t* kinds, int16_t n) {
    for (int i = 0; kinds && i < n; ++i)
        if (kinds[i] == kind) return true;
    return false;
}

// Three text variants serve six categories: 3 reads like 0, and 4 and 5 read like 2.
constexpr uint16_t kVariantOfCategory[kQuestCategories] = {0, 1, 2, 0, 2, 2};

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand:
// with size 4, "Ruin" becomes "Rui". Size 0 must return first, as size - 1 would wrap round.
void copyText(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

std::string heroNameOfArmy(uint16_t army) {
    if (army == 0 || army >= kMaxArmies || armySlot(g.Army[army]) != kHeroSlot) return "";
    const unsigned hero = armyHeroIndex(g.Army[army]);
    // The returned string is built within this expression, while the FieldText object still
    // exists.
    return hero < kMaxHeroes ? FieldText(g.Hero[hero].szName).c_str() : "";
}

// The index must lie below both the game's record count and the array's size; otherwise the name
// is empty.
template <typename Rec, std::size_t N>
std::string nameIn(const Rec (&table)[N], uint16_t index, int16_t used) {
    if (index >= upTo(used, int(N))) return "";
    return FieldText(table[index].szName).c_str();
}

std::string sideName(uint16_t side) {
    return side < kSides ? FieldText(g.Side[side].szName).c_str() : "";
}

} // namespace

bool isHostileSide(int16_t side) {
    return isHostileTo(g.nCurSide, side);
}

// Looks from one side only: isHostileTo(1, 2) reads row 1 of the diplomacy table, isHostileTo(2,
// 1) reads row 2. A war proposal counts as much as a war. Equal or out-of-range sides are not
// hostile.
bool isHostileTo(int16_t of, int16_t side) {
    if (side < 0 || side >= kSides || side == of || of < 0 || of >= kPlayingSides) return false;
    const DiplomacyRec& d = g.Diplomacy[of];
    return d.nState[side] >= DIPLO_WAR || d.nProposal[side] >= DIPLO_WAR;
}

int16_t countCityArmies(int16_t city) {
    if (city < 0 || city >= upTo(g.nCity, kMaxCities)) return 0;
    const CityRec& c = g.City[city];
    int16_t n = 0;
    // Walks the city's 2 x 2 cells: corner % 2 is the column and corner / 2 the row, so corner 3
    // is (nX + 1, nY + 1).
    for (int corner = 0; corner < 4; ++corner)
        n = int16_t(n + armiesAt(int16_t(c.nX + corner % 2), int16_t(c.nY + corner / 2), nullptr));
    return n;
}

bool generateQuest(uint16_t army, uint16_t category, QuestRec* out, const int16_t* excludedKinds,
                   int16_t nExcluded) {
    Seeker hero{};
    const int side = g.nCurSide;
    // The order matters: questSeeker makes sure that the side is a playing one before g.Quest is
    // indexed with it. A side with an active quest gets no second one.
    if (category >= kQuestCategories || !questSeeker(int16_t(side), army, hero) || g.Quest[side].bActive)
        return false;
    const Category& c = kCategories[category];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int roll = c.count > 1 ? xRollDice(1, c.count, 65535) : 0;
        const SubKind& s = c.subKinds[roll];
        // An excluded kind costs a try but does not end the search. In a category with one row,
        // excluding its kind makes all tries fail.
        if (excluded(s.kind, excludedKinds, nExcluded)) continue;
        QuestRec q{};
        q.bActive = 1;
        q.nArmy = army;
        q.nCategory = category;
        if (!trySubKind(s, hero, side, q)) continue;
        // With a null out the caller learns only whether a quest was drawn; the dice are rolled
        // all the same.
        if (out) *out = q;
        return true;
    }
    return false;
}

bool questFits(int16_t side, const QuestRec& q) {
    Seeker hero{};
    // Only a fresh quest fits: one with bKeep set or with progress made is refused.
    if (q.nCategory >= kQuestCategories || q.bKeep || q.nProgress || !questSeeker(side, q.nArmy, hero))
        return false;
    // A person's hero asks in a city, for a category below the city's level; the computer asks for
    // its own categories.
    if (isPersonSide(side) != (q.nCategory < kPersonQuestCategories)) return false;
    // A hero in a city of level 2 may have categories 0 and 1. The city index is tested first, as
    // -1 means no city.
    if (isPersonSide(side) && (hero.city < 0 || g.City[hero.city].nLevel <= q.nCategory)) return false;
    const Category& c = kCategories[q.nCategory];
    // No category lists a kind twice, so the kind leads to one row at most.
    for (int i = 0; i < c.count; ++i)
        if (c.subKinds[i].kind == q.nKind && subKindFits(c.subKinds[i], hero, side, q)) return true;
    return false;
}

void describeQuest(const QuestRec* quest, char* out, std::size_t size) {
    // Emptied first, so that a null quest or an unknown kind leaves an empty text and not what the
    // buffer held before.
    copyText(out, size, "");
    if (!quest || quest->nKind < QUEST_VISIT_CITY || quest->nKind > QUEST_KILL_TYPE) return;
    // A category past the table is read as the last one: 9 becomes 5, which gives variant 2.
    const uint16_t variant = kVariantOfCategory[std::min<uint16_t>(quest->nCategory, kQuestCategories - 1)];
    copyText(out, size, gTextTable.xGetString(uint16_t(22 + quest->nKind), variant));
}

void describeQuestFull(const QuestRec* quest, char* out, std::size_t size) {
    copyText(out, size, "");
    if (!quest || quest->nKind < QUEST_VISIT_CITY || quest->nKind > QUEST_KILL_TYPE) return;
    const QuestRec& q = *quest;
    const uint16_t variant = kVariantOfCategory[std::min<uint16_t>(q.nCategory, kQuestCategories - 1)];
    // The full texts are found at 34 plus the kind, the short ones of describeQuest at 22 plus the
    // kind, so renumbering the kinds would shift both.
    const std::string format = gTextTable.xGetString(uint16_t(34 + q.nKind), variant);
    const std::string hero = heroNameOfArmy(q.nArmy);
    std::string text;
    // Filled only for the kinds that count towards a goal: gold, armies, and armies of one type.
    std::string after;
    switch (q.nKind) {
    case QUEST_VISIT_CITY:
    case QUEST_SCOUT_CITY:
    case QUEST_OCCUPY_CITY:
    case QUEST_RAZE_CITY:
        text = xFormatString(format.c_str(), {hero, nameIn(g.City, q.nTarget, g.nCity)});
        break;
    case QUEST_GATHER_GOLD:
        text = xFormatString(format.c_str(), {hero, std::string(formatMoney(q.nGoal))});
        after = xFormatString(gTextTable.xGetString(48, 0), {std::string(formatMoney(q.nProgress))});
        break;
    case QUEST_EXPLORE_RUIN:
        text = xFormatString(format.c_str(), {hero, nameIn(g.Ruin, q.nTarget, g.nRuin)});
        break;
    case QUEST_KILL_ARMIES:
        text = xFormatString(format.c_str(), {hero, q.nGoal, sideName(q.nTargetSide)});
        after = xFormatString(gTextTable.xGetString(47, 0), {q.nProgress});
        break;
    case QUEST_VISIT_SITE:
    case QUEST_RAZE_SITE:
        text = xFormatString(format.c_str(), {hero, nameIn(g.Site, q.nTarget, g.nSite)});
        break;
    case QUEST_FIND_ITEM:
        text = xFormatString(format.c_str(), {hero, nameIn(g.Item, q.nTarget, g.nItem)});
        break;
    case QUEST_KILL_HERO:
        text = xFormatString(format.c_str(), {hero, heroNameOfArmy(q.nTarget)});
        break;
    default: { // QUEST_KILL_TYPE
        // Both indexes are tested before the table is read; a bad one gives an empty type name and
        // the sentence is still built.
        const std::string type =
            q.nTargetSide < kSides && q.nTarget < kArmyTypeSlots
                ? std::string(FieldText(g.ArmyType[q.nTargetSide][q.nTarget].szName).c_str())
                : std::string();
        text = xFormatString(format.c_str(), {hero, q.nGoal, type, sideName(q.nTargetSide)});
        after = xFormatString(gTextTable.xGetString(47, 0), {q.nProgress});
        break;
    }
    }
    // The progress comes last, so a buffer that is too small loses it first.
    copyText(out, size, (text + after).c_str());
}
