/*
 * Redraws the map view by rebuilding a record for each tile in view, comparing it with the record
 * from the previous frame, and repainting just the tiles that changed or animate. The passes share
 * one cache and run in a fixed order, since later ones read the terrain features, fog and army
 * counts that earlier ones left there. The dirty table and the full-redraw flag then steer both
 * the painting into an off-screen bitmap and the copy to the screen. When a frame ends, its
 * origin, pixel offset and cache become the baseline for the next comparison.
 */
#include "mapscreen/map_render.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/map_surface.h"
#include "mapscreen/map_view.h"
#include "rules/turn_sides.h"
#include "rules/war_armies.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

// Both counters advance at the end of render. The wave picture changes just as this one wraps to
// 0, so the next render, which marks water tiles dirty, shows the new wave.
int16_t gFrameDiv3 = 0;
int16_t gWaterFrame = 0;
int16_t gMoveAnimStep = 6;
bool gWaterAnimation = true;

namespace {

// A tile's slot in the cache and dirty tables, counted in the table's own width.
std::size_t cacheSlot(int cols, int c, int r) {
    // Callers check c and r against the view first, because a negative value would wrap to a huge
    // unsigned index.
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
}

constexpr uint8_t kBackground = 10;          // beyond the map and behind a blank view
constexpr uint8_t kSeeArmiesInCities = 0x04; // OptionsRec.byView

// The slow frame counter's private dice: only for show, so it never touches the shared dice that
// every machine of a network game must roll alike.
uint32_t gCosmeticSeed = 0x2545F491u;
int cosmeticRoll(int sides) {
    // A linear congruential step modulo 2^32. The roll uses the upper 16 bits because the low bits
    // of such a generator repeat after short periods; the result lies in 1..sides, and sides must
    // be positive.
    gCosmeticSeed = gCosmeticSeed * 1103515245u + 12345u;
    return static_cast<int>((gCosmeticSeed >> 16) % static_cast<uint32_t>(sides)) + 1;
}

// While this dialog is current, fog is drawn whatever the option says, and neither the path nor
// the selected stacks are shown.
bool onPlacementScreen() {
    return gDialogStack.xGetCurrentId() == kArmyPlacementId;
}

// Turns map coordinates into a cache index, or -1 when the cell lies outside the cached grid;
// callers must test for that before indexing.
int tileIndex(const MapView& v, int cellX, int cellY) {
    const int c = cellX - v.nOriginX, r = cellY - v.nOriginY;
    if (c < 0 || r < 0 || c >= v.nCols || r >= v.nRows) return -1;
    return r * v.nCols + c;
}

// Both ends are inclusive. Callers still check tileIndex afterwards, since that is the test
// against the table's own size.
bool inVisibleRect(const MapView& v, int x, int y) {
    return x >= v.nOriginX && x <= v.nRightX && y >= v.nOriginY && y <= v.nBottomY;
}

// 1 N, 2 NE, ... 8 NW toward (dx, dy); 0 for no step.
int directionCode(int dx, int dy) {
    // Only the signs count, so a difference of (3, -1) is looked up as (1, -1).
    dx = (dx > 0) - (dx < 0);
    dy = (dy > 0) - (dy < 0);
    for (int d = 0; d < 8; ++d)
        if (kNeighbourDx[d] == dx && kNeighbourDy[d] == dy) return d + 1;
    return 0;
}

// A hero of class 3 who is female gets 16 + 6 + 1 = 23. The quest flag is only ever set, never
// cleared, so the caller must start it at false; null means the caller does not want it.
int pictureOf(const ArmyRec& a, int16_t army, bool* quest) {
    int picture = static_cast<int>(armySlot(a));
    if (isHeroArmy(a)) {
        const HeroRec& h = heroOfArmy(a);
        picture = 16 + 2 * static_cast<int>(heroClass(h)) + static_cast<int>(heroFemale(h));
        const unsigned side = armySide(a);
        if (quest && side < unsigned(kPlayingSides) && g.Quest[side].bActive && g.Quest[side].nArmy == army)
            *quest = true;
    }
    // Tested last so that the ship replaces a hero's picture too, while the quest flag found above
    // is kept.
    if (armyAboard(a)) picture = 15;
    return picture;
}

// Heroes are excluded here; armiesPass asks armyFlight about them instead. The slot check comes
// before the type lookup so that a slot past the type table is never looked up.
bool typeFlies(const ArmyRec& a) {
    return !isHeroArmy(a) && armySlot(a) < unsigned(kArmyTypeSlots) &&
           typeOfArmy(a).nMoveKind == MOVE_KIND_FLY;
}

void edgesPass(MapView& v) {
    const bool fog = onPlacementScreen() || optFogOfWar(g.Options);
    const bool hidden = optHiddenMap(g.Options) != 0;
    for (int r = 0; r < v.nRows; ++r)
        for (int c = 0; c < v.nCols; ++c) {
            TileCacheRec& t = v.pCache[cacheSlot(v.nCols, c, r)];
            // Clears what the last frame left, so this pass must run before the others; a field no
            // later pass sets stays zero.
            t = TileCacheRec{};
            // Piece 0 is a real piece, so "none" has to be -1. Later passes read nFogPiece >= 0 as
            // "fogged".
            t.nFogPiece = t.nDarkPiece = -1;
            const int x = v.nOriginX + c, y = v.nOriginY + r;
            const MapCell* cell = mapCellAt(x, y);
            if (!cell) {
                t.bOffMap = 1;
                continue;
            }
            if (fog && cellFog(*cell)) {
                // The neighbour mask indexes a table of edge pieces; a negative entry means there
                // is nothing to draw, and the field keeps its -1.
                const int8_t p =
                    gEdgePieceTable[getFoggedNeighbours(static_cast<int16_t>(x), static_cast<int16_t>(y))];
                if (p >= 0) t.nFogPiece = p;
            }
            if (hidden && !cellViewExplored(*cell)) {
                const int8_t p = gEdgePieceTable[getUnexploredNeighbours(static_cast<int16_t>(x),
                                                                         static_cast<int16_t>(y), 1)];
                if (p >= 0) t.nDarkPiece = p;
            }
        }
}

void terrainPass(MapView& v) {
    for (int i = 0; i < v.nCols * v.nRows; ++i) {
        TileCacheRec& t = v.pCache[static_cast<std::size_t>(i)];
        // The keys are set before the off-map test, so tiles beyond the map have them as well.
        t.nKeyX = static_cast<int16_t>(v.nOriginX + i % v.nCols);
        t.nKeyY = static_cast<int16_t>(v.nOriginY + i / v.nCols);
        if (t.bOffMap) continue;
        // No null check is needed: edgesPass found no cell for exactly the tiles it flagged
        // bOffMap, and those were skipped.
        const MapCell& cell = *mapCellAt(t.nKeyX, t.nKeyY);
        t.nTerrain = static_cast<uint8_t>(cellTerrain(cell));
        t.nVariant = static_cast<uint8_t>(cellVariant(cell));
        t.nFeature = static_cast<uint8_t>(cellFeature(cell));
        t.bOverlay = static_cast<uint8_t>(cellHasOverlay(cell));
        t.byArea = static_cast<uint8_t>(cellArea(cell));
        // Copied only when the tile has a feature, so a leftover value in a plain cell cannot make
        // two frames' records differ.
        if (t.nFeature) t.wCity = cell.wCity;
        if (t.bOverlay) t.wOverlay = cell.wOverlay;
        // Starts true and is cleared by the first visible unselected army. It stays 1 on an empty
        // tile, so it says nothing unless armies are known to be there.
        t.bAllInvisible = 1;
    }
}

void armiesPass(MapView& v) {
    // Marks the members of each side's selected stack. They are left out of the tile's picture and
    // count here, because selectedStacksPass shows them.
    static bool selected[kMaxArmies];
    std::memset(selected, 0, sizeof selected);
    for (const SelectionRec& sel : gSelection)
        if (sel.nLeader)
            for (int i = 0; i < std::min<int>(sel.nCount, kStackMembers); ++i)
                if (isArmyIndex(sel.nArmy[i])) selected[sel.nArmy[i]] = true;
    const bool seeInCities = (g.Options.byView & kSeeArmiesInCities) != 0;
    // The loop stops before g.nArmy and starts at 1, so entry 0 is never drawn; the clamp keeps a
    // bad count inside the table.
    const int last = std::clamp<int>(g.nArmy, 0, kMaxArmies);
    for (int16_t army = 1; army < last; ++army) {
        const ArmyRec& a = g.Army[army];
        if (!armyInUse(a) || !inVisibleRect(v, a.nX, a.nY)) continue;
        const int index = tileIndex(v, a.nX, a.nY);
        if (index < 0) continue;
        TileCacheRec& t = v.pCache[static_cast<std::size_t>(index)];
        if (t.bOffMap) continue;
        // A count of 1 without bArmies means only "someone is here". It makes a city fly its
        // flags, and the first unselected army to be shown overwrites it, so it does not inflate
        // the total.
        if (selected[army]) {
            if (t.nCount == 0) t.nCount = 1;
            continue;
        }
        bool quest = false;
        const int picture = pictureOf(a, army, &quest);
        if (quest) t.bQuest = 1;
        if (!armyInvisible(a)) t.bAllInvisible = 0;
        if (t.nFogPiece >= 0) continue;
        const int side = static_cast<int>(armySide(a));
        // Another side's armies in a city stay hidden unless the option is on. The tile gets the
        // same bare count of 1, so the flags still wave without giving away picture or number.
        if (t.nFeature == FEATURE_CITY && !seeInCities && side != g.nViewSide) {
            if (t.nCount == 0) t.nCount = 1;
            continue;
        }
        const bool hero = isHeroArmy(a);
        const int slot = static_cast<int>(armySlot(a));
        // The first army shown on the tile supplies the side and the initial picture; later ones
        // raise the count and may replace the picture.
        if (!t.bArmies) {
            t.bArmies = 1;
            t.nSide = static_cast<uint8_t>(side);
            t.nCount = 1;
            t.nSlot = static_cast<uint8_t>(slot);
            t.nPicture = static_cast<uint8_t>(picture);
            t.bSpell = static_cast<uint8_t>(armyCaster(a));
            t.bHero = hero ? 1 : 0;
            t.bFly = !hero && picture != 15 && typeFlies(a) ? 1 : 0;
            continue;
        }
        if (t.nCount < 15) ++t.nCount;
        const uint16_t* order = sideArmyTypeOrder(static_cast<int16_t>(side));
        // The army whose type ranks highest in the side's order represents the stack, and on a tie
        // the earlier one stays. Both slots are checked against 17 before they index the order
        // table.
        if (order && slot < 17 && t.nSlot < 17 && order[slot] > order[t.nSlot]) {
            t.nSlot = static_cast<uint8_t>(slot);
            t.nPicture = static_cast<uint8_t>(picture);
            t.bSpell = static_cast<uint8_t>(armyCaster(a));
            t.bHero = hero ? 1 : 0;
        }
        // A hero with armyFlight 2 sets the flying mark and another hero leaves it alone, while a
        // ship or a walking army clears it. The outcome therefore follows the order of the army
        // table.
        if (hero && picture != 15) {
            if (armyFlight(army) == 2) t.bFly = 1;
        } else if (picture == 15 || !typeFlies(a)) {
            t.bFly = 0;
        }
    }
}

void pathPass(MapView& v) {
    if (onPlacementScreen()) return;
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    if (!isPersonSide(side)) return;
    const SelectionRec& sel = gSelection[side];
    // nPathStep is the next step to take, so a path walked to its end draws nothing.
    if (!isArmyIndex(sel.nLeader) || sel.nPathStep >= sel.nPathLen) return;
    const ArmyRec& leader = g.Army[sel.nLeader];
    const int len = std::min<int>(sel.nPathLen, kMaxPathSteps);
    for (int i = sel.nPathStep; i < len; ++i) {
        const int x = sel.nPath[i][0], y = sel.nPath[i][1];
        if (!inVisibleRect(v, x, y)) continue;
        const int index = tileIndex(v, x, y);
        if (index < 0) continue;
        TileCacheRec& t = v.pCache[static_cast<std::size_t>(index)];
        // Codes 1 to 8 point to the next step, and 9 marks the last tile of the path.
        t.nPathCode = static_cast<uint8_t>(
            i + 1 < len ? directionCode(sel.nPath[i + 1][0] - x, sel.nPath[i + 1][1] - y) : 9);
        // The first step has no predecessor in the path, so the leader's own position stands in
        // for it.
        const int px = i == 0 ? leader.nX : sel.nPath[i - 1][0],
                  py = i == 0 ? leader.nY : sel.nPath[i - 1][1];
        // The direction points back to where the path came from, stored as 0 to 7. On an eastward
        // step the previous tile lies west, code 7, so 6 is stored.
        const int in = directionCode(px - x, py - y);
        t.nPathIn = static_cast<uint8_t>(in ? in - 1 : 0);
        t.bReach = i < sel.nPathAffordable ? 1 : 0;
    }
}

// Each quarter of a city gives its tile and its three outward neighbours their pieces.
struct QuarterPieces {
    // Piece numbers run row by row through the 4 x 4 block around the city, so piece 5 is column
    // 1, row 1.
    int self, side, diagonal, vertical;
    int dx, dy;
};
// Indexed by corner: top left, top right, bottom left, bottom right. The bottom-right quarter is
// piece 10 itself, with 11 to its right, 15 diagonally and 14 below.
constexpr QuarterPieces kQuarters[4] = {
    {5, 4, 0, 1, -1, -1}, {6, 7, 3, 2, 1, -1}, {9, 8, 12, 13, -1, 1}, {10, 11, 15, 14, 1, 1}};

void cityPiece(MapView& v, int c, int r, int piece, const TileCacheRec& quarter, int keyX, int keyY) {
    if (c < 0 || r < 0 || c >= v.nCols || r >= v.nRows) return;
    TileCacheRec& t = v.pCache[cacheSlot(v.nCols, c, r)];
    t.bCityPiece = 1;
    t.nCityPiece = static_cast<uint8_t>(piece);
    // The city accessors take a map cell, so the cached wCity is wrapped in an otherwise empty
    // one.
    const MapCell probe{0, 0, 0, 0, 0, quarter.wCity};
    t.nCityOwner = static_cast<uint8_t>(cityCellOwner(probe));
    // A razed city is stored as level 0, which also stops its emblem and flags from animating in
    // markDirtyTiles.
    t.nCityLevel = static_cast<uint8_t>(cityCellRazed(probe) ? 0 : cityCellLevel(probe));
    t.nCitySet = static_cast<uint8_t>(cityCellSet(probe));
    t.bCityArmies = quarter.nCount > 0 || quarter.bArmies ? 1 : 0;
    // Replaces the tile's own position with that of the city's top-left cell, giving the pieces of
    // one city a common key.
    t.nKeyX = static_cast<int16_t>(keyX);
    t.nKeyY = static_cast<int16_t>(keyY);
}

// Each quarter places its own pieces, so a city partly outside the view still gets those of its
// visible quarters.
void citiesPass(MapView& v) {
    const int n = v.nCols * v.nRows;
    for (int i = 0; i < n; ++i) {
        // A copy, not a reference, because cityPiece writes to this same record while its values
        // are still needed.
        const TileCacheRec t = v.pCache[static_cast<std::size_t>(i)];
        if (t.nFeature != FEATURE_CITY) continue;
        const MapCell probe{0, 0, 0, 0, 0, t.wCity};
        const unsigned corner = cityCellCorner(probe);
        if (corner > 3) continue;
        const QuarterPieces& q = kQuarters[corner];
        const int c = i % v.nCols, r = i / v.nCols;
        // Bit 0 of the corner means the right column and bit 1 the lower row. Corner 3 at (11, 21)
        // thus gives the city's top-left cell (10, 20).
        const int keyX = v.nOriginX + c - static_cast<int>(corner & 1);
        const int keyY = v.nOriginY + r - static_cast<int>(corner >> 1);
        cityPiece(v, c, r, q.self, t, keyX, keyY);
        cityPiece(v, c + q.dx, r, q.side, t, keyX, keyY);
        cityPiece(v, c + q.dx, r + q.dy, q.diagonal, t, keyX, keyY);
        cityPiece(v, c, r + q.dy, q.vertical, t, keyX, keyY);
    }
}

void ruinsPass(MapView& v) {
    const int n = v.nCols * v.nRows;
    // With a view side outside 0 to 7 the mask is 0, and no ruin passes the test below.
    const unsigned viewBit = g.nViewSide >= 0 && g.nViewSide < 8 ? 1u << g.nViewSide : 0;
    for (int i = 0; i < n; ++i) {
        const TileCacheRec t = v.pCache[static_cast<std::size_t>(i)];
        if (t.nFeature != FEATURE_RUIN) continue;
        const MapCell probe{0, 0, 0, 0, 0, t.wCity};
        if (!(ruinCellKnownBy(probe) & viewBit)) continue;
        const int c = i % v.nCols, r = i / v.nCols;
        for (int piece = 0; piece < 9; ++piece) {
            // Pieces run row by row around the ruin: piece 5 is one column to the right in the
            // same row. Parts outside the view are dropped.
            const int pc = c + piece % 3 - 1, pr = r + piece / 3 - 1;
            if (pc < 0 || pr < 0 || pc >= v.nCols || pr >= v.nRows) continue;
            TileCacheRec& p = v.pCache[cacheSlot(v.nCols, pc, pr)];
            p.bRuinPiece = 1;
            p.nRuinPiece = static_cast<uint8_t>(piece);
            p.bRuinExplored = static_cast<uint8_t>(ruinCellExplored(probe));
            p.nRuinType = static_cast<uint8_t>(ruinCellType(probe));
        }
    }
}

void itemsPass(MapView& v) {
    for (const ItemRec& item : g.Item) {
        // An item is shown only when both low bits are set; the bits above them are its number. A
        // byState of 23 is 5 x 4 + 3, so item 5 is drawn.
        if ((item.byState & 3) != 3 || !inVisibleRect(v, item.nX, item.nY)) continue;
        const int index = tileIndex(v, item.nX, item.nY);
        if (index < 0) continue;
        TileCacheRec& t = v.pCache[static_cast<std::size_t>(index)];
        t.bItem = 1;
        t.nItem = static_cast<uint8_t>(item.byState >> 2);
    }
}

bool isCityCell(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c && cellFeature(*c) == FEATURE_CITY;
}

void selectedStacksPass(MapView& v) {
    const bool placement = onPlacementScreen();
    for (int side = 0; side < kPlayingSides; ++side) {
        StackViewRec& s = v.Stack[side];
        // Cleared before any test, so a side skipped below does not keep last frame's stack.
        s.bShown = 0;
        if (placement || !isLiveSide(static_cast<int16_t>(side))) continue;
        const SelectionRec& sel = gSelection[side];
        if (!isArmyIndex(sel.nLeader)) continue;
        const ArmyRec& leader = g.Army[sel.nLeader];
        if (!armyInUse(leader) || !inVisibleRect(v, leader.nX, leader.nY)) continue;
        const int here = tileIndex(v, leader.nX, leader.nY);
        if (here < 0 || v.pCache[static_cast<std::size_t>(here)].nFogPiece >= 0) continue;

        bool quest = false;
        s = StackViewRec{};
        s.bShown = 1;
        s.bInvisible = sel.bAllInvisible;
        s.nTypeSlot = static_cast<int16_t>(armySlot(leader));
        s.nPicture = static_cast<int16_t>(pictureOf(leader, static_cast<int16_t>(sel.nLeader), &quest));
        s.bHero = isHeroArmy(leader) ? 1 : 0;
        s.bQuest = quest ? 1 : 0;
        s.bAir = sel.nMoveMode == kMoveModeFlying ? 1 : 0;
        bool airborne = false;
        for (int i = 0; i < std::min<int>(sel.nCount, kStackMembers); ++i)
            airborne = airborne || sel.bMemberFlies[i];
        // Set for a hero leader when the selection moves in flying mode or any of its members
        // flies.
        s.bCarried = s.bHero && (s.bAir || airborne) ? 1 : 0;
        s.bSpell = static_cast<uint8_t>(armyCaster(leader));
        s.nCount = static_cast<int16_t>(sel.nCount);
        s.nFacing = sel.nFacing;
        s.nFrame = sel.nFrame;
        s.nBitmap = sel.nCursorBitmap;

        int curX = leader.nX - v.nOriginX, curY = leader.nY - v.nOriginY;
        int prevX = sel.nAnimFromX - v.nOriginX, prevY = sel.nAnimFromY - v.nOriginY;
        const bool anim = !g.bNoMoveAnim;
        // A slide needs a running frame, a move of at most one tile each way, and both tiles no
        // further left or up than the view's edge. A ground move into or out of a city cell does
        // not slide; a flying one may.
        const bool slides =
            anim && s.nFrame != 0 && std::abs(curX - prevX) <= 1 && std::abs(curY - prevY) <= 1 &&
            (s.bAir || (!isCityCell(leader.nX, leader.nY) && !isCityCell(sel.nAnimFromX, sel.nAnimFromY))) &&
            std::min(curX, prevX) >= 0 && std::min(curY, prevY) >= 0;
        // Without a slide, both positions become the current tile and the frame is 0, which makes
        // the offsets below come out as 0.
        if (!slides) {
            prevX = curX;
            prevY = curY;
            s.nFrame = 0;
        }
        s.nCurX = static_cast<int16_t>(curX);
        s.nCurY = static_cast<int16_t>(curY);
        s.nPrevX = static_cast<int16_t>(prevX);
        s.nPrevY = static_cast<int16_t>(prevY);
        s.nDrawX = static_cast<int16_t>(std::min(curX, prevX));
        s.nDrawY = static_cast<int16_t>(std::min(curY, prevY));
        s.nMaxX = static_cast<int16_t>(std::max(curX, prevX));
        s.nMaxY = static_cast<int16_t>(std::max(curY, prevY));

        // The stack is recorded on the upper-left of its two tiles. The other is at most one tile
        // away, so it falls among the neighbours markDirtyTiles repaints.
        TileCacheRec& t = v.pCache[cacheSlot(v.nCols, s.nDrawX, s.nDrawY)];
        t.bSelected = 1;
        t.nSelSide = static_cast<uint8_t>(side);
        // A standing stack takes the place of the other armies' picture and adds their number: 3
        // selected and 2 others show 5. Testing bArmies keeps the bare "someone is here" count out
        // of the sum.
        if (t.bArmies && s.nFrame == 0) {
            t.bArmies = 0;
            s.nCount = static_cast<int16_t>(s.nCount + t.nCount);
        }
        // Offsets are measured from the upper-left tile. At frame 2 with a step of 6, a move right
        // stands at 12, while a move left has come down from kMapTile to kMapTile - 12.
        const int step = s.nFrame * gMoveAnimStep;
        s.nOffX = static_cast<int16_t>(curX == prevX ? 0 : curX > prevX ? step : kMapTile - step);
        s.nOffY = static_cast<int16_t>(curY == prevY ? 0 : curY > prevY ? step : kMapTile - step);
    }
}

// Whether two frames' records of a tile are alike, a word at a time (the records have no padding).
bool sameTile(const TileCacheRec& a, const TileCacheRec& b) {
    // Compares raw bytes, so a field added to the record must not introduce padding, whose content
    // is unspecified and could make equal tiles look different.
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    uint64_t diff = 0;
    std::size_t i = 0;
    for (; i + 8 <= sizeof a; i += 8) {
        uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        diff |= u ^ v;
    }
    for (; i < sizeof a; ++i) diff |= static_cast<uint64_t>(x[i] ^ y[i]);
    return diff == 0;
}

bool isWaterTerrain(int terrain) {
    return terrain <= mapsheet::kLastSmallTerrain && gTerrainSet.Terrain[terrain].nClass == TERRAIN_WATER;
}

} // namespace

