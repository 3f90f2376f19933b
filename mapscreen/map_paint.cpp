// Painting a frame's tiles into the work bitmap, in layers: ground, standing armies, structures in
// front of them, fliers and marks, then fog and unexplored edges.
#include "mapscreen/map_paint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/palette.h"
#include "engine/pictures.h"
#include "engine/screen_remap.h"
#include "mapscreen/map_render.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/map_surface.h"
#include "mapscreen/map_view.h"
#include "rules/war_armies.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/terrain_tiles.h"

namespace ms = mapsheet;

namespace {

// Colour for tiles off the map and for shore pixels that find no land.
constexpr uint8_t kBackground = 10;
constexpr int kT = ms::kTile;

// The frame's sheets, each looked up once.
class Sheets {
public:
    const MapSurface& operator[](int32_t id) {
        // An id outside 0 to 199 gives the empty surface. The slots are a fixed array, so
        // references and pointers to them stay valid for the whole frame; shore() keeps such
        // pointers.
        if (id < 0 || id >= kIds) return none;
        // The flag is set whatever the lookup returns, so a missing sheet is not searched for
        // again.
        if (!bLooked[id]) {
            surface[id] = mapSurfaceOf(id);
            bLooked[id] = true;
        }
        return surface[id];
    }

private:
    static constexpr int kIds = 200;
    MapSurface surface[kIds];
    bool bLooked[kIds] = {};
    MapSurface none;
};

// Draws single tiles and stacks of one frame into the work bitmap. Columns and rows (c, r) count
// from the view's corner; adding nOriginX and nOriginY gives map cells. The order in which the
// parts cover each other is set by paintTiles, not here.
struct Painter {
    MapView& v;
    Sheets sheets;
    MapSurface work;

    // Clipping to the tile lets a picture larger than a tile be drawn from a repainted tile
    // without touching neighbours that are not repainted.
    MapClip tileClip(int c, int r) const { return {c * kT, r * kT, (c + 1) * kT, (r + 1) * kT}; }
    MapClip all() const { return {0, 0, work.w, work.h}; }

    void copy(int32_t sheet, int sx, int sy, int w, int h, int dx, int dy, const MapClip& clip,
              MapCopy mode = MapCopy::Keyed) {
        mapCopy(sheets[sheet], sx, sy, w, h, work, dx, dy, clip, mode);
    }

    // Where a terrain's tile for a cell of the given view column and row lies in its sheet.
    ms::SheetPoint terrainSource(int terrain, int variant, int c, int r) const {
        // For small terrains bits 0-2 of the variant give the column and bits 3-4 the row: variant
        // 10 is column 2, row 1.
        int sx = (variant & 7) * kT, sy = ((variant >> 3) & 3) * kT;
        if (terrain == ms::kAnimatedTerrain) {
            // The phase uses the map column, so it stays with the cell when the view scrolls, and
            // adjacent columns are one step apart.
            sy = ((v.nOriginX + v.nAnimFrame + c) & 3) * kT;
        } else if (terrain > ms::kLastSmallTerrain) {
            // These sheets hold blocks of three by three tiles. The variant picks the block and
            // the map position modulo 3 the tile in it, so neighbours with the same variant join
            // into one picture. With origin 4 and column 3 the cell is 7, which takes the middle
            // column.
            sx = ((v.nOriginX + c) % 3 + (variant % ms::kLargeBlocksPerRow) * 3) * kT;
            sy = ((v.nOriginY + r) % 3 + (variant / ms::kLargeBlocksPerRow) * 3) * kT;
        } else if (gTerrainSet.Terrain[terrain].nClass == TERRAIN_WATER) {
            // The water phase runs along the map's diagonals, from 0 to 3, and moves the source by
            // whole frame groups. With the animation off the phases still differ by place but
            // stand still.
            int f = (v.nOriginX + v.nOriginY + r + c) & 3;
            if (gWaterAnimation) f = (f + gWaterFrame) & 3;
            sy += f * ms::kWaterFramePitch;
        }
        return {sx, sy};
    }

