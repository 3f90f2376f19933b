// The mini-map over the map fixture: its pictures as blank bitmaps (no scenario files, so they are
// drawn from the map), the emblem and mark sheets with a colour per sprite.
#pragma once
#include "engine/application.h"
#include "engine/draw.h"
#include "engine/screen.h"
#include "map_fixture.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/minimap_sprites.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/strategic_map.h"
#include <array>
#include <functional>

namespace mapfix {

namespace mini = minisprite;

inline constexpr uint8_t kCityEmblemColour = 100;  // + side
// The bases stand ten apart and sides run from 0 to 8, so the three emblem ranges cannot overlap:
// 100 to 108, 110 to 118 and 120 to 128.
inline constexpr uint8_t kArmyEmblemColour = 110;  // + side
inline constexpr uint8_t kLargeEmblemColour = 120; // + side
inline constexpr uint8_t kRazedColour = 200, kChosenStack = 201, kOtherStack = 202, kPlaceColour = 203;
// The ruin number, 0 to 2, is added to the last one, so 206 and 207 are taken as well.
inline constexpr uint8_t kManaColour = 204, kRuinColour = 205;

inline bool inSprite(int x, int y, mini::Sprite s) {
    return in(x, y, s.x, s.y, s.w, s.h);
}

// addSheet, or the same bitmap made over at the new size when the map fixture already has it.
inline void putSheet(int32_t id, int w, int h, const std::function<uint8_t(int, int)>& f) {
    xcBmap* b = gBmapList.xFind(id);
    if (!b) {
        addSheet(id, w, h, f);
        return;
    }
    b->xUnload();
    b->xSet(id, "None", 0, true, w, h, 0);
    // A failed ASSERT returns from this function only, which is why it must return void; the
    // caller carries on.
    ASSERT_EQ(b->xLoad(0), 0);
    int32_t pitch = 0;
    // Rows are pitch bytes apart, which may be more than w, so the index uses pitch and not the
    // width.
    uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * pitch + x] = f(x, y);
    b->xUnlock();
}

// Gives every test freshly painted sheets in which a colour stands for a sprite, so a drawn
// picture can be checked by counting a colour or finding its bounds.
class MiniMapTest : public MapTest {
protected:
    void SetUp() override {
        // Must come first: putSheet makes over the sheets that the map fixture has already added.
        MapTest::SetUp();
        for (int32_t id : {kStratWorkBitmap, kStratBaseBitmap, kStratUnfoggedBitmap, kStratDialogBitmap})
            addSheet(id, 200, 250, [](int, int) { return uint8_t{1}; });
        putSheet(mini::kEmblemSheet, 160, 112, [](int x, int y) {
            for (int s = 0; s < 9; ++s) {
                // The sum is an int; the cast keeps all returns of the lambda the same type, which
                // its deduced return type requires.
                if (inSprite(x, y, mini::cityEmblem(s))) return uint8_t(kCityEmblemColour + s);
                if (inSprite(x, y, mini::armyEmblem(s))) return uint8_t(kArmyEmblemColour + s);
                if (inSprite(x, y, mini::largeEmblem(s))) return uint8_t(kLargeEmblemColour + s);
            }
            return uint8_t{xk_TRANSPARENT};
        });
        putSheet(mini::kMarkSheet, mini::kMarkSheetW, mini::kMarkSheetH, [](int x, int y) {
            if (inSprite(x, y, mini::kRazedCity)) return kRazedColour;
            if (inSprite(x, y, mini::stackMarker(true))) return kChosenStack;
            if (inSprite(x, y, mini::stackMarker(false))) return kOtherStack;
            if (inSprite(x, y, mini::kPlaceMarker)) return kPlaceColour;
            // Kinds and amounts share one colour, so a test can tell where a mana sprite landed
            // but not which one was drawn.
            for (int k = 1; k <= 3; ++k)
                for (int a = 1; a <= 4; ++a)
                    if (inSprite(x, y, mini::mana(a, k))) return kManaColour;
            // Only the sprites for false get a colour of their own here.
            for (int r = 0; r < 3; ++r)
                if (inSprite(x, y, mini::ruin(r, false))) return uint8_t(kRuinColour + r);
            return uint8_t{xk_TRANSPARENT};
        });
        // Tests point the history and the events at arrays on their own stack, so these must be
        // emptied before the next test draws.
        gCityOwnerHistory = {};
        gReportHistoryMode = 0;
        gMiniMapEvents = {};
        gMiniMapSpells = {};
    }

    // The bitmap must be in the list and the position inside it, as neither is checked.
    static uint8_t pixel(int32_t id, int x, int y) {
        xcBmap* b = gBmapList.xFind(id);
        return b->xPixels()[y * b->xPitch() + x];
    }
    // Looks only at the top left w by h pixels; an 8 by 8 emblem drawn whole counts as 64.
    static int count(int32_t id, int w, int h, uint8_t colour) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += pixel(id, x, y) == colour;
        return n;
    }
    // The picture's bounding box of one colour: {left, top, right, bottom}, inclusive; left -1 when none.
    static std::array<int, 4> box(int32_t id, int w, int h, uint8_t colour) {
        std::array<int, 4> b{-1, -1, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixel(id, x, y) == colour) {
                    // Rows are scanned from the top, so the first match fixes the top edge, while
                    // a later row can still move the left edge outwards. A lone pixel at (5, 7)
                    // gives {5, 7, 5, 7}.
                    if (b[0] < 0 || x < b[0]) b[0] = x;
                    if (b[1] < 0 || y < b[1]) b[1] = y;
                    if (x > b[2]) b[2] = x;
                    if (y > b[3]) b[3] = y;
                }
        return b;
    }
};

} // namespace mapfix