bool tileIsDirty(const MapView& view, int index) {
    // A full redraw leaves the per-tile table incomplete, so the flag has to be asked as well.
    return view.bFullRedraw || view.byDirty[static_cast<std::size_t>(index)];
}

// Does not count toward kMaxDirtyTiles; that tally is local to markDirtyTiles.
void setTileDirty(MapView& view, int index) {
    view.byDirty[static_cast<std::size_t>(index)] = 1;
}

void buildTileCache(MapView& v) {
    // The order matters: edgesPass resets the records, terrainPass supplies the features that the
    // armies, cities and ruins passes read, and armiesPass supplies the counts that city flags and
    // selected stacks use.
    edgesPass(v);
    terrainPass(v);
    armiesPass(v);
    pathPass(v);
    citiesPass(v);
    ruinsPass(v);
    itemsPass(v);
    selectedStacksPass(v);
}

void markDirtyTiles(MapView& v) {
    std::fill(v.byDirty.begin(), v.byDirty.end(), 0);
    // The request is used up here and becomes a full redraw for this frame.
    if (v.bInvalidate) {
        v.bInvalidate = 0;
        v.bFullRedraw = 1;
        return;
    }
    // After a scroll, the same index stands for another map cell or screen position, so comparing
    // it with the previous cache would be meaningless.
    if (v.nOriginX != v.nPrevOriginX || v.nOriginY != v.nPrevOriginY || v.nPixelX != v.nPrevPixelX ||
        v.nPixelY != v.nPrevPixelY) {
        v.bFullRedraw = 1;
        return;
    }
    const bool water = gWaterAnimation && gFrameDiv3 == 0;
    const bool anim = !g.bNoMoveAnim;
    int marked = 0;
    // Returns false once the limit is reached, which tells the caller to stop because the whole
    // view will be repainted anyway.
    auto mark = [&](int index) {
        if (v.byDirty[static_cast<std::size_t>(index)]) return true;
        if (marked > kMaxDirtyTiles - 1) {
            v.bFullRedraw = 1;
            return false;
        }
        v.byDirty[static_cast<std::size_t>(index)] = 1;
        ++marked;
        return true;
    };
    const int n = v.nCols * v.nRows;
    for (int i = 0; i < n; ++i) {
        const TileCacheRec& t = v.pCache[static_cast<std::size_t>(i)];
        const TileCacheRec& p = v.pPrevCache[static_cast<std::size_t>(i)];
        // A tile fully dark in both frames has nothing visible to update, even if the records
        // beneath differ.
        if ((t.nDarkPiece == kEdgePieceDark && p.nDarkPiece == kEdgePieceDark) ||
            v.byDirty[static_cast<std::size_t>(i)])
            continue;
        // The owner's emblem animates, and so do the flags where armies stand.
        const auto flagOn = [&t](const mapsheet::CityPart& flag) {
            return mapsheet::cityPartOnPiece(flag, t.nCityPiece);
        };
        // The emblem covers block pixels x 76 to 115 and y 114 to 143, so it touches pieces 9 and
        // 10. The flags lie on pieces 5, 6 and 10 and count only where that quarter holds armies.
        const bool cityAnimates = t.bCityPiece && t.nCityLevel &&
                                  (mapsheet::cityPartOnPiece(mapsheet::kCityEmblem, t.nCityPiece) ||
                                   (t.bCityArmies && std::any_of(std::begin(mapsheet::kCityFlags),
                                                                 std::end(mapsheet::kCityFlags), flagOn)));
        bool animates = (!t.bOffMap && water && isWaterTerrain(t.nTerrain)) || cityAnimates ||
                        t.nFeature == FEATURE_SITE || (t.bArmies && t.bSpell);
        // A sliding stack reaches into a neighbouring tile, so with movement animation on, the
        // eight tiles around are marked too. The limit is tested once, after the whole group.
        if (!animates && t.bSelected) {
            if (!v.byDirty[static_cast<std::size_t>(i)]) v.byDirty[static_cast<std::size_t>(i)] = 1, ++marked;
            if (anim) {
                const int c = i % v.nCols, r = i / v.nCols;
                for (int d = 0; d < 8; ++d) {
                    const int nc = c + kNeighbourDx[d], nr = r + kNeighbourDy[d];
                    if (nc < 0 || nr < 0 || nc >= v.nCols || nr >= v.nRows) continue;
                    uint8_t& flag = v.byDirty[cacheSlot(v.nCols, nc, nr)];
                    if (!flag) flag = 1, ++marked;
                }
            }
            if (marked > kMaxDirtyTiles - 1) {
                v.bFullRedraw = 1;
                return;
            }
        }
        // The record comparison comes last, so it runs only for tiles that nothing cheaper has
        // already decided.
        if (!animates && !v.byDirty[static_cast<std::size_t>(i)] &&
            (t.nTerrain == mapsheet::kAnimatedTerrain || !sameTile(t, p)))
            animates = true;
        if (animates && !mark(i)) return;
    }
}