    void terrain(const TileCacheRec& t, int c, int r) {
        const ms::SheetPoint s = terrainSource(t.nTerrain, t.nVariant, c, r);
        const MapSurface& sheet = sheets[ms::kTerrainBase + t.nTerrain];
        // The copy must be opaque: shore() finds the pixels it has to fill by looking for the
        // transparent value in the work bitmap, so these must overwrite what the last frame left
        // there.
        copy(ms::kTerrainBase + t.nTerrain, s.x, s.y, kT, kT, c * kT, r * kT, tileClip(c, r),
             MapCopy::Opaque);
        if (t.nTerrain <= ms::kLastSmallTerrain && hasShore(sheet, s.x, s.y)) shore(t, c, r);
    }

    // A sea tile leaves its shore transparent.
    static bool hasShore(const MapSurface& sheet, int sx, int sy) {
        // A missing sheet, or a tile that runs past the sheet, counts as having no shore. This
        // also keeps the search below inside the pixels.
        if (!sheet || sx + kT > sheet.w || sy + kT > sheet.h) return false;
        for (int y = sy; y < sy + kT; ++y)
            if (std::memchr(sheet.px + static_cast<std::ptrdiff_t>(y) * sheet.pitch + sx, xk_TRANSPARENT, kT))
                return true;
        return false;
    }

    // The shore of a sea tile shows the land beside it: each transparent pixel takes the pixel of the
    // nearest land tile across an edge (a corner where no edge has land), so the ground runs on
    // unbroken into the coast, whichever kind that land is. A plain tile's ground repeats with the
    // tile, so it shows as it stands; an edge tile is mirrored across the edge, so its edge runs on.
    // A coast with no land beside it (a table-tiled set) shows the first land kind.
    void shore(const TileCacheRec& t, int c, int r) {
        // Where the ground for a shore pixel comes from; a null sheet means that this direction
        // offers none.
        struct Source {
            const MapSurface* sheet = nullptr;
            ms::SheetPoint at{};
            bool bMirrored = false;
        };
        Source side[8];
        bool any = false;
        for (int d = 0; d < 8; ++d) {
            // Neighbours are read from the map and not from the view's cache, so a tile at the
            // border of the view finds its land too.
            const MapCell* n = mapCellAt(t.nKeyX + kNeighbourDx[d], t.nKeyY + kNeighbourDy[d]);
            if (!n) continue;
            const int kind = static_cast<int>(cellTerrain(*n));
            if (kind >= kMaxTerrains || gTerrainSet.Terrain[kind].nClass == TERRAIN_WATER) continue;
            const MapSurface& sheet = sheets[ms::kTerrainBase + kind];
            const int variant = static_cast<int>(cellVariant(*n));
            // Passing the neighbour's own column and row gives the same source tile that the
            // neighbour itself is painted from, so the ground matches across the edge.
            const ms::SheetPoint at = terrainSource(kind, variant, c + kNeighbourDx[d], r + kNeighbourDy[d]);
            if (!sheet || at.x + kT > sheet.w || at.y + kT > sheet.h) continue;
            side[d] = {&sheet, at, kind > ms::kLastSmallTerrain || cornersOfLandTile(variant) != 15};
            any = true;
        }
        Source plain;
        // Runs just when no neighbour offered land, and stops at the first land kind whose sheet
        // is wide enough. Its source point stays (0, 0), the first tile of that sheet.
        for (int kind = 0; kind < gTerrainSet.nTerrain && kind < kMaxTerrains && !plain.sheet && !any; ++kind)
            if (gTerrainSet.Terrain[kind].nClass == TERRAIN_LAND && sheets[ms::kTerrainBase + kind].w >= kT)
                plain.sheet = &sheets[ms::kTerrainBase + kind];
        const int x0 = c * kT, y0 = r * kT;
        // Pixels are written directly here, without mapCopy and its clip, so the loops are limited
        // to the work bitmap.
        for (int y = std::max(y0, 0); y < std::min(y0 + kT, work.h); ++y) {
            uint8_t* row = work.px + static_cast<std::ptrdiff_t>(y) * work.pitch;
            for (int x = std::max(x0, 0); x < std::min(x0 + kT, work.w); ++x) {
                if (row[x] != xk_TRANSPARENT) continue;
                const int u = x - x0, w = y - y0;
                const int d = any ? nearestSide(side, u, w) : -1;
                const Source& from = d >= 0 ? side[d] : plain;
                if (!from.sheet) {
                    row[x] = kBackground;
                    continue;
                }
                // Across a north or south edge the row mirrors, across an east or west one the
                // column, across a corner both.
                const bool mirrored = d >= 0 && from.bMirrored;
                // Directions 2 and 6 are east and west, 0 and 4 north and south. Mirrored to the
                // east, the pixel at u = kT - 1 reads the neighbour's column 0, the one that
                // touches it; to the north, row 0 reads the neighbour's row kT - 1.
                const bool rows = mirrored && d != 2 && d != 6, columns = mirrored && d != 0 && d != 4;
                const int su = columns ? kT - 1 - u : u, sv = rows ? kT - 1 - w : w;
                const uint8_t land =
                    from.sheet->px[static_cast<std::ptrdiff_t>(from.at.y + sv) * from.sheet->pitch +
                                   from.at.x + su];
                // The neighbour's pixel may be transparent itself. It becomes background, so that
                // no transparent value stays in the finished ground.
                row[x] = land == xk_TRANSPARENT ? kBackground : land;
            }
        }
    }

