/*
 * Works out what the current side's selected stack can do and offers it in a popup menu.
 * getStackCommandStates fills a flag array from the selection, the army bar and the options. The
 * menu's refresh stores that array in gMenuFlags, and the table of rows ties label, button and
 * flag together, so button states, label colours and the enabled test agree. A chosen button ends
 * in runStackMenuCommand, which hands over to the move, group, disband, vector or raze code;
 * razing first goes through a confirmation.
 */
#include "mapscreen/stack_commands.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/fight_order.h"
#include "dialogs/stack_dialog.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/pointer_popup.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_timer.h"
#include "rules/message_senders.h"
#include "rules/vector_group.h"
#include "world/army_bar.h"
#include "world/army_records.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

// These flags need nothing beyond a valid leader; getStackCommandStates sets them together once
// that is known.
constexpr int kLeaderFlags[] = {STACK_SELECTED, STACK_DONE,    STACK_DESELECT,
                                STACK_DIALOG,   STACK_DISBAND, STACK_CENTRE};
constexpr uint32_t kRazeAnyTime = 2; // the raze option: 1 sites only, 2 cities too

// The menu's rows: label, button, the flag that enables it and its text.
struct MenuRow {
    int32_t nLabel, nButton;
    int nFlag;
    const char* szText;
};
// Label and button are stored separately because the fixed distance of ten between them does not
// hold for the Undo row, 21 and 22.
constexpr MenuRow kRows[] = {
    {1, 11, STACK_MOVE_ALL, "Move All"},       {2, 12, STACK_CENTRE, "Centre on Group"},
    {3, 13, STACK_FIGHT_ORDER, "Fight Order"}, {4, 14, STACK_DISBAND, "Disband"},
    {5, 15, STACK_CANCEL_PATH, "Cancel Path"}, {6, 16, STACK_GROUP_ALL, "Group All"},
    {7, 17, STACK_DIALOG, "Stack Dialog"},     {8, 18, STACK_RAZE, "Raze"},
    {9, 19, STACK_UNGROUP_ALL, "Ungroup All"}, {10, 20, STACK_VECTOR, "Vector Group"},
    {21, 22, STACK_UNDO, "Undo Movement"},
};

// A snapshot taken when the menu refreshes. stackMenuButtonEnabled and colourLabels read it, so a
// change in the game shows in the menu only after another refresh.
StackCommandFlags gMenuFlags{};
PointerPopup gStackMenu;

const MenuRow* rowOf(int32_t button) {
    for (const MenuRow& r : kRows)
        if (r.nButton == button) return &r;
    return nullptr;
}

void colourLabels() {
    for (const MenuRow& r : kRows)
        xSetLabelColours(r.nLabel,
                         popupMenuLabelColour(gStackMenu.nHovered == r.nButton, gMenuFlags.f[r.nFlag]), 0, 0);
    gDialogStack.xDrawDirty();
}

void stackMenuOnRefresh() {
    getStackCommandStates(gMenuFlags);
    for (const MenuRow& r : kRows)
        xSetControlState(r.nButton, gMenuFlags.f[r.nFlag] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    colourLabels();
}

void stackMenuOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}

void stackMenuOnNotify(int32_t code) {
    dialogStandardNotify(code);
}

bool isLiveSide(int16_t side) {
    return side >= 0 && side < kPlayingSides;
}

// The leader's cell: the city there (standing or razed) and the site there, -1 when none.
void leaderPlace(int16_t side, int16_t* city, int16_t* site) {
    *city = *site = -1;
    // The remainder keeps the index inside g.Army whatever the selection holds. Callers check
    // beforehand that the leader is not 0.
    const ArmyRec& leader = g.Army[gSelection[side].nLeader % kMaxArmies];
    const MapCell* cell = mapCellAt(leader.nX, leader.nY);
    if (!cell) return;
    if (cellFeature(*cell) == FEATURE_CITY) *city = cityAt(leader.nX, leader.nY);
    if (cellFeature(*cell) == FEATURE_SITE) *site = siteAt(leader.nX, leader.nY);
}

void centreOnLeader() {
    const int16_t side = g.nCurSide;
    if (!isLiveSide(side) || !gSelection[side].nLeader) return;
    const ArmyRec& leader = g.Army[gSelection[side].nLeader % kMaxArmies];
    gMapView.centreOn(leader.nX, leader.nY, 0, 0);
    gStrategicMap.draw(1, -1, -1);
}

void razeAtLeader() {
    const int16_t side = g.nCurSide;
    if (!isLiveSide(side) || !gSelection[side].nLeader) return;
    int16_t city = -1, site = -1;
    // A cell carries one feature, so at most one of the two results is set; on open ground both
    // stay -1 and no confirmation opens.
    leaderPlace(side, &city, &site);
    if (city >= 0)
        razeConfirmOpen(0, city);
    else if (site >= 0)
        razeConfirmOpen(1, site);
}

} // namespace

