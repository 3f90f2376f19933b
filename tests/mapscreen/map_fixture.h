// A small game on a map of labelled cells and synthetic picture sheets whose cells each carry a
// distinct colour, for the map view, renderer and map click tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/palette.h"
#include "mapscreen/map_render.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/map_view.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace mapfix {

namespace ms = mapsheet;

// Colours of the synthetic sheets.
inline constexpr uint8_t kLand = 20;  // + terrain 0 variant
inline constexpr uint8_t kWater = 60; // terrain 1, every variant and frame
inline constexpr uint8_t kArmy = 100; // + picture index (side 0); side s adds 30 s... see armyColour
inline constexpr uint8_t kBody = 150; // city bodies
// The city level 0-3 is added to each, so the walls take 160-163, 170-173, 175-178 and 180-183 and
// a pixel tells both the wall and the level.
inline constexpr uint8_t kUpperWall = 160, kLeftWall = 170, kRightWall = 175, kLowerWall = 180;
// Owners 0-7 give 190-197, which ends just below kFlag.
inline constexpr uint8_t kBanner = 190; // + owner
inline constexpr uint8_t kFlag = 200, kEmblem = 210;
inline constexpr uint8_t kBadgeRow[4] = {220, 221, 222, 223}; // rows 1, 19, 37, 55 of count 1
inline constexpr uint8_t kBadgeCount = 228;                   // + count, for counts 2-8
// Pieces 0-15 take 30-45, values the land sheet also has for variants 10-25; the two stay apart on
// a map from buildMap because it uses only variants 0-7, colours 20-27.
inline constexpr uint8_t kEdgeDark = 30;                      // + unexplored piece
inline constexpr uint8_t kMark = 240;                         // + status mark
inline constexpr uint8_t kPathMark = 243;

// The army sheet holds 12 x 2 pictures, so a step of 24 keeps even and odd sides apart: side 1
// with picture 3 is 100 + 24 + 3 = 127. The highest value, 147, stays below kBody. Sides 0, 2 and
// 8 share their colours, so a pixel cannot tell these three apart.
inline uint8_t armyColour(int side, int picture) {
    return static_cast<uint8_t>(kArmy + (side % 2) * 24 + picture);
}

// Adds a bitmap to gBmapList and fills it by calling f once for each pixel with sheet coordinates.
// Returns null when the list refuses the record or the load fails.
inline xcBmap* addSheet(int32_t id, int w, int h, const std::function<uint8_t(int, int)>& f) {
    xcBmapRecord rec{};
    rec.nId = id;
    std::strcpy(rec.szName, "None");
    rec.nTransparent = 1;
    rec.nWidth = w;
    rec.nHeight = h;
    xcBmap* b = gBmapList.xAdd(rec);
    if (!b || b->xLoad(0) != 0) return nullptr;
    int32_t pitch = 0;
    // Rows are stepped by the pitch the lock reports, not by w, since a row in memory may be
    // longer than the picture.
    uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * pitch + x] = f(x, y);
    b->xUnlock();
    return b;
}

// The right and bottom edges are outside, so rectangles that touch never both match.
inline bool in(int x, int y, int rx, int ry, int rw, int rh) {
    return x >= rx && y >= ry && x < rx + rw && y < ry + rh;
}

// Colours a city sheet pixel by the first rectangle that holds it; the gaps between the pictures
// stay transparent, so a source rectangle that is off by a pixel shows up.
inline uint8_t citySheetAt(int x, int y) {
    for (int l = 0; l < 4; ++l) {
        const ms::SheetPoint b = ms::cityBodySource(l);
        if (in(x, y, b.x, b.y, 96, 96)) return kBody;
        if (in(x, y, 157 * l + 1, 98, 156, 56)) return static_cast<uint8_t>(kUpperWall + l);
        if (in(x, y, 157 * l + 1, 155, 156, 56)) return static_cast<uint8_t>(kLowerWall + l);
        if (in(x, y, 37 * l + 98, 1, 36, 96)) return static_cast<uint8_t>(kLeftWall + l);
        if (in(x, y, 43 * l + 246, 1, 42, 96)) return static_cast<uint8_t>(kRightWall + l);
        // Flags exist for levels 1-3, three each. Level 1 starts at x = 63 + 355 = 418, just past
        // the last right wall; level 0 would start at 355, inside the right walls.
        for (int k = 0; k < 3 && l > 0; ++k)
            if (in(x, y, 63 * l + 355 + 21 * k, 1, 20, 84)) return kFlag;
    }
    // Four banners to a row: owner 5 lies at x = 157, y = 57 + 212 = 269.
    for (int s = 0; s < 8; ++s)
        if (in(x, y, (s % 4) * 157, (s / 4) * 57 + 212, 157, 56)) return static_cast<uint8_t>(kBanner + s);
    for (int s = 0; s < 9; ++s)
        if (in(x, y, 41 * s + 1, 326, 40, 124)) return kEmblem;
    return uint8_t{xk_TRANSPARENT};
}