    // The neighbour (0 north, then clockwise) with a source nearest to pixel (u, w) of a tile: the
    // distance to an edge, or to a corner both ways; edges first where they tie.
    template <class Source>
    static int nearestSide(const Source (&side)[8], int u, int w) {
        const int e = kT - 1 - u, s = kT - 1 - w;
        // A corner's distance is the larger of its two edge distances, so it can tie with an edge
        // but not beat both of its edges.
        const int distance[8] = {w, std::max(e, w), e, std::max(e, s), s, std::max(u, s), u, std::max(u, w)};
        int best = -1;
        // The strict comparison keeps the earlier entry, so this order settles ties. At pixel (0,
        // 0) north, west and north-west are all 0, and north wins if it has a source.
        for (int d : {0, 2, 4, 6, 1, 3, 5, 7})
            if (side[d].sheet && (best < 0 || distance[d] < distance[best])) best = d;
        return best;
    }

    void feature(const TileCacheRec& t, int c, int r) {
        const int x = c * kT, y = r * kT;
        // For roads and other features bits 5-7 of wCity are the sheet column and bits 8-9 the
        // row: 320 gives column 2, row 1. Sites read the same field differently.
        const int sx = ((t.wCity >> 5) & 7) * kT, sy = ((t.wCity >> 8) & 3) * kT;
        if (t.nFeature == FEATURE_OTHER) {
            copy(ms::kFeatureSheet, sx, sy, kT, kT, x, y, tileClip(c, r));
        } else if (t.nFeature == FEATURE_ROAD) {
            // Sheets beyond 5 would reach the city and army sheets.
            copy(ms::kBridgeBase + std::min(t.wCity & 15, 5), sx, sy, kT, kT, x, y, tileClip(c, r));
        } else if (t.nFeature == FEATURE_SITE) {
            // For a site bits 0-2 are the column and bit 3 tells that it is razed. The choice of
            // the faster counter sits in bit 5 when razed, in bit 4 otherwise.
            const bool razed = (t.wCity >> 3) & 1;
            const bool fast = razed ? (t.wCity >> 5) & 1 : (t.wCity >> 4) & 1;
            const int counter = fast ? v.nAnimFrame : v.nSlowFrame;
            // Adding the map column puts sites in adjacent columns one frame apart, and keeps each
            // one's phase when the view scrolls.
            const int fy = (razed ? ms::kSiteRazedY : 0) + ((v.nOriginX + counter + c) & 3) * kT;
            copy(ms::kSiteSheet, (t.wCity & 7) * kT, fy, kT, kT, x, y, tileClip(c, r));
        }
    }

    void ruin(const TileCacheRec& t, int c, int r, bool overlay) {
        if (!t.bRuinPiece) return;
        // An explored ruin whose type has a picture kind gets no front part; its ground part is
        // still painted by the earlier call.
        if (overlay && t.bRuinExplored && t.nRuinType < kRuinTypes && g.RuinType[t.nRuinType].nPictureKind)
            return;
        // Pieces count row by row through a three by three block, so piece 5 is column 2, row 1.
        const int pc = t.nRuinPiece % 3, pr = t.nRuinPiece / 3;
        const int row = overlay           ? ms::kRuinRowOverlay
                        : t.bRuinExplored ? ms::kRuinRowExplored
                                          : ms::kRuinRowUnexplored;
        const int sx = ms::kRuinTypePitch * t.nRuinType + ms::kRuinPartX[pc], sy = row + ms::kRuinPartY[pr];
        // Parts in the first column and row are pushed to the tile's right and lower edge, so that
        // they meet the middle part. The others start at the tile's corner.
        const int dx = c * kT + (pc == 0 ? kT - ms::kRuinPartW[0] : 0);
        const int dy = r * kT + (pr == 0 ? kT - ms::kRuinPartH[0] : 0);
        copy(ms::kRuinSheet, sx, sy, ms::kRuinPartW[pc], ms::kRuinPartH[pr], dx, dy, tileClip(c, r));
    }

