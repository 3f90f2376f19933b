/*
 * Decides whether a decoded save image can be used without an index or count running past its
 * table. checkSaveImage passes one Checker through a series of check groups, and that object keeps
 * the first failure for the caller. Counts and the map come first, because the later groups use
 * them as loop bounds and limits; a failure there ends the run. City and army records are judged
 * by two stateless functions that return a phrase or null, so they also work on a single record
 * outside a save.
 */
#include "world/save_checks.h"

#include <cstdarg>
#include <cstdio>

#include "world/map_files.h"
#include "world/save_image.h"

namespace {

// Shared by reference among all check groups of one run, so a failure in one group silences the
// messages of the rest. The caller's string is written only on failure; after a clean run it still
// holds whatever it held before.
class Checker {
public:
    explicit Checker(std::string& why) : why_(why) {}

    // Records the first failed check; later ones are not formatted.
    bool operator()(bool ok, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        // Returns this check's own result even when an earlier one has failed, so a caller can use
        // it as a guard, as checkMap and checkArmies do, without mistaking an old failure for a
        // new one.
        if (ok || failed_) return ok;
        // vsnprintf cuts a longer message to 159 characters and still ends it with a null.
        char text[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        why_ = text;
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }

private:
    std::string& why_;
    bool failed_ = false;
};

// Both ends are included. Widening to long keeps a 16-bit field's value: an unsigned 0xFFFF
// arrives as 65535, not -1, and so fails a range that starts at -1.
bool within(long value, long lo, long hi) {
    return value >= lo && value <= hi;
}

// Positions and city indexes of a game on a map.
struct Places {
    // Held by reference, so the header must outlive this object.
    const MapHeaderRec& map;
    int cities;

