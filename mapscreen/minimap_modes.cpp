// The display modes of the mini-map: the markers each mode draws over the base picture.
#include <cstring>

#include "engine/control_calls.h"
#include "engine/draw.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/minimap_sprites.h"
#include "mapscreen/quest_marks.h"
#include "mapscreen/strategic_map.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"
#include "world/preferences.h"
#include "world/state_queries.h"

namespace {

namespace ms = minisprite;
using ms::Sprite;

constexpr int16_t kLineColour = 72, kFrameColour = 15, kSiteLineColour = 10;
// The armySlot value by which sideHeroes picks out heroes.
constexpr int kHeroSlot = 16;
// Values of nImportance at which heroPath puts its closing marker and stops.
constexpr int kHeroEndA = 15, kHeroEndB = 16;

using Point = MapPoint;

// Drawing helpers bound to one map and one target. The map is held by reference, so a Painter must
// not outlive it; drawOverlay builds one on the stack for each call. The helpers fit their
// coordinates into nW x nH before calling the engine, so callers may pass points near or past an
// edge.
class Painter {
public:
    Painter(const StrategicMap& map, int32_t target) : m(map), nTarget(target) {}

    // A sprite for cell (x, y): local point plus the marker offsets minus the anchor, clamped.
    void marker(int32_t sheet, Sprite s, Point cell, int ax, int ay, bool offsets = true) const {
        // An invalid cell must stop here, since the clamping in put would otherwise pin its marker
        // to an edge of the picture.
        if (!cell.valid()) return;
        int16_t lx = 0, ly = 0;
        m.mapToLocal(cell.x, cell.y, &lx, &ly);
        int x = lx - ax, y = ly - ay;
        if (offsets) x += m.nMarkerX, y += m.nMarkerY;
        put(sheet, s, x, y);
    }
    void put(int32_t sheet, Sprite s, int x, int y) const {
        // The limit leaves room for the whole sprite: in a picture 100 wide, a sprite 13 wide
        // starts at 87 at the latest. A sprite larger than the picture starts at 0.
        x = clamp(x, m.nW - s.w);
        y = clamp(y, m.nH - s.h);
        xTransBlitId(sheet, s.x, s.y, s.w, s.h, nTarget, x, y);
    }
    void line(Point a, Point b, int16_t colour) const {
        // Both ends are needed, so callers may pass an unknown point and simply get no line.
        // Unlike marker, this adds no marker offsets to the local points.
        if (!a.valid() || !b.valid()) return;
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        m.mapToLocal(a.x, a.y, &x1, &y1);
        m.mapToLocal(b.x, b.y, &x2, &y2);
        lineLocal(x1, y1, x2, y2, colour);
    }
    void lineLocal(int x1, int y1, int x2, int y2, int16_t colour) const {
        // Each end is clamped by itself, so a line with an end outside the picture is bent to the
        // edge and not cut along its course.
        x1 = clamp(x1, m.nW - 1), y1 = clamp(y1, m.nH - 1), x2 = clamp(x2, m.nW - 1),
        y2 = clamp(y2, m.nH - 1);
        if (x1 == x2 && y1 == y2) return;
        xLineOn(nTarget, x1, y1, x2, y2, colour);
    }
    // An outline of w x h at (x, y), shrunk where it would leave the picture.
    void frame(int x, int y, int w, int h) const {
        // The left and top edges are corrected first because the right and bottom tests use the
        // new x and y. A frame at x = -1 with w = 10 becomes x = 0 with w = 9.
        if (x < 0) w += x, x = 0;
        if (y < 0) h += y, y = 0;
        if (x + w > m.nW) w = m.nW - x;
        if (y + h > m.nH) h = m.nH - y;
        if (w > 0 && h > 0) xRectOn(nTarget, x, y, w, h, kFrameColour);
    }
    // The local point with the marker offsets, where marker would put a sprite of anchor 0. The
    // cell is not checked, so callers pass only cities below cityCount.
    void local(Point cell, int* x, int* y) const {
        int16_t lx = 0, ly = 0;
        m.mapToLocal(cell.x, cell.y, &lx, &ly);
        *x = lx + m.nMarkerX;
        *y = ly + m.nMarkerY;
    }
    // True when the whole rectangle lies inside the picture. It lets a caller choose another place
    // where put would shift the sprite.
    bool fits(int x, int y, int w, int h) const { return x >= 0 && y >= 0 && x + w <= m.nW && y + h <= m.nH; }