    // A city is painted in two passes, Ground behind the standing armies and Overlay in front of
    // them. A part whose layer is None belongs to neither pass.
    enum class CityLayer { Ground, Overlay, None };

    // Which layer a part of a city piece belongs to (see the split of ground and front parts).
    static CityLayer layerOf(bool body, bool wall, bool upper, int pieceRow, bool razed) {
        // The order of the tests matters. In a standing city the left wall is Overlay in piece row
        // 0 and hides an army behind it, but Ground in row 3, where the army stands in front. A
        // razed city's walls are Ground in each row.
        if (body) return CityLayer::Ground;
        if (pieceRow == 3) return wall ? CityLayer::Ground : (razed ? CityLayer::None : CityLayer::Ground);
        if (pieceRow == 1 && upper) return CityLayer::Ground;
        if (wall) return razed ? CityLayer::Ground : CityLayer::Overlay;
        return razed ? CityLayer::None : CityLayer::Overlay;
    }

    void cityPart(const TileCacheRec& t, int c, int r, const ms::CityPart& part, ms::SheetPoint src,
                  bool body, bool wall, bool upper, CityLayer layer) {
        const bool razed = t.nCityLevel == 0;
        if (layerOf(body, wall, upper, t.nCityPiece / 4, razed) != layer) return;
        // Steps back from this tile to the corner of the whole city, which is four pieces wide:
        // piece 6 lies in column 2, row 1, so the corner is two tiles left and one up. The part is
        // then placed as if the whole city were drawn, and the clip keeps this tile's share.
        const int bx = c * kT - (t.nCityPiece % 4) * kT, by = r * kT - (t.nCityPiece / 4) * kT;
        copy(ms::kCityBase + t.nCitySet, src.x, src.y, part.w, part.h, bx + part.x, by + part.y,
             tileClip(c, r));
    }

    void city(const TileCacheRec& t, int c, int r, CityLayer layer) {
        if (!t.bCityPiece) return;
        const int level = std::min<int>(t.nCityLevel, 3);
        // Later parts cover earlier ones within a layer: body, walls, banner, flags, emblem.
        cityPart(t, c, r, ms::kCityBody, ms::cityBodySource(level), true, false, false, layer);
        cityPart(t, c, r, ms::kCityUpperWall, ms::cityUpperWallSource(level), false, true, true, layer);
        cityPart(t, c, r, ms::kCityLeftWall, ms::cityLeftWallSource(level), false, true, false, layer);
        cityPart(t, c, r, ms::kCityRightWall, ms::cityRightWallSource(level), false, true, false, layer);
        cityPart(t, c, r, ms::kCityLowerWall, ms::cityLowerWallSource(level), false, true, false, layer);
        // Level 0 is a razed city, which gets no banner, flags or emblem. Owners from 8 up have no
        // banner, but share emblem 8 below.
        if (level > 0 && t.nCityOwner < 8) {
            const ms::SheetPoint b = ms::cityBannerSource(t.nCityOwner);
            const int x0 = ms::kCityBannerX0[level];
            const ms::CityPart part{x0, ms::kCityBannerY, ms::kCityBannerX1[level] - x0, ms::kCityBannerH};
            cityPart(t, c, r, part, {b.x + x0 + ms::kCityBannerShift[level], b.y}, false, false, true, layer);
        }
        if (level > 0 && t.bCityArmies)
            for (int k = 0; k < 3; ++k)
                cityPart(t, c, r, ms::kCityFlags[k], ms::cityFlagSource(level, k, v.nSlowFrame & 3), false,
                         false, false, layer);
        if (level > 0)
            cityPart(t, c, r, ms::kCityEmblem,
                     ms::cityEmblemSource(std::min<int>(t.nCityOwner, 8), (v.nAnimFrame >> 1) & 3), false,
                     false, false, layer);
    }