    bool onMap(long x, long y) const { return x >= 0 && y >= 0 && x < map.nWidth && y < map.nHeight; }
    // On the map, or marked as not on it (negative).
    bool onMapOrOff(long x, long y) const { return x < 0 || y < 0 || onMap(x, y); }
    // With no cities the range is 0 to -1, which refuses every index.
    bool city(long index) const { return within(index, 0, cities - 1); }
    // Only -1 means none; -2 is refused like any other bad index.
    bool cityOrNone(long index) const { return index == -1 || city(index); }
};

// Adds the image and its other counts to the position checks. The counts become loop bounds over
// fixed tables, so build this only after checkCounts has passed.
struct Tables : Places {
    const SaveImage& s;
    int ruins, armies;
    Tables(const SaveImage& image, int nCity, int nRuin, int nArmy)
        : Places{image.mapHeader, nCity}, s(image), ruins(nRuin), armies(nArmy) {}
};

// Proves the counts that later loops trust. For instance, checkSides walks nSurrenderCity up to
// nSurrenderCities, so a count above 8 has to be stopped here.
void checkCounts(Checker& ok, const GameRec& g, const TerrainSetRec& t) {
    ok(within(g.nCity, 0, kMaxCities), "%d cities, the table holds %d", g.nCity, kMaxCities);
    ok(within(g.nArmy, 0, kMaxArmies), "an army count of %d, the table holds %d", g.nArmy, kMaxArmies);
    ok(within(g.nRuin, 0, kMaxRuins), "%d ruins, the table holds %d", g.nRuin, kMaxRuins);
    ok(within(g.nSite, 0, kMaxSites), "%d sites, the table holds %d", g.nSite, kMaxSites);
    ok(within(g.nItem, 0, kMaxItems), "%d items, the table holds %d", g.nItem, kMaxItems);
    ok(within(g.nArrival, 0, kMaxArrivals), "%d arrivals, the table holds %d", g.nArrival, kMaxArrivals);
    ok(within(g.nSurrenderCities, 0, 8) && within(g.nSurrenderSides, 0, 8), "surrender lists past 8 entries");
    ok(within(t.nTerrain, 0, kMaxTerrains) && within(t.nExtra, 0, kMaxExtraTerrains) &&
           within(t.nOverlay, 0, kMaxOverlays),
       "terrain counts %d, %d, %d past their tables", t.nTerrain, t.nExtra, t.nOverlay);
    for (int s = 0; s < kSides; ++s)
        ok(g.nStdTypes[s] <= 8 && g.nAllyTypes[s] <= 4 && g.nSpecialTypes[s] <= 3 && g.nExtraTypes[s] <= 1,
           "side %d has more army types than slots", s);
    for (int s = 0; s < kPlayingSides; ++s)
        ok(g.nHeroClasses[s] <= kHeroClasses, "side %d has %d hero classes", s, g.nHeroClasses[s]);
}

void checkSides(Checker& ok, const Tables& t, const GameRec& g) {
    ok(within(g.nCurSide, -1, 7), "the current side is %d", g.nCurSide);
    ok(within(g.nViewSide, -1, 7), "the viewing side is %d", g.nViewSide);
    for (int s = 0; s < kSides; ++s) {
        const SideRec& side = g.Side[s];
        ok(t.cityOrNone(side.nCapital), "side %d has capital %d of %d cities", s, side.nCapital, t.cities);
        // Held to the size of the city table rather than to the number of cities in play, unlike
        // the capital above.
        ok(side.nHomeCity == -1 || within(side.nHomeCity, 0, kMaxCities - 1), "side %d has home city %d", s,
           side.nHomeCity);
        ok(side.nController == kControllerPerson || side.nController <= kControllerOff,
           "side %d has controller %u", s, side.nController);
    }
    // The field is unsigned, so none is stored as 0xFFFF and needs its own test beside the range.
    ok(g.nSurrenderSide == 0xFFFF || g.nSurrenderSide < kPlayingSides, "the surrender side is %u",
       g.nSurrenderSide);
    for (int i = 0; i < g.nSurrenderCities; ++i)
        ok(t.cityOrNone(g.nSurrenderCity[i]), "surrender city %d is %d", i, g.nSurrenderCity[i]);
    for (int i = 0; i < g.nSurrenderSides; ++i)
        ok(within(g.nSurrenderSideList[i], -1, 8), "surrender side %d is %d", i, g.nSurrenderSideList[i]);
    for (int s = 0; s < kPlayingSides; ++s) {
        for (int k = 0; k < kSides; ++k)
            ok(g.Diplomacy[s].nState[k] <= DIPLO_WAR, "side %d has diplomacy state %u", s,
               g.Diplomacy[s].nState[k]);
        ok(g.nAdvancedArmy[s] < kMaxArmies, "advanced army %u of side %d", g.nAdvancedArmy[s], s);
        // Dividing by 2 gives the number of entries, which are two bytes wide.
        for (std::size_t k = 0; k < sizeof g.AiSide[s].nAStackArmy / 2;
             ++k) // packed: by index, not by reference
            ok(g.AiSide[s].nAStackArmy[k] < kMaxArmies, "stack army %u of side %d",
               g.AiSide[s].nAStackArmy[k], s);
        ok(g.AiSide[s].nReservedCity <= kMaxCities, "reserved city %u of side %d", g.AiSide[s].nReservedCity,
           s);
        ok(g.EventFilter[s].nCount <= kMaxEvents && g.EventFilter[s].nCurrent <= kMaxEvents,
           "report counters of side %d past %d", s, kMaxEvents);
        // An inactive quest may hold leftover values, so its army and kind are tested only while
        // it is active.
        const QuestRec& q = g.Quest[s];
        ok(!q.bActive || (q.nArmy < kMaxArmies && q.nKind <= 12),
           "the quest of side %d names army %u, kind %u", s, q.nArmy, q.nKind);
    }
}

void checkCities(Checker& ok, const Tables& t, const GameRec& g) {
    // Only the first nCity records are examined. The returned phrase completes the sentence, as in
    // "city 3 stands off the map".
    for (int i = 0; i < t.cities; ++i)
        if (const char* fault = cityRecordFault(g.City[i], t.s.mapHeader, t.cities))
            ok(false, "city %d %s", i, fault);
    for (int i = 0; i < g.nArrival; ++i)
        ok(t.city(g.Arrival[i].nCity) && g.Arrival[i].nSlot <= kHeroSlot, "arrival %d names city %u", i,
           g.Arrival[i].nCity);
}

// Army 0 must stay unused. The scan covers the whole table, not just the counted part, so that a
// record in use beyond the count is found.
void checkArmies(Checker& ok, const Tables& t, const GameRec& g) {
    ok(!armyInUse(g.Army[0]), "army record 0 is in use");
    for (int i = 1; i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a)) continue;
        // The count is one past the highest index allowed: with a count of 5, armies 1 to 4 may be
        // in use. Leaving early also skips the heroes and spells, which changes nothing because
        // the failure is already recorded.
        if (!ok(i < t.armies, "army %d is in use above the army count %d", i, t.armies)) return;
        if (const char* fault = armyRecordFault(a, t.s.mapHeader, t.cities))
            ok(false, "army %d %s", i, fault);
    }
    for (int i = 0; i < kMaxHeroes; ++i)
        ok(heroLevel(g.Hero[i]) < unsigned(kHeroLevels), "hero %d is at level field %u", i,
           heroLevel(g.Hero[i]));
    // An inactive spell's caster is ignored.
    for (int i = 0; i < kMaxSpells; ++i)
        ok(!g.Spell[i].bActive || within(g.Spell[i].nCaster, 0, kMaxArmies - 1), "spell %d names caster %d",
           i, g.Spell[i].nCaster);
}