    const StrategicMap& m;
    int32_t nTarget;

private:
    // A negative upper limit gives 0, whatever v is.
    static int clamp(int v, int hi) { return v > hi ? (hi < 0 ? 0 : hi) : v < 0 ? 0 : v; }
};

// Bounded by the array size, so loops up to it stay inside g.City even if the stored count is
// larger.
int cityCount() {
    return g.nCity < kMaxCities ? g.nCity : kMaxCities;
}
int armyCount() {
    return g.nArmy < kMaxArmies ? g.nArmy : kMaxArmies;
}

// The owner is a parameter because ownersAtTurn passes the owner of a past turn, not the one in
// the record.
void cityEmblem(const Painter& p, int city, int owner) {
    const Point at = cityMapPoint(city);
    // The range test comes before ms::cityEmblem, which computes a sheet position from the owner
    // without checking it.
    if (owner < 0 || owner >= kSides || g.City[city].nLevel == 0)
        p.marker(ms::kMarkSheet, ms::kRazedCity, at, 0, 0);
    else
        p.marker(ms::kEmblemSheet, ms::cityEmblem(owner), at, 0, 0);
}

void allCities(const Painter& p) {
    for (int c = 0; c < cityCount(); ++c) cityEmblem(p, c, g.City[c].nOwner);
}

void stackMarker(const Painter& p, Point at, bool chosen) {
    // With anchor 2 the 13 x 15 marker reaches from -2 to 10 across and from -2 to 12 down, around
    // an 8 x 8 city emblem.
    p.marker(ms::kMarkSheet, ms::stackMarker(chosen), at, 2, 2);
}
void placeMarker(const Painter& p, Point at) {
    p.marker(ms::kMarkSheet, ms::kPlaceMarker, at, 7, 7);
}

void cityFrame(const Painter& p, int city) {
    // Needed because local does not check its cell, and nItem may be negative or past the last
    // city.
    if (city < 0 || city >= cityCount()) return;
    int x = 0, y = 0;
    p.local(cityMapPoint(city), &x, &y);
    // One pixel wider than the 8 x 8 emblem on each side.
    p.frame(x - 1, y - 1, 10, 10);
}

void ruins(const Painter& p, int chosen) {
    const bool hidden = optRuinsHidden(g.Options) != 0;
    for (int r = 0; r < g.nRuin && r < kMaxRuins; ++r) {
        const RuinRec& ruin = g.Ruin[r];
        // With the option on, a ruin shows only if the current side's bit is set in byKnownBy. The
        // side is checked before the shift, and a side out of range sees no ruins.
        if (hidden &&
            (g.nCurSide < 0 || g.nCurSide >= kPlayingSides || !(ruin.byKnownBy & (1u << g.nCurSide))))
            continue;
        // Explored wins over bHidden. The row sets the sprite's y as 22 + 10 * row, so a ruin that
        // is only bHidden takes row 2 at y = 42.
        const int row = ruin.bExplored ? 0 : ruin.bHidden ? 2 : 1; // bHidden: known at the start
        p.marker(ms::kMarkSheet, ms::ruin(row, r == chosen), {ruin.nX, ruin.nY}, 1, 1);
    }
}

void deploymentShading(const Painter& p) {
    // No table means that no area is barred, so nothing is shaded.
    if (!gMiniMapDeployAreas) return;
    // The start at y % 2 and the step of 2 give a chequered pattern: even rows plot x = 0, 2, 4
    // and odd rows 1, 3, 5. Half of the pixels stay untouched, so the picture shows through.
    for (int y = 0; y < p.m.nH; ++y)
        for (int x = y % 2; x < p.m.nW; x += 2) {
            int16_t tx = 0, ty = 0, px = 0, py = 0;
            if (!p.m.localToMap(static_cast<int16_t>(x), static_cast<int16_t>(y), &tx, &ty, &px, &py))
                continue;
            const MapCell* c = mapCellAt(tx, ty);
            // A dot marks a cell whose area flag is 0. The table is indexed without a bound, so it
            // needs an entry for each area id found on the map.
            if (c && !gMiniMapDeployAreas[cellArea(*c)]) xPlotOn(p.nTarget, x, y, 10);
        }
}

void production(const Painter& p, bool vectors) {
    const int side = g.nCurSide;
    for (int c = 0; c < cityCount(); ++c) {
        const CityRec& city = g.City[c];
        if (city.nOwner != side) continue;
        ms::Vector v = ms::kNeither;
        if (vectors) {
            // Sending takes precedence: the search for a sender runs only while v is still
            // kNeither, so a city that both sends and receives shows as sending.
            if (city.nVectorTo >= 0) v = ms::kSends;
            for (int o = 0; o < cityCount() && v == ms::kNeither; ++o)
                if (g.City[o].nVectorTo == c) v = ms::kReceives;
        }
        // Turns left select the producing sprite. A chosen, producing city that receives uses x =
        // 113 + 0 + 18 = 131 and y = 32.
        p.marker(ms::kMarkSheet, ms::production(city.nTurnsLeft != 0, c == p.m.nItem, v), cityMapPoint(c), 1,
                 1);
    }
    if (!vectors) return;
    // A second pass, so that the lines lie over the markers of the whole first pass. A negative
    // nVectorTo means no destination.
    for (int c = 0; c < cityCount(); ++c)
        if (g.City[c].nOwner == side && g.City[c].nVectorTo >= 0)
            p.line(cityMapPoint(c), cityMapPoint(g.City[c].nVectorTo), kLineColour);
}

void quest(const Painter& p) {
    const QuestMarks q = questMarks(g.nCurSide);
    if (!q.bActive) return;
    // Drawn before the markers so that they cover its ends. A quest without a target cell leaves
    // q.target at its default, which line skips.
    p.line(q.hero, q.target, kLineColour);
    stackMarker(p, q.hero, q.bHeroChosen);
    if (q.targetMark == QuestTargetMark::Place) placeMarker(p, q.target);
    if (q.targetMark == QuestTargetMark::Stack) stackMarker(p, q.target, false);
    // Army indexes start at 1; armyMapPoint likewise treats 0 as no army.
    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& r = g.Army[a];
        // questMarksArmy has already rejected unused records and sides from kSides up, so the side
        // is fit for armyEmblem. These emblems are placed without the marker offsets.
        if (questMarksArmy(q, g.nCurSide, r))
            p.marker(ms::kEmblemSheet, ms::armyEmblem(static_cast<int>(armySide(r))), {r.nX, r.nY}, 0, 0,
                     false);
    }
}