    void overlay(const TileCacheRec& t, int c, int r) {
        if (!t.bOverlay) return;
        const int w = t.wOverlay;
        // Bits 0-2 of wOverlay select the sheet, bits 3-5 the column and bits 6-7 the row: 74 is
        // sheet 2, column 1, row 1.
        copy(ms::kOverlayBase + (w & 7), ((w >> 3) & 7) * kT, ((w >> 6) & 3) * kT, kT, kT, c * kT, r * kT,
             tileClip(c, r));
    }

    void armyPicture(int side, int picture, int x, int y, const MapClip& clip,
                     MapCopy mode = MapCopy::Keyed) {
        // Picture numbers run row by row through the side's sheet.
        copy(ms::kArmyBase + side, (picture % ms::kArmyColumns) * kT, (picture / ms::kArmyColumns) * kT, kT,
             kT, x, y, clip, mode);
    }

    void sparkle(int x, int y, const MapClip& clip) {
        copy(ms::kSparkleSheet, ms::kSparkleX + ms::kSparkleSize * (v.nAnimFrame & 7), ms::kSparkleY,
             ms::kSparkleSize, ms::kSparkleSize, x + ms::kSparkleDx, y + ms::kSparkleDy, clip);
    }

    void armies(const TileCacheRec& t, int c, int r, bool flying) {
        // Called once for standing armies and once for fliers, so a tile's army is painted in
        // exactly one of the two layers.
        if (!t.bArmies || (t.bFly != 0) != flying) return;
        armyPicture(t.nSide, t.nPicture, c * kT, r * kT, tileClip(c, r));
        if (t.bSpell) sparkle(c * kT, r * kT, tileClip(c, r));
    }

    void badge(int side, int count, int row, int x, int y, const MapClip& clip) {
        const int32_t id = ms::kBadgeBase + side;
        // Badges lie 18 pixels apart and the last needs no gap after it, hence the + 1: a sheet
        // 179 wide holds 10. The minimum of 1 keeps the bounds of the clamp below in order when
        // the sheet is missing.
        const int fits = std::max(1, (sheets[id].w + 1) / 18);
        const int n = std::clamp(count, 1, std::min(ms::kBadgeCounts, fits));
        copy(id, ms::badgeX(n), row, ms::kBadgeSize, ms::kBadgeSize, x, y, clip);
    }

    void flightMark(int side, int x, int y, const MapClip& clip) {
        // The two pictures alternate, two frames each.
        copy(ms::kBadgeBase + side, 0, ms::kFlightMarkY[(v.nAnimFrame & 3) < 2 ? 0 : 1], ms::kFlightMarkW,
             ms::kFlightMarkH, x + 4, y + 15, clip);
    }

    void questMark(int x, int y, const MapClip& clip) {
        copy(ms::kMarkSheet, ms::kQuestMarkX, ms::kMarkY, ms::kQuestMarkW, ms::kQuestMarkH, x, y, clip);
    }

    void marks(const TileCacheRec& t, int c, int r) {
        const MapClip clip = tileClip(c, r);
        const int x = c * kT, y = r * kT;
        if (t.nPathCode) {
            // Code 9 has a picture of its own at column 0, row 0. Other codes use column code - 1
            // and the row nPathIn; steps out of reach lie 8 columns further right, so code 3 out
            // of reach is column 10.
            const int col = t.nPathCode == 9 ? 0 : t.nPathCode - 1, row = t.nPathCode == 9 ? 0 : t.nPathIn;
            copy(ms::kPathSheet, (col + (t.bReach ? 0 : 8)) * ms::kPathSize, row * ms::kPathSize,
                 ms::kPathSize, ms::kPathSize, x + ms::kPathInset, y + ms::kPathInset, clip);
        }
        if (t.bArmies) {
            badge(t.nSide, t.nCount, t.bHero ? ms::kBadgeRowHero : ms::kBadgeRowPlain, x, y, clip);
            if (t.bFly) flightMark(t.nSide, x, y, clip);
            // The quest mark moves from 15 to 20 pixels down when a flight mark takes its place.
            if (t.bQuest) questMark(x + 4, y + (t.bFly ? 20 : 15), clip);
        }
    }