void getStackCommandStates(StackCommandFlags& flags) {
    flags = {};
    // Undo is decided before the early returns, so it can be available while the sequencer waits
    // or no playing side is current.
    flags.f[STACK_UNDO] = canUndoMove() ? 1 : 0;
    const int16_t side = g.nCurSide;
    if (gTurnSequencer.isWaiting() || !isLiveSide(side)) return;
    flags.f[STACK_MOVE_ALL] = flags.f[STACK_FIGHT_ORDER] = 1;
    flags.f[STACK_NEXT] = findNextStack(side, true) != 0 ? 1 : 0;
    const uint16_t leader = gSelection[side].nLeader;
    if (leader == 0 || leader >= kMaxArmies) return;
    for (const int i : kLeaderFlags) flags.f[i] = 1;
    const ArmyRec& a = g.Army[leader];
    // A negative destination means no path, which is also what the Cancel Path command posts.
    if (a.nDestX >= 0 && a.nDestY >= 0) flags.f[STACK_MOVE] = flags.f[STACK_CANCEL_PATH] = 1;
    // Groups 2, 2, 3 clear both booleans, so joining and splitting are both offered; 2, 2, 2
    // leaves only splitting. With one army the loop does not run, both stay true and neither
    // command is offered.
    bool oneGroup = true, allApart = true;
    for (int i = 1; i < gArmyBar.nCount && i < kStackMembers; ++i) {
        if (gArmyBar.nGroupNo[i] != gArmyBar.nGroupNo[0]) oneGroup = false;
        if (gArmyBar.nGroupNo[i] == gArmyBar.nGroupNo[i - 1]) allApart = false;
    }
    flags.f[STACK_GROUP_ALL] = oneGroup ? 0 : 1;
    flags.f[STACK_UNGROUP_ALL] = allApart ? 0 : 1;
    int16_t city = -1, site = -1;
    leaderPlace(side, &city, &site);
    const uint32_t razing = optRazing(g.Options);
    const bool siteRazed = site >= 0 && g.Site[site].bRazed;
    // With the option at 1 an unrazed site can be razed but a city cannot; at 2 a city qualifies
    // too, provided its level is above 0.
    if ((city >= 0 && g.City[city].nLevel > 0 && razing >= kRazeAnyTime) ||
        (site >= 0 && !siteRazed && razing >= 1))
        flags.f[STACK_RAZE] = 1;
    flags.f[STACK_VECTOR] = city >= 0 ? 1 : 0;
    flags.f[STACK_ON_CITY_OR_RAZED_SITE] = city >= 0 || siteRazed ? 1 : 0;
}

bool stackMenuButtonEnabled(int32_t button) {
    const MenuRow* r = rowOf(button);
    return r && gMenuFlags.f[r->nFlag];
}

void stackMenuOpen(int16_t x, int16_t y) {
    if (!canOpenDialog()) return;
    // A fresh state drops the hovered button of the previous opening. The callbacks are filled in
    // before the window opens because its events go through this object.
    gStackMenu = PointerPopup{};
    gStackMenu.pfnEnabled = stackMenuButtonEnabled;
    gStackMenu.pfnRun = runStackMenuCommand;
    gStackMenu.pfnMoved = colourLabels;
    int32_t px = -1, py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(kStackMenuWindow, x, y, &px, &py);
    if (gDialogStack.xOpenDialog(kStackMenuWindow, stackMenuOnEvent, stackMenuOnRefresh, stackMenuOnHover,
                                 stackMenuOnNotify, nullptr, px, py, -1, false) != 0)
        return;
    for (const MenuRow& r : kRows) xSetLabelText(r.nLabel, r.szText);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

int16_t stackMenuOnEvent(const xcEvent& ev) {
    pointerPopupEvent(gStackMenu, ev);
    if (ev.nType == xk_EV_HOVER) colourLabels();
    return 0;
}

void runStackMenuCommand(int32_t button) {
    // The popup goes away first because several commands open windows of their own. Button 19 is
    // the exception: its case closes the popup after the groups have been posted.
    if (button != 19) closePointerPopup();
    const int16_t side = g.nCurSide;
    switch (button) {
    case 11:
        moveAllStacks();
        break;
    case 12:
        centreOnLeader();
        break;
    case 13:
        fightOrderOpen();
        break;
    case 14:
        askDisbandStack();
        break;
    case 15:
        postSetDestination(side, -1, -1);
        break;
    case 16:
        // The arguments 1, 0 only ever join, so a stack that is already one group is left alone;
        // button 19 passes 0, 1 to split.
        groupStackArmies(1, 0);
        break;
    case 17:
        stackDialogOpen();
        break;
    case 18:
        razeAtLeader();
        break;
    case 19:
        groupStackArmies(0, 1);
        closePointerPopup();
        break;
    case 20:
        vectorGroupOpen(-1, -1);
        break;
    case 22:
        undoMove();
        break;
    default:
        break;
    }
}