void checkPlaces(Checker& ok, const Tables& t, const GameRec& g) {
    for (int i = 0; i < t.ruins; ++i) {
        const RuinRec& r = g.Ruin[i];
        ok(t.onMap(r.nX, r.nY) && r.nType < kRuinTypes && r.nPrize <= PRIZE_SAGE &&
               within(r.nGuardian, -2, kGuardians - 1),
           "ruin %d is at %d, %d of type %u, prize %u, guardian %d", i, r.nX, r.nY, r.nType, r.nPrize,
           r.nGuardian);
        // The prize argument is an item index only for an item prize; for other prizes it goes
        // unchecked.
        ok(r.nPrize != PRIZE_ITEM || r.nPrizeArg < kMaxItems, "ruin %d holds item %u", i, r.nPrizeArg);
    }
    for (int i = 0; i < g.nSite; ++i)
        ok(t.onMap(g.Site[i].nX, g.Site[i].nY) && g.Site[i].nType < kSiteTypes,
           "site %d is at %d, %d of type %u", i, g.Site[i].nX, g.Site[i].nY, g.Site[i].nType);
    for (int i = 0; i < g.nItem; ++i) {
        const ItemRec& item = g.Item[i];
        // The state decides which fields count: nHolder is a hero index for a carried item and a
        // ruin index for one in a ruin, while an item on the map uses its position. Items in other
        // states pass untested.
        switch (itemState(item)) {
        case ITEM_CARRIED:
            ok(within(item.nHolder, 0, kMaxHeroes - 1), "item %d is carried by hero %d", i, item.nHolder);
            break;
        case ITEM_IN_RUIN:
            ok(within(item.nHolder, 0, t.ruins - 1), "item %d lies in ruin %d", i, item.nHolder);
            break;
        case ITEM_ON_MAP:
            ok(t.onMap(item.nX, item.nY), "item %d lies off the map at %d, %d", i, item.nX, item.nY);
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < kMaxEvents; ++i)
        ok(!g.Event[i].bUsed || (g.Event[i].nSide <= kNeutralSide && g.Event[i].nOther <= kNeutralSide),
           "report %d names sides %u and %u", i, g.Event[i].nSide, g.Event[i].nOther);
}

void checkMap(Checker& ok, const SaveImage& s) {
    // The cells are examined only under a valid header, since mapCellsValid takes its dimensions
    // from it.
    if (!ok(mapHeaderValid(s.mapHeader), "a map of %d x %d, stride %d, shift %d, %d cells",
            s.mapHeader.nWidth, s.mapHeader.nHeight, s.mapHeader.nStride, s.mapHeader.nShift,
            s.mapHeader.nCells))
        return;
    std::string cells;
    // Called before the report, not inside it: the order in which arguments are evaluated is
    // unspecified, so cells.c_str() could otherwise be taken before the reason is filled in.
    const bool valid = mapCellsValid(s.mapHeader, s.cells, s.terrain, cells);
    // The reason goes in as an argument, so a percent sign in it is not read as a format.
    ok(valid, "%s", cells.c_str());
}

bool sideOrNone(int16_t side) {
    return within(side, -1, kPlayingSides - 1);
}

void checkSequencer(Checker& ok, const TurnSequencer& q) {
    ok(within(q.nOrderCount, 0, 8) && within(q.nNextCount, 0, 8), "turn orders of %d and %d sides",
       q.nOrderCount, q.nNextCount);
    bool sides = sideOrNone(q.nSide) && sideOrNone(q.nNextSide) && sideOrNone(q.nPrevSide);
    // All 8 entries of both orders are tested whatever the counts say, so unused ones must also
    // hold -1 or a playing side.
    for (int i = 0; i < 8; ++i) sides = sides && sideOrNone(q.nOrder[i]) && sideOrNone(q.nNextOrder[i]);
    ok(sides, "the turn order names a side outside 0-7");
    ok(within(q.nPos, -1, 7) && within(q.nNextPos, -1, 7) && q.nTurn >= 0, "turn positions %d, %d, turn %d",
       q.nPos, q.nNextPos, q.nTurn);
}

void checkHistoryEvents(Checker& ok, const SaveImage& s) {
    for (const auto& side : s.events)
        for (const HistoryEventRec& e : side)
            ok(within(e.nKind, 0, 18) && (e.nKind == 0 || e.nSide < kPlayingSides),
               "a turn event of kind %d, side %u", e.nKind, e.nSide);
}

} // namespace