void spells(const Painter& p) {
    // The pointer is tested too, so a count without a list draws nothing.
    for (int i = 0; i < gMiniMapSpells.nCount && gMiniMapSpells.pCells; ++i) {
        const bool chosen = i == p.m.nItem;
        // Half the sprite's size, 20 x 20 when chosen and 14 x 14 otherwise, which centres it on
        // the point.
        const int anchor = chosen ? 10 : 7;
        p.marker(ms::kMarkSheet, ms::spell(chosen),
                 {gMiniMapSpells.pCells[i].nX, gMiniMapSpells.pCells[i].nY}, anchor, anchor);
    }
}

void cityMana(const Painter& p) {
    for (int c = 0; c < cityCount(); ++c) {
        const CityRec& city = g.City[c];
        // The kind must be 1 to 3 because ms::mana takes its row from 17 * (kind - 1); the amount
        // is clamped there.
        if (city.nLevel == 0 || city.nManaKind < 1 || city.nManaKind > 3 || city.nMana == 0) continue;
        const Sprite s = ms::mana(city.nMana, city.nManaKind);
        int cx = 0, cy = 0;
        p.local(cityMapPoint(c), &cx, &cy);
        // The corners are tried in this order: upper left, upper right, lower left, lower right.
        // Each leaves a gap of 4 from the 8 x 8 emblem: a 13 pixel sprite on the left starts at cx
        // - 17 and ends before cx - 4, and one on the right starts at cx + 12.
        const int spots[4][2] = {{cx - s.w - 4, cy - s.h - 4},
                                 {cx + 12, cy - s.h - 4},
                                 {cx - s.w - 4, cy + 12},
                                 {cx + 12, cy + 12}};
        for (const auto& spot : spots) {
            // Without this test put would push the sprite back inside, possibly over the city. If
            // no corner fits, the city gets no mana sprite.
            if (!p.fits(spot[0], spot[1], s.w, s.h)) continue;
            // From the middle of the mana sprite to the middle of the emblem, drawn first so that
            // the sprite covers its end.
            p.lineLocal(spot[0] + s.w / 2, spot[1] + s.h / 2, cx + 4, cy + 4,
                        city.nManaKind == 3 ? kLineColour : kFrameColour);
            p.put(ms::kMarkSheet, s, spot[0], spot[1]);
            break;
        }
    }
}

