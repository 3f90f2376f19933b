// Army lists (window 106): a side's army types with their values, a side button for each side in
// the game, and a right click that tells of a type.
#include "dialogs/army_list.h"

#include <algorithm>
#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/info_windows.h"
#include "dialogs/item_rows.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/list_control.h"
#include "engine/text_table.h"
#include "mapscreen/map_paint.h"
#include "rules/ability_texts.h"
#include "rules/battle_setup.h"
#include "rules/war_window_kit.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

// Side s has its picture at 4 + s and its button at 12 + s; the handlers get the side back by
// subtracting the base.
enum : int32_t { kClose = 2, kFirstPicture = 4, kFirstSideButton = 12, kList = 21, kSideName = 27 };
constexpr int32_t kArmyListWindow = 106;
constexpr int32_t kSidePicture = 17, kMoveKindPicture = 55;
constexpr int16_t kHeaderColour = 13, kRowColour = 144, kShownSideColour = 15;
constexpr uint16_t kNoAbilityGroup = 10, kHeaderGroup = 223, kSideNameGroup = 224;

int16_t gSide = 0;
// One entry for each list row of gSide: a type slot when it is 0 or more, a header code when
// negative. It has to be rebuilt whenever gSide changes, because the slots are looked up in that
// side's types.
std::vector<int16_t> gRows;

// A slot counts as filled when its type has a file name.
bool present(int side, int slot) {
    return g.ArmyType[side][slot].szFile[0] != '\0';
}

// Slots first..last that hold a type, in ascending strength; the sort is stable.
std::vector<int16_t> group(int side, int first, int last) {
    std::vector<int16_t> slots;
    for (int t = first; t <= last; ++t)
        if (present(side, t)) slots.push_back(static_cast<int16_t>(t));
    std::stable_sort(slots.begin(), slots.end(), [side](int16_t a, int16_t b) {
        return g.ArmyType[side][a].nStrength < g.ArmyType[side][b].nStrength;
    });
    return slots;
}

// Null for a header row as well as for a row outside the list, so callers need a single test.
const ArmyTypeRec* rowType(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(gRows.size()) || gRows[row] < 0) return nullptr;
    return &g.ArmyType[gSide][gRows[row]];
}

// With `first` the list's row count is set too; without it just the side's name is written.
void fill(bool first) {
    if (first) {
        auto* list = dynamic_cast<xcListBox*>(gDialogStack.xFindControl(kList));
        // The scroll position is read before the rows are replaced and put back after, so changing
        // sides keeps the list where it was.
        const int32_t top = list ? list->nTop : 0;
        setOwnerListRows(kList, static_cast<int32_t>(gRows.size()));
        if (list) list->xScrollTo(top);
    }
    xSetLabelTextF(kSideName, gTextTable.xGetString(kSideNameGroup, 0),
                   {FieldText(g.Side[gSide].szName).c_str()});
}

// A side that is not in the game and the side already shown both get a disabled button.
void refresh() {
    for (int s = 0; s < kPlayingSides; ++s)
        xSetControlState(kFirstSideButton + s,
                         !g.Side[s].bInGame || s == gSide ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void showSide(int16_t side) {
    if (side == gSide || side < 0 || side >= kPlayingSides) return;
    // The frame is drawn around the picture of gSide alone. The old picture must be repainted to
    // lose it and the new one to gain it, so both are marked while gSide still names the old side.
    xMarkControlDirty(kFirstPicture + gSide);
    xMarkControlDirty(kFirstPicture + side);
    gSide = side;
    gRows = buildArmyListRows(gSide);
    fill(true);
    refresh();
}

int16_t onEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_LISTRCLICK && ev.a == kList) {
        // A right click on a header finds no type and opens nothing.
        if (const ArmyTypeRec* t = rowType(ev.b))
            textPopupOpen(FieldText(t->szName).c_str(), FieldText(t->szDesc).c_str(), ev.c, ev.d);
        return 0;
    }
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) gDialogStack.xCloseDialog();
    if (ev.a >= kFirstSideButton && ev.a < kFirstSideButton + kPlayingSides)
        showSide(static_cast<int16_t>(ev.a - kFirstSideButton));
    return 0;
}

void drawHeader(int16_t code, int32_t x, int32_t y) {
    // Header codes run down from -1, so code -1 takes text 0 and code -3 takes text 2.
    const char* text = gTextTable.xGetString(kHeaderGroup, static_cast<uint16_t>(-code - 1));
    if (!text) text = "";
    const int32_t w = xGetTextWidth(text, 1);
    // Length of the line on either side of the text. A text 100 wide gives 100: the left line runs
    // from x + 20 to x + 120, the text starts at x + 128 and the right line runs from x + 236 to x
    // + 336. A text of 300 or more gives 0, so the lines shrink to nothing.
    const int32_t a = std::max(0, 150 - w / 2);
    xLine(x + 20, y + 24, x + a + 20, y + 24, kHeaderColour);
    xSetTextStyle(1, kHeaderColour, 0, 0, 0);
    xPutText(x + a + 28, y + 17, text);
    xLine(x + a + w + 36, y + 24, x + 2 * a + w + 36, y + 24, kHeaderColour);
}