bool checkSaveImage(const SaveImage& s, std::string& why) {
    Checker ok(why);
    const GameRec& g = s.game;
    checkCounts(ok, g, s.terrain);
    checkMap(ok, s);
    // Going on with a bad count would make the groups below read past their tables.
    if (ok.failed()) return false;
    const Tables tables(s, g.nCity, g.nRuin, g.nArmy);
    checkSides(ok, tables, g);
    checkCities(ok, tables, g);
    checkArmies(ok, tables, g);
    checkPlaces(ok, tables, g);
    checkSequencer(ok, s.sequencer);
    checkHistoryEvents(ok, s);
    return !ok.failed();
}

// Does not ask whether the record is in use; checkArmies skips unused ones before calling. The
// result is a string literal, so the caller has nothing to free.
const char* armyRecordFault(const ArmyRec& a, const MapHeaderRec& map, int cities) {
    const Places p{map, cities};
    if (armySide(a) > kNeutralSide || armySlot(a) > kHeroSlot)
        return "has a side or type slot past its table";
    // A hero army needs a valid hero index and one of the playing sides, a tighter limit than the
    // side test above gives other armies.
    if (armySlot(a) == kHeroSlot &&
        (armyHeroIndex(a) >= unsigned(kMaxHeroes) || armySide(a) >= kPlayingSides))
        return "names a hero or hero side past its table";
    // A negative coordinate marks an army as off the map and is accepted, so code using the
    // position must still test for it.
    if (!p.onMapOrOff(a.nX, a.nY)) return "stands off the map";
    if (!p.onMapOrOff(a.nDestX, a.nDestY)) return "heads off the map";
    if (!p.cityOrNone(a.nFromCity) || !p.cityOrNone(a.nToCity) || !within(a.nHomeCity, -1, kMaxCities - 1))
        return "names a city past the city table";
    return nullptr;
}

const char* cityRecordFault(const CityRec& c, const MapHeaderRec& map, int cities) {
    const Places p{map, cities};
    // Unlike an army, a city has no off-map marker: negative coordinates are refused.
    if (!p.onMap(c.nX, c.nY)) return "stands off the map";
    if (c.nOwner > kNeutralSide || c.nLevel > 3 || c.nCitySet >= kCitySets)
        return "has an owner, level or set past its table";
    // Must come before the loop below, which reads nSlotType up to nSlots.
    if (c.nSlots > kCityProdSlots) return "has production slots past its table";
    // The army type slot being built (production stores the type, not the production slot); -1 none.
    if (!within(c.nCurSlot, -1, kArmyTypeSlots - 1)) return "builds an army type past its slots";
    // Entries from nSlots onward are not examined.
    for (int k = 0; k < c.nSlots; ++k)
        if (c.nSlotType[k] >= kArmyTypeSlots) return "builds an army type past its slots";
    if (!p.cityOrNone(c.nVectorTo)) return "sends armies to a city past the city table";
    return nullptr;
}
