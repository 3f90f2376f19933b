/*
 * Gives the rules' windows their common event answers, army cells and mini-map. Events go first to
 * the standard dialog handler, and only what it leaves is tested for right-button holds. The
 * drawing functions paint straight to the screen from the game records and keep no state between
 * calls. The mini-map scales between cells and pixels with integer arithmetic, so each public
 * function checks the map size before anything divides by it.
 */
#include "rules/war_window_kit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "mapscreen/quest_marks.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/side_type_files.h"
#include "world/sides_file.h"

namespace {

constexpr int kCell = 52;
constexpr int16_t kFrameLight = 186, kFrameDark = 178, kCellBack = 198, kMarked = 190, kDim = 15;
constexpr int16_t kLand = 36, kWater = 86, kEdge = 10, kNeutral = 18, kLine = 245;

int16_t sideColour(int side, int shade) {
    return side >= 0 && side < kPlayingSides ? static_cast<int16_t>(sideRangeColour(side, shade)) : kNeutral;
}

// A size of zero, as before a map is loaded, must be caught with ok(), because cellToPoint divides
// by both fields.
struct MapScale {
    int w = 0, h = 0;
    bool ok() const { return w > 0 && h > 0; }
};

MapScale mapSize() {
    return {gMapHeader.nWidth, gMapHeader.nHeight};
}

// Gives the middle of the cell's area, relative to the mini-map's corner. With 100 cells across
// 200 pixels, cell 10 covers pixels 20 and 21 and gives (10 * 200 + 100) / 100 = 21. The caller
// must have checked m.ok().
void cellToPoint(const MapScale& m, int32_t w, int32_t h, int cx, int cy, int32_t* px, int32_t* py) {
    *px = (cx * w + w / 2) / m.w;
    *py = (cy * h + h / 2) / m.h;
}

// The current side's quest over the dialog mini-map: the armies it names as dots in their side's
// colour, a line from the hero to the target, the target framed and the hero as a white square.
void drawQuestMarks(const MapScale& m, int32_t x, int32_t y, int32_t w, int32_t h) {
    const QuestMarks q = questMarks(g.nCurSide);
    if (!q.bActive) return;
    // Adds the mini-map's corner to get a screen point. An invalid map point returns false and
    // leaves the outputs as they were, so they may be used only after true.
    const auto point = [&](MapPoint at, int32_t* px, int32_t* py) {
        if (!at.valid()) return false;
        cellToPoint(m, w, h, at.x, at.y, px, py);
        *px += x;
        *py += y;
        return true;
    };
    int32_t px = 0, py = 0;
    // Army numbers start at 1, and the second bound keeps the loop inside the table whatever nArmy
    // says.
    for (int16_t a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
        const ArmyRec& r = g.Army[a];
        if (!questMarksArmy(q, g.nCurSide, r) || !point({r.nX, r.nY}, &px, &py)) continue;
        xFill(px - 2, py - 2, 5, 5, kEdge);
        xFill(px - 1, py - 1, 3, 3, sideColour(static_cast<int>(armySide(r)), 5));
    }
    // The order is the layering: the line goes down before the target's frame and the hero's
    // square, so its ends lie beneath them. Either point may be missing, and the line needs both.
    int32_t hx = 0, hy = 0;
    const bool hero = point(q.hero, &hx, &hy);
    if (point(q.target, &px, &py)) {
        if (hero) xLine(hx, hy, px, py, kLine);
        xRect(px - 6, py - 6, 13, 13, kMarked);
        xRect(px - 5, py - 5, 11, 11, kEdge);
    }
    if (hero) {
        xFill(hx - 3, hy - 3, 7, 7, kEdge);
        xFill(hx - 2, hy - 2, 5, 5, kLine);
    }
}

} // namespace

