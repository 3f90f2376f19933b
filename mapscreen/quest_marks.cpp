/*
 * Turns game records into map points and works out what a side's quest marks. The lookups answer a
 * bad index with an empty point, which valid() is meant to reject, so results can be chained and
 * drawn without further checks. questMarks builds the description once; questMarksArmy then tests
 * single armies against it.
 */
#include "mapscreen/quest_marks.h"

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

int cityCount() {
    return g.nCity < kMaxCities ? g.nCity : kMaxCities;
}

MapPoint sitePoint(int site) {
    if (site < 0 || site >= g.nSite || site >= kMaxSites) return {};
    return {g.Site[site].nX, g.Site[site].nY};
}

// Where an item lies: its cell, the cell of the army of the hero carrying it, or its ruin's.
MapPoint itemPoint(int item) {
    if (item < 0 || item >= g.nItem || item >= kMaxItems) return {};
    const ItemRec& it = g.Item[item];
    switch (itemState(it)) {
    case ITEM_ON_MAP:
        return {it.nX, it.nY};
    // If the holder has no army, armyMapPoint refuses the index and the item has no place.
    case ITEM_CARRIED:
        return armyMapPoint(armyOfHero(it.nHolder));
    case ITEM_IN_RUIN:
        return ruinMapPoint(it.nHolder);
    default:
        return {};
    }
}

} // namespace

bool MapPoint::valid() const {
    return mapInBounds(x, y);
}

MapPoint cityMapPoint(int city) {
    if (city < 0 || city >= cityCount()) return {};
    return {g.City[city].nX, g.City[city].nY};
}

MapPoint ruinMapPoint(int ruin) {
    if (ruin < 0 || ruin >= g.nRuin || ruin >= kMaxRuins) return {};
    return {g.Ruin[ruin].nX, g.Ruin[ruin].nY};
}

MapPoint armyMapPoint(int army) {
    const int armies = g.nArmy < kMaxArmies ? g.nArmy : kMaxArmies;
    // The index is tested before the record is read, and 0 counts as no army.
    if (army <= 0 || army >= armies || !armyInUse(g.Army[army])) return {};
    const ArmyRec& a = g.Army[army];
    // A negative nX means the army is off the map, so its destination city stands in for it.
    if (a.nX >= 0) return {a.nX, a.nY};
    return cityMapPoint(a.nToCity);
}

QuestMarks questMarks(int16_t side) {
    QuestMarks m;
    // An unused quest returns the defaults, and callers stop at bActive.
    if (side < 0 || side >= kPlayingSides || !g.Quest[side].bActive) return m;
    const QuestRec& q = g.Quest[side];
    m.bActive = true;
    m.hero = armyMapPoint(q.nArmy);
    // The target kinds that get a place marker share this; bHeroChosen keeps its default for them.
    const auto place = [&](MapPoint at) {
        m.target = at;
        m.targetMark = QuestTargetMark::Place;
    };
    switch (q.nKind) {
    case 1:
    case 2:
    case 7:
    case 8:
        m.target = cityMapPoint(q.nTarget);
        m.targetMark = QuestTargetMark::City;
        m.bHeroChosen = true;
        break;
    case 4:
        place(ruinMapPoint(q.nTarget));
        break;
    case 6:
    case 10:
        place(sitePoint(q.nTarget));
        break;
    case 9:
        place(itemPoint(q.nTarget));
        break;
    case 5:
        // No target cell: each army of this side is marked through questMarksArmy.
        m.nEmblemSide = static_cast<int16_t>(q.nTargetSide);
        break;
    case 11:
        m.target = armyMapPoint(q.nTarget);
        m.targetMark = QuestTargetMark::Stack;
        m.bHeroChosen = true;
        break;
    case 12:
        // Here the armies are picked by slot value instead of by side.
        m.nEmblemType = static_cast<int16_t>(q.nTarget);
        break;
    case 3:
        break;
    default:
        m.bActive = false; // an unknown kind marks nothing
        break;
    }
    return m;
}

bool questMarksArmy(const QuestMarks& q, int16_t side, const ArmyRec& army) {
    const int s = static_cast<int>(armySide(army));
    // The quest's own side is never marked, and the limit on s keeps the emblem lookup within the
    // known sides.
    if (!q.bActive || !armyInUse(army) || s == side || s >= kSides) return false;
    // A target side, when set, decides alone; the type is looked at only without one.
    if (q.nEmblemSide >= 0) return s == q.nEmblemSide;
    return q.nEmblemType >= 0 && static_cast<int>(armySlot(army)) == q.nEmblemType;
}