void ownersAtTurn(const Painter& p) {
    const CityOwnerHistory& h = gCityOwnerHistory;
    const int turn = p.m.nItem;
    // Without a usable row for this turn the present owners are drawn. Turns count from 1, so 0 is
    // out of range as well.
    if (!gReportHistoryMode || !h.pOwners || turn < 1 || turn > h.nTurns || h.nCities <= 0) {
        allCities(p);
        return;
    }
    // Both limits matter: cityCount bounds g.City and nCities the history row. In a history of 80
    // cities, turn 3 and city 5 read byte 2 * 80 + 5 = 165. The cast turns a byte of 255 into -1,
    // which cityEmblem draws as razed.
    for (int c = 0; c < cityCount() && c < h.nCities; ++c)
        cityEmblem(p, c, static_cast<int8_t>(h.pOwners[(turn - 1) * h.nCities + c]));
}

void sites(const Painter& p) {
    for (int s = 0; s < g.nSite && s < kMaxSites; ++s) {
        const SiteRec& site = g.Site[s];
        // A type past the table counts as bonus 0 and so becomes kind 1.
        const int bonus = site.nType < kSiteTypes ? g.SiteType[site.nType].Bonus.nCode : 0;
        // The kind selects the sprite row and also how the linked city is found: kind 0 asks for
        // the nearest city of any owner, the others for the city of the site.
        const int kind = bonus == 19 ? 0 : bonus == 10 ? 2 : 1;
        const int16_t city =
            kind == 0 ? nearestCity(site.nX, site.nY, kAnyOwner, false) : cityOfSite(static_cast<int16_t>(s));
        // A negative result means no city, hence no line. The line precedes the marker, which then
        // covers its start.
        if (city >= 0)
            p.line({site.nX, site.nY}, cityMapPoint(city), s == p.m.nItem ? kFrameColour : kSiteLineColour);
        p.marker(ms::kMarkSheet, ms::site(kind, s == p.m.nItem), {site.nX, site.nY}, 1, 1);
    }
}