bool warWindowStandardEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return true;
    switch (ev.nType) {
    case xk_EV_HELDPRESS: // a hold area pressed with the right button (bit 0) asks for help too
        // A hold with another button is left to the window, which gets false and can act on it.
        if (!(ev.b & 1)) return false;
        // The press counts as handled even when the control found is not an active one and no help
        // opens.
        if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
            helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
        return true;
    case xk_EV_HELDDRAG:
    case xk_EV_HELDRELEASE:
        return (ev.b & 1) != 0; // the rest of a right-button hold
    default:
        return false;
    }
}

namespace {
// While set, warWindowCanOpen refuses every window, because a script gives the answers and nobody
// would close it.
bool gDriverAnswers = false;
}

void setDriverAnswersWindows(bool answers) {
    gDriverAnswers = answers;
}

bool warWindowCanOpen() {
    return gScreen && canOpenDialog() && !gDriverAnswers;
}

void warWindowHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}

void warWindowNotify(int32_t state) {
    dialogStandardNotify(state);
}

void drawArmyCell(int16_t side, int16_t slot, int32_t x, int32_t y, bool marked, bool dimmed) {
    xFill(x, y, kCell, kCell, kCellBack);
    xBevel(x, y, kCell, kCell, kFrameLight, kFrameDark);
    // The side equal to kPlayingSides is allowed too and has its own sheet after the others. The
    // slot is turned into a column and row of that sheet; any other side or slot leaves the framed
    // cell empty.
    if (slot >= 0 && slot < 24 && side >= 0 && side <= kPlayingSides)
        xTransScrId(kFirstUnitSheet + side, (slot % kUnitSheetColumns) * kUnitCell,
                    (slot / kUnitSheetColumns) * kUnitCell, kUnitCell, kUnitCell, x + 2, y + 2);
    // Dims with a pattern of dots over the picture: every second row, with the start shifted by
    // one pixel from one dotted row to the next. Row 2 starts at column 3, row 4 at column 2, row
    // 6 at column 3 again.
    if (dimmed)
        for (int j = 2; j < kCell - 2; j += 2)
            for (int i = 2 + (j / 2) % 2; i < kCell - 2; i += 2) xPlot(x + i, y + j, kDim);
    // Drawn last and two pixels thick, so the mark covers the bevel and stays clear of the dimming
    // dots.
    if (marked) {
        xRect(x, y, kCell, kCell, kMarked);
        xRect(x + 1, y + 1, kCell - 2, kCell - 2, kMarked);
    }
}

void drawLoadedTypePicture(int32_t x, int32_t y) {
    xFill(x, y, kCell, kCell, kCellBack);
    xBevel(x, y, kCell, kCell, kFrameLight, kFrameDark);
    xTransScrId(kUnitScratchBitmap, 1, 161, kUnitCell, kUnitCell, x + 2, y + 2);
}

void showTypeInformation(int16_t side, int16_t slot, int32_t x, int32_t y) {
    if (side < 0 || side > kPlayingSides || slot < 0 || slot >= kArmyTypeSlots) return;
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    // The record's text may fill its whole field with no closing zero, so the length is bounded by
    // the field size.
    const std::string name(t.szName, strnlen(t.szName, sizeof t.szName));
    const std::string desc(t.szDesc, strnlen(t.szDesc, sizeof t.szDesc));
    helpPopupOpen(name.c_str(), desc.c_str(), x, y);
}

bool loadTypePicture(int16_t side, int16_t slot) {
    if (side < 0 || side > kPlayingSides || slot < 0 || slot >= kArmyTypeSlots) return false;
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    // Nine characters are copied into ten zeroed ones, so the name is terminated even when the
    // field is full. An empty name returns false without trying a file.
    char name[10] = {};
    std::copy(t.szFile, t.szFile + 9, name);
    return name[0] && loadBitmapFile(kUnitScratchBitmap, name, FILE_KIND_ARMY);
}