// Terrain 0 land, terrain 1 water; sides 0-2 and the neutral side with sheets.
class MapTest : public ::testing::Test {
protected:
    // The game state, map, selections and sheets are globals that outlive a test, so they are all
    // cleared before the values the tests rely on are set.
    void SetUp() override {
        gBmapList.xRemoveAll();
        gPalette.xReset();
        std::memset(static_cast<void*>(&g), 0, sizeof g);
        std::memset(gSelection, 0, sizeof gSelection);
        std::memset(gMapCell, 0, sizeof gMapCell);
        std::memset(&gTerrainSet, 0, sizeof gTerrainSet);
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = 0;
        gTerrainSet.nTerrain = 2;
        gTerrainSet.Terrain[1].nClass = TERRAIN_WATER;
        // addArmy hands out g.nArmy++, so the first army is record 1 and record 0 stays blank.
        g.nArmy = 1;
        g.nViewSide = 0;
        // Stacks are drawn with their plain picture; tests of sliding or facing set this back to
        // 0.
        g.bNoMoveAnim = 1;
        for (int s = 0; s < 9; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            for (uint16_t k = 0; k < 17; ++k) g.Side[s].nArmyOrder[k] = k;
        }
        g.Side[0].nController = kControllerPerson;
        gFrameDiv3 = 0;
        gWaterFrame = 0;
        gWaterAnimation = true;

        // The work bitmap is 18 x 17 tiles of 48 pixels, one more each way than the 17 x 16 tiles
        // of the default view.
        addSheet(kMapWorkBitmap, 864, 816, [](int, int) { return uint8_t{1}; });
        // Eight variants to a row and four rows: the tile in column 3 of row 1 gets 20 + 3 + 8 =
        // 31.
        addSheet(ms::kTerrainBase + 0, 384, 192,
                 [](int x, int y) { return uint8_t(kLand + x / 48 + 8 * (y / 48)); });
        addSheet(ms::kTerrainBase + 1, 384, 768, [](int, int) { return kWater; });
        addSheet(ms::kCityBase, 640, 452, citySheetAt);
        for (int side : {0, 1, 2, 8})
            addSheet(ms::kArmyBase + side, 576, 96,
                     [side](int x, int y) { return armyColour(side, x / 48 + 12 * (y / 48)); });
        for (int side : {0, 1, 2, 8})
            addSheet(ms::kBadgeBase + side, 145, 84, [](int x, int y) {
                if (y < 1 || y >= 72) return uint8_t{225};
                // The first 18 columns hold the four badges of count 1, a new one every 18 rows
                // from y = 1. To their right the colour follows the count: x 19-36 gives 2, hence
                // 230, and x 127-144 gives 8, hence 236.
                return x < 18 ? kBadgeRow[(y - 1) / 18] : uint8_t(kBadgeCount + (x + 17) / 18);
            });
        addSheet(ms::kEdgeSheet, ms::kEdgeSheetW, ms::kEdgeSheetH, [](int x, int y) {
            // Pieces lie 49 pixels apart, eight to a row, so piece 13 starts at (245, 49).
            const int piece = x / 49 + 8 * (y / 49);
            return piece < 16 ? uint8_t(kEdgeDark + piece) : uint8_t{5};
        });
        addSheet(ms::kMarkSheet, 144, 29, [](int x, int y) {
            return y >= 20 && y < 28 && x < 40 ? uint8_t(kMark + x / 8) : uint8_t{xk_TRANSPARENT};
        });
        addSheet(ms::kPathSheet, ms::kPathSheetW, ms::kPathSheetH, [](int, int) { return kPathMark; });
    }
    void TearDown() override { gBmapList.xRemoveAll(); }