    // The clip of a selected stack: its tile, or the two-by-two block it slides across.
    MapClip stackClip(const StackViewRec& s) const {
        // A sliding stack has a larger end tile than its draw tile in the direction it moves,
        // which widens the clip to that side.
        const int w = s.nMaxX > s.nDrawX ? 2 : 1, h = s.nMaxY > s.nDrawY ? 2 : 1;
        return {s.nDrawX * kT, s.nDrawY * kT, (s.nDrawX + w) * kT, (s.nDrawY + h) * kT};
    }

    bool stackPainted(int side) {
        const StackViewRec& s = v.Stack[side];
        if (!s.bShown) return false;
        if (side != g.nViewSide && s.bInvisible) return false; // layer 0: hidden from others
        const int index = s.nDrawY * v.nCols + s.nDrawX;
        // The stack counts as painted when its draw tile lies in the view, is not wholly
        // unexplored and is being repainted. Whoever moves a stack or changes its look must
        // therefore mark that tile dirty. The index test comes first because it guards the cache
        // access.
        return index >= 0 && index < v.nCols * v.nRows &&
               v.pCache[static_cast<std::size_t>(index)].nDarkPiece != kEdgePieceDark &&
               tileIsDirty(v, index);
    }

    void stack(int side, bool air) {
        const StackViewRec& s = v.Stack[side];
        // Carried stacks are painted in the flying pass like stacks in the air, so structures do
        // not cover them.
        if (!stackPainted(side) || ((s.bAir || s.bCarried) != 0) != air) return;
        const MapClip clip = stackClip(s);
        const int x = s.nDrawX * kT + s.nOffX, y = s.nDrawY * kT + s.nOffY;
        const MapSurface& sheet = sheets[static_cast<int32_t>(s.nBitmap)];
        // A sheet smaller than the full set of facings and frames would be read past its edge, so
        // it falls back to the plain picture.
        const bool animated = !g.bNoMoveAnim && sheet.w >= ms::kStackSheetW && sheet.h >= ms::kStackSheetH;
        if (animated) {
            // The viewing side's stack standing still blinks; a moving one walks, a flying hero's
            // stack glides on the first frame.
            const bool still = s.nFrame == 0 && side == g.nViewSide;
            // Standing still, the two pictures change every four frames. Stacks of other sides do
            // not blink and keep the walking frame nFrame.
            const int sy = still ? ((v.nAnimFrame & 7) > 3 ? ms::kStackBlinkY : ms::kStackStillY)
                           : air && s.bHero != 0 ? ms::stackFrameY(0)
                                                 : ms::stackFrameY(s.nFrame);
            // The facing is clamped so that a value out of range still picks a column of the
            // sheet.
            mapCopy(sheet, ms::stackFacingX(std::clamp<int>(s.nFacing, 0, ms::kStackFacings - 1)), sy, kT, kT,
                    work, x, y, clip, MapCopy::Keyed);
        } else {
            // Without move animation (or without its sheet) the plain picture.
            armyPicture(side, s.nPicture, x, y, clip);
        }
        if (s.bSpell) sparkle(x, y, clip);
    }

    void stackBadge(int side) {
        const StackViewRec& s = v.Stack[side];
        if (!stackPainted(side)) return;
        const MapClip clip = stackClip(s);
        const int x = s.nDrawX * kT + s.nOffX, y = s.nDrawY * kT + s.nOffY;
        // The badge switches between its normal and its selected row every four frames, which sets
        // a stack apart from the steady badges that marks() paints.
        const bool lit = (v.nAnimFrame & 7) < 4;
        const int row = s.bHero ? (lit ? ms::kBadgeRowHero : ms::kBadgeRowHeroSelected)
                                : (lit ? ms::kBadgeRowPlain : ms::kBadgeRowSelected);
        badge(side, s.nCount, row, x, y, clip);
        if (s.bAir) flightMark(side, x, y, clip);
        if (s.bQuest) questMark(x + 4, y + (s.bAir ? 20 : 15), clip);
    }

    void edges(const TileCacheRec& t, int c, int r) {
        const int x = c * kT, y = r * kT;
        // A negative piece means no edge. Fog darkens what is already painted, while the
        // unexplored piece is copied over it, so both need the finished tile beneath them.
        if (t.nFogPiece >= 0)
            mapShadowUnderMask(sheets[ms::kEdgeSheet], ms::edgeX(t.nFogPiece), ms::fogEdgeY(t.nFogPiece), kT,
                               kT, work, x, y, tileClip(c, r));
        if (t.nDarkPiece >= 0)
            copy(ms::kEdgeSheet, ms::edgeX(t.nDarkPiece), ms::darkEdgeY(t.nDarkPiece), kT, kT, x, y,
                 tileClip(c, r));
    }
};

// The frame's repainted tiles in row order, found once for every layer.
struct PaintedTiles {
    std::vector<int> index;