void armiesOnMap(const Painter& p) {
    const bool fog = optFogOfWar(g.Options) != 0;
    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& r = g.Army[a];
        const int side = static_cast<int>(armySide(r));
        const MapCell* c = mapCellAt(r.nX, r.nY);
        // The null test must come before the cell is read below. Neutral armies are left out by
        // the side test.
        if (!armyInUse(r) || side >= kNeutralSide || !c) continue;
        // A low byte from 128 up would be negative as int8. Only values below that hide the army,
        // so armies on a razed city are still drawn.
        if (cellFeature(*c) == FEATURE_CITY && (c->wCity & 0xFF) < 128) continue; // a standing city
        if (fog && cellFog(*c)) continue;
        p.marker(ms::kEmblemSheet, ms::armyEmblem(side), {r.nX, r.nY}, 1, 1);
    }
}

bool sameHero(const MiniMapEvent& e, uint16_t id, const char* name) {
    // Both id and name must match. The comparison is limited to the 16 byte field, which therefore
    // needs no terminator.
    return e.nC == id && std::strncmp(e.szName, name, sizeof e.szName) == 0;
}

void heroPath(const Painter& p) {
    const int side = g.nCurSide;
    if (p.m.nItem < 0 || side < 0 || side >= kPlayingSides) return;
    const MiniMapEventList& list = gMiniMapEvents;
    HeroSequenceEntry hero{};
    // nItem numbers the heroes as heroSequenceEntry does; an index past the last one draws
    // nothing.
    if (!heroSequenceEntry(static_cast<int16_t>(side), p.m.nItem, list, &hero)) return;
    const char* name = hero.szName;
    const uint16_t id = hero.nHeroId;
    bool drawn = false;
    if (hero.bSummary) {
        stackMarker(p, {hero.nX, hero.nY}, true);
        // Stays false if the summary's cell is off the map, since stackMarker then drew nothing
        // and the first event's cell must get the starting marker.
        drawn = mapInBounds(hero.nX, hero.nY);
    }
    // Starts invalid, so the first event draws no line. The summary's cell is not joined to the
    // path.
    Point last;
    for (int i = 0; i < list.nCount && list.pEvents; ++i) {
        const MiniMapEvent& e = list.pEvents[i];
        if (!sameHero(e, id, name)) continue;
        const Point at{static_cast<int16_t>(e.nA), static_cast<int16_t>(e.nB)};
        if (!last.valid() && !drawn) stackMarker(p, at, true);
        if (last.valid()) p.line(last, at, kFrameColour);
        last = at;
        // Later events with the same id and name are ignored after such an end.
        if (e.nImportance == kHeroEndA || e.nImportance == kHeroEndB) {
            placeMarker(p, at);
            break;
        }
    }
}

void sideHeroes(const Painter& p) {
    int n = 0;
    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& r = g.Army[a];
        if (!armyInUse(r) || static_cast<int>(armySide(r)) != g.nCurSide || armySlot(r) != kHeroSlot)
            continue;
        // For an army with a negative nX this is the cell of the city it is bound for.
        const Point at = armyMapPoint(a);
        if (!at.valid()) continue;
        // n counts only heroes that have a valid point, so nItem is a position among the drawn
        // markers, not an army index.
        stackMarker(p, at, n++ == p.m.nItem);
    }
}

void oneArmy(const Painter& p) {
    const int a = p.m.nItem;
    if (a <= 0 || a >= armyCount() || !armyInUse(g.Army[a])) return;
    // A negative nX means the army is not on the map; its destination city then gets the unchosen
    // marker.
    if (g.Army[a].nX >= 0)
        stackMarker(p, {g.Army[a].nX, g.Army[a].nY}, true);
    else
        stackMarker(p, cityMapPoint(g.Army[a].nToCity), false);
}

void battles(const Painter& p) {
    int n = 0;
    for (const EventRec& e : g.Event) {
        if (!e.bUsed || e.nSide != g.nCurSide) continue;
        // The number runs over the current side's used events only. If these lie in slots 0, 3 and
        // 7, nItem 2 chooses slot 7.
        const bool chosen = n++ == p.m.nItem;
        const int anchor = chosen ? 10 : 7;
        p.marker(ms::kMarkSheet, ms::battle(chosen), {e.nX, e.nY}, anchor, anchor);
    }
}