void MapView::blitToScreen() {
    xcBmap* work = gBmapList.xFind(kMapWorkBitmap);
    if (!work || !work->xIsLoaded()) return;
    if (bFullRedraw) {
        work->xBlitScrAbs(nPixelX, nPixelY, nWidth, nHeight, nScreenX, nScreenY);
        return;
    }
    const int bottomEdge = nPixelY + nHeight;
    auto band = [&](int y0, int y1) {
        y1 = std::min(y1, bottomEdge);
        if (y1 > y0) work->xBlitScrAbs(nPixelX, y0, nWidth, y1 - y0, nScreenX, nScreenY + y0 - nPixelY);
    };
    // The top two and bottom two rows are copied in each partial frame, dirty or not, clipped to
    // the view.
    band(nPixelY, 2 * kMapTile);
    band((nRows - 2) * kMapTile, bottomEdge);
    // Between the bands, each run of dirty tiles in a row goes in one copy.
    for (int r = 2; r <= nRows - 3; ++r)
        for (int c = 0; c < nCols; ++c) {
            // With 10 rows, the bands cover rows 0, 1, 8 and 9, and this loop handles 2 to 7.
            if (!byDirty[cacheSlot(nCols, c, r)]) continue;
            int end = c + 1;
            while (end < nCols && byDirty[cacheSlot(nCols, end, r)]) ++end;
            // The outer columns may be only partly in view, so the run is clipped to the visible
            // pixels at both ends.
            const int x0 = std::max(c * kMapTile, static_cast<int>(nPixelX));
            const int x1 = std::min(end * kMapTile, nPixelX + nWidth);
            // The loop's own increment then skips column end, which is either clean or past the
            // edge. This has to precede the continue below, or the run would be scanned again.
            c = end;
            if (x1 <= x0) continue;
            work->xBlitScrAbs(x0, r * kMapTile, x1 - x0, kMapTile, nScreenX + x0 - nPixelX,
                              nScreenY + r * kMapTile - nPixelY);
        }
}