void drawType(int16_t slot, int32_t x, int32_t y) {
    const ArmyTypeRec& t = g.ArmyType[gSide][slot];
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), slot, static_cast<uint16_t>(gSide), -1, 0,
                 -1);
    xSetTextStyle(1, kRowColour, 0, 0, 0);
    xPutText(x + 54, y + 17, FieldText(t.szName).c_str());
    // Each pair is a column's offset from the row's left edge and the value shown there.
    const int values[][2] = {{160, t.nStrength}, {190, t.nHits}, {220, t.nMoves}, {260, t.nView}};
    for (const auto& [dx, v] : values) xPutText(x + dx, y + 17, std::to_string(v).c_str());
    // Kinds 1-4 use pictures 55-58; for another kind the column stays empty.
    if (t.nMoveKind >= 1 && t.nMoveKind <= 4)
        xDrawPicture(kMoveKindPicture + t.nMoveKind - 1, x + 290, y + 20);
    char bonus[kTerrainBonusText];
    formatTerrainBonus(FieldText(t.szBonusTerrain).c_str(), t.nTerrainBonus, bonus, true, sizeof bonus);
    xSetTextStyle(1, kRowColour, 0, 0, 0);
    xPutText(x + 330, y + 8, bonus);
    char ability[kAbilityText] = "";
    const char* none = gTextTable.xGetString(kNoAbilityGroup, 0);
    if (t.Ability.nCode != 0) formatAbility(t.Ability, true, ability, sizeof ability);
    // A type without an ability shows the table's text for none, or an empty string when the table
    // returns null.
    xPutText(x + 330, y + 26, t.Ability.nCode != 0 ? ability : (none ? none : ""));
}

// Serves both the list's rows and the side pictures, told apart by the control id. Within the
// list, the sign of the entry decides between a header and a type.
void paint(int32_t id, int32_t x, int32_t y, int32_t row) {
    if (id == kList && row >= 0 && row < static_cast<int32_t>(gRows.size())) {
        if (gRows[row] < 0)
            drawHeader(gRows[row], x, y);
        else
            drawType(gRows[row], x, y);
    }
    const int32_t side = id - kFirstPicture;
    if (side < 0 || side >= kPlayingSides) return;
    xDrawPicture(kSidePicture + side, x + 1, y + 1);
    // Drawn after the picture, so that the frame lies on top of it.
    if (side == gSide) xRect(x, y, 33, 38, kShownSideColour);
}

} // namespace

std::vector<int16_t> buildArmyListRows(int side) {
    std::vector<int16_t> rows;
    if (side < 0 || side >= kSides) return rows;
    // A group whose slots are all empty adds no header either, even when the side's count for it
    // is above 0.
    const auto add = [&rows](int16_t header, const std::vector<int16_t>& slots) {
        if (slots.empty()) return;
        rows.push_back(header);
        rows.insert(rows.end(), slots.begin(), slots.end());
    };
    // With types in slot 3 of strength 5 and slot 6 of strength 4 and no special or ally types,
    // the rows are the standard header, 6, 3, the extra header and the extra slot.
    if (g.nStdTypes[side] > 0) add(kArmyListStandard, group(side, 0, 7));
    // Special types also need the side's bHireAllies flag; the ally group below does not ask for
    // it.
    if (g.nSpecialTypes[side] > 0 && g.Side[side].bHireAllies) add(kArmyListSpecial, group(side, 12, 14));
    if (g.nAllyTypes[side] > 0) add(kArmyListAllies, group(side, 8, 11));
    // Added without a test, so a valid side has at least these two rows.
    rows.push_back(kArmyListExtra);
    rows.push_back(static_cast<int16_t>(kExtraSlot));
    return rows;
}

void armyListOpen() {
    if (!warWindowCanOpen()) return;
    // The current side is forced into the playing range, because gSide indexes the sides and their
    // types directly.
    gSide = static_cast<int16_t>(std::clamp<int>(g.nCurSide, 0, kPlayingSides - 1));
    // Built before the window opens, since paint and the row lookup read gRows.
    gRows = buildArmyListRows(gSide);
    if (gDialogStack.xOpenDialog(kArmyListWindow, onEvent, refresh, warWindowHover, warWindowNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    fill(true);
    refresh();
}