// The main mini-map marks by the preferences' map filters: the viewing side's cities, the other
// cities, the ruins the viewing side knows.
void filteredView(const Painter& p) {
    const uint8_t* filter = gPrefs.byMapFilter;
    const int view = g.nViewSide;
    // Filter 0 governs the viewing side's cities, 1 the other cities and 2 the ruins.
    for (int c = 0; c < cityCount(); ++c)
        if (filter[g.City[c].nOwner == view ? 0 : 1]) cityEmblem(p, c, g.City[c].nOwner);
    if (!filter[2] || view < 0 || view >= kPlayingSides) return;
    for (int r = 0; r < g.nRuin && r < kMaxRuins; ++r) {
        const MapCell* c = mapCellAt(g.Ruin[r].nX, g.Ruin[r].nY);
        // Knowledge is read from the map cell here, whereas ruins() reads it from the ruin's
        // record.
        if (!c || !(ruinCellKnownBy(*c) & (1u << view))) continue;
        int16_t lx = 0, ly = 0;
        // Placed by hand and not through marker, because the 3 x 3 sprite is centred on the bare
        // local point without the marker offsets.
        p.m.mapToLocal(g.Ruin[r].nX, g.Ruin[r].nY, &lx, &ly);
        p.put(ms::kMarkSheet, ms::smallRuin(g.Ruin[r].bExplored != 0), lx - 1, ly - 1);
    }
}

void largeOwnEmblems(const Painter& p) {
    for (int c = 0; c < cityCount(); ++c) {
        // Other sides' cities and razed ones keep the small emblem.
        if (g.City[c].nOwner != g.nCurSide || g.City[c].nLevel == 0) {
            cityEmblem(p, c, g.City[c].nOwner);
            continue;
        }
        p.marker(ms::kEmblemSheet, ms::largeEmblem(g.nCurSide), cityMapPoint(c), 2, 3);
        if (c != p.m.nItem) continue;
        int x = 0, y = 0;
        p.local(cityMapPoint(c), &x, &y);
        // One pixel outside the 11 x 14 emblem, which was placed with anchor 2, 3.
        p.frame(x - 3, y - 4, 13, 16);
    }
}

} // namespace

// Draws over what the target already holds, and within a mode each call paints over the one
// before. The meaning of nItem depends on the mode: a city in 1, a ruin in 2 and 9, a turn in 12
// to 14 and 17, an army index in 20, and a position in a filtered list in 19 and 21.
void StrategicMap::drawOverlay(int32_t target) {
    const Painter p(*this, target);
    switch (nMode) {
    case 1:
        allCities(p);
        cityFrame(p, nItem);
        break;
    case 2:
        ruins(p, nItem);
        break;
    case 3:
        allCities(p);
        // After the cities, so the dots also fall on the emblems.
        deploymentShading(p);
        break;
    case 4:
    case 7:
        allCities(p);
        if (nItem >= 0) stackMarker(p, cityMapPoint(nItem), true);
        break;
    case 5:
    case 6:
        production(p, nMode == 6);
        break;
    case 8:
        allCities(p);
        quest(p);
        break;
    case 9:
        if (nItem >= 0) placeMarker(p, ruinMapPoint(nItem));
        break;
    case 10:
    case 11:
        allCities(p);
        spells(p);
        if (nMode == 11) cityMana(p);
        break;
    case 12:
    case 13:
    case 14:
    case 17:
        ownersAtTurn(p);
        break;
    case 15:
        sites(p);
        break;
    case 16:
        allCities(p);
        armiesOnMap(p);
        break;
    case 18:
        heroPath(p);
        break;
    case 19:
        allCities(p);
        sideHeroes(p);
        break;
    case 20:
        allCities(p);
        oneArmy(p);
        break;
    case 21:
        allCities(p);
        battles(p);
        break;
    case 22:
        filteredView(p);
        break;
    case 23:
        largeOwnEmblems(p);
        break;
    default:
        break;
    }
}
