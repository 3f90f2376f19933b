/*
 * Opens an icon popup for the selected stack, greys out the commands that cannot be given now and
 * carries out the one picked. armyMenuOpen stores the click point and the popup state in
 * gArmyMenu, which the event, hover and paint callbacks then share. iconPopupEvent turns input
 * into an answer, and menuEvent then either runs a command by its control id or closes the window.
 * Each refresh works out the enabled flags again through armyMenuFlags, by position in
 * kArmyMenuCommand, so a table entry and its flag must move together.
 */
#include "dialogs/army_menu.h"

#include "dialogs/build_city.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/get_quest.h"
#include "dialogs/hero_menu.h"
#include "dialogs/hero_windows.h"
#include "dialogs/icon_popups.h"
#include "dialogs/reports.h"
#include "dialogs/ruin_search_window.h"
#include "dialogs/spell_cast_window.h"
#include "dialogs/stack_dialog.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/stack_commands.h"
#include "rules/vector_group.h"
#include "rules/war_armies.h"
#include "world/army_bar.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

enum : int32_t { kFirstRow = 1, kStatus = 18, kGroupMove = 21 };
// Positions in StackCommandFlags::f, not control ids: raze is flag 8 but control 10.
constexpr int kStackDialogFlag = 7, kRazeFlag = 8, kVectorFlag = 10, kBuildFlag = 12;
// Picture of side 0; the side number is added, so a selected slot of side 2 uses 45.
constexpr int16_t kSlotPicture = 34, kSelectedSlotPicture = 43;

struct MenuState {
    IconPopup popup;
    int16_t nX = -1, nY = -1; // the screen point the menu opened at
};
MenuState gArmyMenu;

// Searches the table because the ids have a gap: 16 gives 7, 19 gives 8, and 17 or 18 gives -1.
int commandIndex(int32_t id) {
    for (int k = 0; k < kArmyMenuCommands; ++k)
        if (kArmyMenuCommand[k].nId == id) return k;
    return -1;
}

bool isCommand(int32_t id) {
    return commandIndex(id) >= 0;
}

// Gives 0 when the current side is not a playing one; run passes that on unchanged to the quest
// and spell windows.
int16_t heroArmy() {
    const int16_t side = g.nCurSide;
    return side >= 0 && side < kPlayingSides ? static_cast<int16_t>(gSelection[side].nHeroArmy) : 0;
}

// A city on the leader's cell opens the build window, a razed site the rebuild window.
void buildOnLeaderCell() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides || !isArmyIndex(gSelection[side].nLeader)) return;
    const ArmyRec& leader = g.Army[gSelection[side].nLeader];
    if (cityAt(leader.nX, leader.nY) >= 0)
        buildCityOpen(leader.nX, leader.nY);
    else if (siteAt(leader.nX, leader.nY) >= 0)
        rebuildSiteOpen(siteAt(leader.nX, leader.nY));
}

// The popup appears where the menu was opened, but the cell it describes is that of the first army
// in the bar. An empty bar yields army 0, which goes through the same index check as a stored
// number.
void mapInfoAtFirstArmy() {
    const uint16_t first = gArmyBar.nCount > 0 ? gArmyBar.nArmy[0] : 0;
    if (!isArmyIndex(first)) return;
    stackPopupOpen(gArmyMenu.nX, gArmyMenu.nY, g.Army[first].nX, g.Army[first].nY);
}

void run(int32_t id) {
    // xCloseDialog takes no window id, so the menu has to go before a command opens a window of
    // its own. gArmyMenu outlives the window, which is why mapInfoAtFirstArmy can still read the
    // click point.
    gDialogStack.xCloseDialog();
    switch (id) {
    case 9:
        stackDialogOpen();
        break;
    case 10:
        razeOnLeaderCell();
        break;
    case 11:
        vectorGroupOpen(-1, -1);
        break;
    case 12:
        searchRuinAtStack();
        break;
    case 13:
        getQuestOpen(heroArmy());
        break;
    case 14:
        spellCastOpen(heroArmy());
        break;
    case 15:
        heroInventoryOpen();
        break;
    case 16:
        mapInfoAtFirstArmy();
        break;
    case 19:
        buildOnLeaderCell();
        break;
    case 20:
        spellsReportOpen();
        break;
    default:
        break;
    }
}