    // A map of land whose variant is (x + y) mod 8, every cell explored.
    static void buildMap(int w, int h) {
        std::memset(gMapCell, 0, sizeof gMapCell);
        // Finds the smallest power of two that holds a row. A width of 10 gives shift 4 and a
        // stride of 16, leaving six padding cells a row; a width of 40 gives 6 and 64.
        int shift = 0;
        while ((1 << shift) < w) ++shift;
        // The values go in by position and must follow the order of the header's fields.
        gMapHeader = {static_cast<int16_t>(w),
                      static_cast<int16_t>(h),
                      static_cast<int16_t>(1 << shift),
                      static_cast<int16_t>(shift),
                      static_cast<int16_t>((1 << shift) * h),
                      100,
                      125,
                      {0, 0}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                MapCell& c = *mapCellAt(x, y);
                cellVariant.set(c, static_cast<unsigned>((x + y) % 8));
                // A cleared cell would name side 0 as its owner.
                cellOwner.set(c, kNoOwner);
                cellExplored.set(c, 1);
                cellViewExplored.set(c, 1);
                cellArea.set(c, kNoArea);
            }
    }

    // Appends an army and marks its cell, returning the record's index. The map must be built
    // first. Repeated calls for one cell pile up a stack, and the cell's owner becomes the side of
    // the last army added.
    static int16_t addArmy(int side, int slot, int x, int y) {
        const int16_t a = g.nArmy++;
        ArmyRec& r = g.Army[a];
        r.nX = static_cast<int16_t>(x);
        r.nY = static_cast<int16_t>(y);
        // Zero would be a real destination, the map's top-left cell.
        r.nDestX = r.nDestY = -1;
        armySide.set(r, static_cast<unsigned>(side));
        armySlot.set(r, static_cast<unsigned>(slot));
        armyInUse.set(r, 1);
        MapCell& c = *mapCellAt(x, y);
        cellArmy.set(c, 1);
        cellOwner.set(c, static_cast<unsigned>(side));
        return a;
    }

    // A city of the set 0 with its top-left cell at (x, y).
    static void addCity(int x, int y, int owner, int level) {
        const int16_t i = g.nCity++;
        g.City[i].nX = static_cast<int16_t>(x);
        g.City[i].nY = static_cast<int16_t>(y);
        g.City[i].nOwner = static_cast<uint8_t>(owner);
        g.City[i].nLevel = static_cast<uint8_t>(level);
        // Bit 0 of q steps right and bit 1 steps down, so q = 2 is the bottom-left cell. All four
        // cells must lie on the map.
        for (int q = 0; q < 4; ++q) {
            MapCell& c = *mapCellAt(x + (q & 1), y + (q >> 1));
            cellFeature.set(c, FEATURE_CITY);
            cellOwner.set(c, static_cast<unsigned>(owner));
            cityCellCorner.set(c, static_cast<unsigned>(q));
            cityCellOwner.set(c, static_cast<unsigned>(owner));
            // Level 0 stands for a razed city: the record keeps the 0, while its cells get level 1
            // and the razed flag.
            cityCellLevel.set(c, static_cast<unsigned>(level == 0 ? 1 : level));
            cityCellRazed.set(c, level == 0 ? 1u : 0u);
        }
    }

    static void select(int side, int16_t army) {
        SelectionRec& s = gSelection[side];
        s.nLeader = static_cast<uint16_t>(army);
        s.nArmy[0] = static_cast<uint16_t>(army);
        s.nCount = 1;
        s.nMoveMode = kMoveModeGround;
        // The step starts where the army already stands, so nothing slides until a test moves the
        // starting point.
        s.nAnimFromX = g.Army[army].nX;
        s.nAnimFromY = g.Army[army].nY;
    }

    // A view of w x h pixels at the screen's corner, margins as the main view's.
    static MapView& view(int16_t w = 816, int16_t h = 768) {
        // One view serves every call and test in the process, so what an earlier use left in it is
        // reset here, and a reference from an earlier call names the same object.
        static MapView v;
        v.bSetUp = 0;
        v.nAnimFrame = v.nSlowFrame = 0;
        v.bInvalidate = 0;
        EXPECT_TRUE(v.setup(0, 0, w, h, nullptr));
        v.setMargins(1, 2, 1, 1);
        v.setOrigin(0, 0, 0, 0);
        return v;
    }

    static uint8_t work(int x, int y) {
        xcBmap* b = gBmapList.xFind(kMapWorkBitmap);
        return b->xPixels()[y * b->xPitch() + x];
    }
    // The work bitmap's pixel at (u, v) of the tile showing cell (x, y).
    static uint8_t at(const MapView& v, int x, int y, int u, int vv) {
        // With the origin at (0, 0), pixel (10, 10) of cell (3, 4) is read at (154, 202).
        return work((x - v.nOriginX) * 48 + u, (y - v.nOriginY) * 48 + vv);
    }
};

} // namespace mapfix