void drawDialogMiniMap(int32_t x, int32_t y, int32_t w, int32_t h, int16_t mode, int16_t item) {
    xFill(x, y, w, h, kEdge);
    const MapScale m = mapSize();
    if (!m.ok()) return;
    // Works from pixels back to cells, so no pixel is left out when the map is smaller than the
    // picture. With 100 cells across 200 pixels, pixel 199 reads cell 99.
    for (int32_t py = 0; py < h; ++py)
        for (int32_t px = 0; px < w; ++px) {
            const MapCell* cell = mapCellAt(px * m.w / w, py * m.h / h);
            if (!cell) continue;
            // Only the low five bits of the word are the terrain number; the modulo keeps it
            // inside the table.
            const TerrainRec& t = gTerrainSet.Terrain[(cell->wTerrain & 31) % kMaxTerrains];
            xPlot(x + px, y + py, t.nClass == TERRAIN_WATER ? kWater : kLand);
        }
    xRect(x, y, w, h, kFrameDark);
    const int cities = std::min<int>(g.nCity, kMaxCities);
    // The lines are drawn before the cities, so the city squares cover their ends. A target
    // outside the city table, negative ones included, means no line.
    if (mode == kMiniMapVectoring)
        for (int c = 0; c < cities; ++c) {
            const CityRec& from = g.City[c];
            if (from.nOwner != g.nCurSide || from.nVectorTo < 0 || from.nVectorTo >= cities) continue;
            const CityRec& to = g.City[from.nVectorTo];
            int32_t ax, ay, bx, by;
            cellToPoint(m, w, h, from.nX, from.nY, &ax, &ay);
            cellToPoint(m, w, h, to.nX, to.nY, &bx, &by);
            xLine(x + ax, y + ay, x + bx, y + by, kLine);
            xFill(x + bx - 1, y + by - 1, 3, 3, kLine);
        }
    for (int c = 0; c < cities; ++c) {
        const CityRec& city = g.City[c];
        // Cities of level 0 are left off the map, and so cannot be marked either.
        if (city.nLevel == 0) continue;
        int32_t px, py;
        cellToPoint(m, w, h, city.nX, city.nY, &px, &py);
        xFill(x + px - 2, y + py - 2, 5, 5, sideColour(city.nOwner, 5));
        xRect(x + px - 3, y + py - 3, 7, 7, city.nOwner == g.nCurSide ? kFrameLight : kEdge);
        if ((mode == kMiniMapCities || mode == kMiniMapCity || mode == kMiniMapOrigin) && c == item)
            xRect(x + px - 6, y + py - 6, 13, 13, kMarked);
    }
    // Comes last so that the quest marks lie over the city squares.
    if (mode == kMiniMapQuest) drawQuestMarks(m, x, y, w, h);
}

// The reverse of miniMapPoint, by truncating division: with 100 cells across 200 pixels, pixel 21
// gives cell 10. On false the outputs are untouched.
bool miniMapCell(int32_t px, int32_t py, int32_t w, int32_t h, int16_t* cellX, int16_t* cellY) {
    const MapScale m = mapSize();
    if (!m.ok() || px < 0 || py < 0 || px >= w || py >= h) return false;
    *cellX = static_cast<int16_t>(px * m.w / w);
    *cellY = static_cast<int16_t>(py * m.h / h);
    return true;
}

bool miniMapPoint(int16_t cellX, int16_t cellY, int32_t w, int32_t h, int32_t* px, int32_t* py) {
    const MapScale m = mapSize();
    if (!m.ok() || cellX < 0 || cellY < 0 || cellX >= m.w || cellY >= m.h) return false;
    cellToPoint(m, w, h, cellX, cellY, px, py);
    return true;
}

// A negative count becomes 0 before the cast, since it would otherwise turn into a large unsigned
// range.
const char* localTextVariant(uint16_t group) {
    const int32_t variants = gTextTable.xGetVariantCount(group);
    return gTextTable.xGetString(group, xCosmeticRandom(static_cast<uint16_t>(variants > 0 ? variants : 0)));
}