void menuRefresh() {
    bool flags[kArmyMenuCommands];
    armyMenuFlags(flags);
    for (int k = 0; k < kArmyMenuCommands; ++k)
        xSetControlState(kArmyMenuCommand[k].nId, flags[k] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

int16_t menuEvent(const xcEvent& ev) {
    int32_t command = 0;
    switch (iconPopupEvent(gArmyMenu.popup, ev, command)) {
    case IconPopupAction::Run:
        run(command);
        break;
    case IconPopupAction::Close:
        gDialogStack.xCloseDialog();
        break;
    case IconPopupAction::None:
        break;
    }
    return 0;
}

void menuHover(int32_t x, int32_t y, int32_t) {
    iconPopupHover(gArmyMenu.popup, x, y);
}

void menuPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kSides) return;
    // Command icons are tried first; an id outside the table is then taken as an army slot, with
    // control 1 as row 0.
    if (const int k = commandIndex(id); k >= 0) {
        drawButtonIcon(kArmyMenuCommand[k].nIcon, x, y, iconPopupRow(gArmyMenu.popup, id), id);
        return;
    }
    const int32_t row = id - kFirstRow;
    if (row < 0 || row >= kStackMembers) return;
    // Rows past the end of the bar get army 0 and are painted as an empty slot in the side's
    // picture.
    const uint16_t army = row < gArmyBar.nCount ? gArmyBar.nArmy[row] : 0;
    if (!isArmyIndex(army)) {
        xDrawPicture(kSlotPicture + side, x, y);
        return;
    }
    const auto background =
        static_cast<int16_t>((gArmyBar.bSelected[row] ? kSelectedSlotPicture : kSlotPicture) + side);
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(army), 0xFFFF,
                 background, 0, -1);
}

// Only sets the label and marks the slots dirty; the caller must follow with xDrawDirty to see
// them.
void armyMenuFill(bool) {
    const int16_t side = g.nCurSide;
    const int16_t moves = side >= 0 && side < kPlayingSides ? gSelection[side].nMovesLeft : 0;
    xSetLabelTextF(kGroupMove, "Group Move: %d", {moves});
    for (int32_t row = 0; row < kStackMembers; ++row) xMarkControlDirty(kFirstRow + row);
}

} // namespace

// Each entry belongs to the command at the same position in kArmyMenuCommand: out[8], for
// instance, decides control 19.
void armyMenuFlags(bool out[kArmyMenuCommands]) {
    StackCommandFlags stack{};
    getStackCommandStates(stack);
    bool hero[kHeroMenuFlags];
    getHeroMenuFlags(hero);
    out[0] = stack.f[kStackDialogFlag] != 0;
    out[1] = stack.f[kRazeFlag] != 0;
    out[2] = stack.f[kVectorFlag] != 0;
    out[3] = hero[HERO_SEARCH];
    out[4] = hero[HERO_GET_QUEST];
    out[5] = hero[HERO_CAST_SPELL];
    out[6] = hero[HERO_GET_ITEMS];
    // Map info needs no flag, as mapInfoAtFirstArmy checks the army itself.
    out[7] = true;
    // Build and View Spells stay disabled until their windows are built.
    out[8] = stack.f[kBuildFlag] != 0 && xDialogTemplateExists(kBuildCityWindow);
    out[9] = hero[HERO_VIEW_SPELLS] && xDialogTemplateExists(kSpellsReportWindow);
}

void armyMenuOpen(int16_t x, int16_t y) {
    if (!canOpenDialog()) return;
    // Starts from a fresh state so nothing is left from the last opening, and does so before
    // xOpenDialog because the callbacks passed there read it.
    gArmyMenu = MenuState{};
    gArmyMenu.nX = x;
    gArmyMenu.nY = y;
    gArmyMenu.popup.nStatusLabel = kStatus;
    gArmyMenu.popup.pfnIsCommand = isCommand;
    int32_t px = -1, py = -1;
    iconPopupPlace(kArmyMenuWindow, x, y, px, py);
    if (gDialogStack.xOpenDialog(kArmyMenuWindow, menuEvent, menuRefresh, menuHover, iconPopupNotify,
                                 menuPaint, px, py, -1, false) != 0)
        return;
    gDialogStack.xRefresh();
    armyMenuFill(true);
    gDialogStack.xDrawDirty();
}