void MapView::render() {
    if (!bSetUp) return;
    if (!gMapViewPaints) {
        bDrawn = 1; // a wait for the redraw passes as it would on a screen
        return;
    }
    if (bBlank) {
        mapFill(mapSurfaceOf(kMapWorkBitmap), {nPixelX, nPixelY, nPixelX + nWidth, nPixelY + nHeight},
                kBackground);
        // Left set when this branch returns, so the next ordinary render repaints the whole view
        // over the blank.
        bFullRedraw = 1;
        bBlank = 0;
        if (pfnPostDraw) pfnPostDraw(static_cast<int16_t>(kMapWorkBitmap), nPixelX, nPixelY);
        blitToScreen();
        bDrawn = 1;
        bLastFull = true;
        return;
    }
    // Calls for a fresh start once in 16 renders, when the animation counter wraps.
    if (nAnimFrame == 0) invalidateAll();
    buildTileCache(*this);
    markDirtyTiles(*this);
    paintTiles(*this);
    // Runs after the tiles are painted and before the copy, so what it draws into the work bitmap
    // reaches the screen in this frame.
    if (pfnPostDraw) pfnPostDraw(static_cast<int16_t>(kMapWorkBitmap), nPixelX, nPixelY);
    blitToScreen();

    nAnimFrame = static_cast<int16_t>((nAnimFrame + 1) % 16);
    // Advances on one roll in six, so this counter moves at irregular intervals.
    if (cosmeticRoll(6) == 1) nSlowFrame = static_cast<int16_t>((nSlowFrame + 1) % 16);
    gFrameDiv3 = static_cast<int16_t>((gFrameDiv3 + 1) % 3);
    // The wave moves on every third render, so its four pictures take 12 renders.
    if (gFrameDiv3 == 0) gWaterFrame = static_cast<int16_t>((gWaterFrame + 1) % 4);

    bDrawn = 1;
    // Read before the flag is cleared below, since the tile count depends on it too.
    bLastFull = bFullRedraw != 0;
    nLastTiles = bLastFull ? nCols * nRows : static_cast<int>(std::count(byDirty.begin(), byDirty.end(), 1));
    bFullRedraw = 0;
    nPrevOriginX = nOriginX;
    nPrevOriginY = nOriginY;
    nPrevPixelX = nPixelX;
    nPrevPixelY = nPixelY;
    // Saved only after painting, as the baseline that sameTile compares the next frame against.
    pPrevCache = pCache;
}