    explicit PaintedTiles(const MapView& v) {
        const int n = v.nCols * v.nRows;
        // Just a first guess at the size; the list grows if more tiles are dirty.
        index.reserve(static_cast<std::size_t>(v.bFullRedraw ? n : kMaxDirtyTiles + 8));
        for (int i = 0; i < n; ++i)
            if (tileIsDirty(v, i)) index.push_back(i);
    }
};

template <class F>
void eachPaintedTile(MapView& v, const PaintedTiles& tiles, bool includeDark, F f) {
    for (const int i : tiles.index) {
        TileCacheRec& t = v.pCache[static_cast<std::size_t>(i)];
        // Wholly unexplored tiles are skipped unless the caller asks for them, so nothing of their
        // contents is drawn. The callback gets the cache record itself and can change it.
        if (t.bOffMap || (!includeDark && t.nDarkPiece == kEdgePieceDark)) continue;
        f(t, i % v.nCols, i / v.nCols);
    }
}

} // namespace

void paintTiles(MapView& v) {
    Painter p{v, {}, mapSurfaceOf(kMapWorkBitmap)};
    // Without the work bitmap nothing is painted, and the cache stays as it is.
    if (!p.work) return;
    const int16_t view = g.nViewSide;
    const PaintedTiles tiles(v);
    // Layer 0: invisible armies of other sides are not shown.
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int, int) {
        // Clears the flag in the cache itself, so the later passes for armies, badges and marks
        // skip the tile without testing for invisibility again. This pass must come first.
        if (t.bArmies && t.bAllInvisible && t.nSide != view) t.bArmies = 0;
    });
    // Layer 1: ground.
    for (const int i : tiles.index)
        if (v.pCache[static_cast<std::size_t>(i)].bOffMap)
            mapFill(p.work, p.tileClip(i % v.nCols, i / v.nCols), kBackground);
    // Each layer finishes its tiles before the next begins, so a stack or structure that reaches
    // into a neighbouring tile is not covered by that tile's ground.
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int c, int r) {
        p.terrain(t, c, r);
        p.feature(t, c, r);
        p.ruin(t, c, r, false);
        p.city(t, c, r, Painter::CityLayer::Ground);
    });
    // Layer 2: items and standing armies.
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int c, int r) {
        // Items lie eight to a row: item 13 is column 5, row 1.
        if (t.bItem)
            p.copy(mapsheet::kItemSheet, (t.nItem & 7) * ms::kItemSize, (t.nItem >> 3) * ms::kItemSize,
                   ms::kItemSize, ms::kItemSize, c * kT + ms::kItemInset, r * kT + ms::kItemInset,
                   p.tileClip(c, r));
        p.armies(t, c, r, false);
    });
    // Stacks follow the tiles because one in motion can cover parts of two or four of them.
    for (int side = 0; side < kPlayingSides; ++side) p.stack(side, false);
    // Layer 3: structures in front of the armies.
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int c, int r) {
        p.ruin(t, c, r, true);
        p.city(t, c, r, Painter::CityLayer::Overlay);
        p.overlay(t, c, r);
    });
    // Layer 4: fliers, path marks and badges.
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int c, int r) { p.armies(t, c, r, true); });
    eachPaintedTile(v, tiles, false, [&](TileCacheRec& t, int c, int r) { p.marks(t, c, r); });
    for (int side = 0; side < kPlayingSides; ++side) p.stack(side, true);
    // Badges come after the flying stacks, so no stack hides another's badge.
    for (int side = 0; side < kPlayingSides; ++side) p.stackBadge(side);
    // Layer 5: fog and unexplored edges.
    eachPaintedTile(v, tiles, true, [&](TileCacheRec& t, int c, int r) { p.edges(t, c, r); });
}

namespace {

// One picture of a sheet onto the screen (a point relative to the current dialog) or a bitmap.
void iconBlit(int32_t sheet, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t x,
              int32_t y, int16_t mode) {
    // Target 0 is the screen. Mode 0 draws a shadow, 1 a dimmed picture, and other values the
    // picture with its transparent pixels left out.
    if (target == 0) {
        if (mode == 0)
            xShadowBlitScr(sheet, sx, sy, w, h, x, y);
        else if (mode == 1)
            xDimBlitScr(sheet, sx, sy, w, h, x, y);
        else if (xcBmap* b = gBmapList.xFind(sheet))
            b->xTransScr(sx, sy, w, h, x, y);
        return;
    }
    const MapSurface dst = mapSurfaceOf(target);
    mapCopy(mapSurfaceOf(sheet), sx, sy, w, h, dst, x, y, {0, 0, dst.w, dst.h},
            mode == 0   ? MapCopy::Shadow
            : mode == 1 ? MapCopy::Dim
                        : MapCopy::Keyed);
}

} // namespace

int16_t armyPictureIndex(int slot, bool hero, int heroPicture, bool aboard) {
    // Being aboard is tested first, so a hero on a ship shows the common picture for armies aboard
    // and not his own.
    if (aboard) return kExtraSlot;
    return static_cast<int16_t>(hero ? kHeroSlot + heroPicture : slot);
}

void drawArmyIcon(int16_t x, int16_t y, int16_t armyOrPicture, uint16_t side, int16_t background,
                  int32_t target, int16_t mode, int16_t mark1, int16_t mark2, int16_t mark3, int16_t mark4,
                  int16_t mark5) {
    int picture = armyOrPicture;
    bool fromArmy = false;
    // Side 0xFFFF means that armyOrPicture is an army's index: its side, picture and marks are
    // read from the record. With another side it is a picture number, and the marks are those
    // passed in.
    if (side == 0xFFFF) {
        if (!isArmyIndex(armyOrPicture)) return;
        const ArmyRec& a = g.Army[armyOrPicture];
        side = static_cast<uint16_t>(armySide(a));
        const bool hero = isHeroArmy(a);
        // Each hero class has two adjacent pictures, so class 3 gives 6, or 7 for a female hero.
        const int heroPicture = hero ? 2 * static_cast<int>(heroClass(heroOfArmy(a))) +
                                           static_cast<int>(heroFemale(heroOfArmy(a)))
                                     : 0;
        picture = armyPictureIndex(static_cast<int>(armySlot(a)), hero, heroPicture, armyAboard(a) != 0);
        // Marks set by the caller stay set; the army's own state can add marks but not remove
        // them.
        mark1 = static_cast<int16_t>(mark1 || armyMedals(a));
        mark2 = static_cast<int16_t>(mark2 || armyBlessed(a));
        mark3 = static_cast<int16_t>(mark3 || armyDiseased(a));
        mark4 = static_cast<int16_t>(mark4 || armyPoisoned(a));
        mark5 = static_cast<int16_t>(mark5 || armyInvisible(a));
        fromArmy = true;
    }
    // Sides 0 to 8 have army sheets; a larger number would reach into other sheets.
    if (side > 8) return;
    if (background != -1)
        if (const xcPicture* pic = gPictureList.xFind(background)) pic->xDraw(x, y, -1);
    // A negative picture leaves the army out, while background and marks are still drawn.
    if (picture >= 0)
        iconBlit(ms::kArmyBase + side, (picture % ms::kArmyColumns) * kT, (picture / ms::kArmyColumns) * kT,
                 kT, kT, target, x, y, mode);
    const int16_t marks[ms::kMarks] = {mark1, mark2, mark3, mark4, mark5};
    if (!fromArmy && !(mark1 || mark2 || mark3 || mark4 || mark5)) return;
    // The marks that are set fill two columns from (3, 3) in 9-pixel steps.
    int slot = 0;
    for (int k = 0; k < ms::kMarks; ++k) {
        // Marks that are not set take no place. With the first, third and fourth set they land at
        // (3, 3), (12, 3) and (3, 12).
        if (!marks[k]) continue;
        // Mode -1 draws the marks plainly even when the army itself is a shadow or dimmed.
        iconBlit(ms::kMarkSheet, ms::markX(k), ms::kMarkY, ms::kMarkSize, ms::kMarkSize, target,
                 x + 3 + (slot % 2) * 9, y + 3 + (slot / 2) * 9, -1);
        ++slot;
    }
}
