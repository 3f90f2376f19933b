/*
 * Runs the main map screen: it opens the dialog, turns its events into commands and keeps the
 * controls in step with the turn. mainScreenOpen sets the layout, prepares the view and hands over
 * the callbacks; mainScreenOnEvent then routes presses, keys and timer ticks, and
 * mainScreenOnRefresh works out which controls can be used. Work put off by other code, such as
 * the pending turn loop, is picked up in idleTick. tickMapView is a separate timer callback that
 * redraws the map. A map press and its release are tied together by gDragScroll and
 * gMoveOnRelease, so both flags must be cleared when the gesture ends.
 */
#include "mapscreen/main_screen.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "dialogs/army_info.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/event_log.h"
#include "dialogs/event_log_options.h"
#include "dialogs/info_popups.h"
#include "dialogs/status_popups.h"
#include "dialogs/text_viewers.h"
#include "dialogs/video_milestones.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/layout_override.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "engine/timer.h"
#include "mapscreen/command_panel.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/game_menu.h"
#include "mapscreen/key_bindings.h"
#include "mapscreen/key_commands.h"
#include "mapscreen/map_clicks.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/stack_commands.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_loop.h"
#include "mapscreen/turn_timer.h"
#include "platform/clock.h"
#include "rules/army_advancement.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/quest_progress.h"
#include "rules/turn_sides.h"
#include "setup/deployment.h"
#include "world/army_bar.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/rule_services.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

uint8_t gMainScreenOpen = 0;
uint8_t gMapTickEnabled = 1;
uint8_t gEdgeScrollPref = 1;
// The current scroll speed on each axis: the sign is the direction, 0 means the pointer is away
// from that edge, and the size stays within kEdgeMax.
int16_t gEdgeScrollX = 0, gEdgeScrollY = 0;
int16_t gF12Count = 0;
// While set, idleTick waits for the clock to reach gFollowTime and then follows the selected
// stack's leader once.
uint8_t gFollowPending = 0;
uint32_t gFollowTime = 0;

namespace {

// Control ids of the main screen template. Ids 5-12 are consecutive, so a slot index is the id
// less kFirstSlot; mainScreenControlStates uses the ids as array indices.
enum : int32_t {
    kMapPicture = 1,
    kMiniMapPicture = 2,
    kMiniMapHold = 3,
    kMapHold = 4,
    kFirstSlot = 5,
    kLastSlot = 12,
    kCommandPanel = 13,
    kNextStack = 14,
    kStackDone = 15,
    kMove = 16,
    kSkipStack = 17,
    kDeselect = 18,
    kGroup = 19,
    kEndTurn = 20,
    kGoldFigure = 21,
    kManaFigure = 22,
    kBonusLine = 23,
};
constexpr uint16_t kKeyF12 = 0x94, kCtrlS = 19;
constexpr int32_t kGoldPopupWindow = 97, kManaPopupWindow = 98;
constexpr int32_t kViewTimerSlot = 1;
constexpr uint16_t kTipTitleText = 250;
constexpr int16_t kEdgeStep = 3, kEdgeMax = 48;

// Both layout tables: {id, visible, x, y, w, h}; 5-12 are the stack slots.
constexpr xcLayoutEntry kLayout800[23] = {
    {13, 1, 635, 314, 108, 68}, {21, 1, 626, 383, 55, 12}, {22, 1, 700, 383, 55, 12},
    {23, 1, 636, 501, 107, 14}, {14, 1, 634, 274, 26, 19}, {17, 1, 661, 274, 26, 19},
    {15, 1, 688, 274, 26, 19},  {18, 1, 634, 294, 26, 19}, {16, 1, 661, 294, 26, 19},
    {19, 1, 688, 294, 26, 19},  {20, 1, 715, 274, 26, 39}, {5, 1, 585, 398, 48, 48},
    {6, 1, 637, 398, 48, 48},   {7, 1, 689, 398, 48, 48},  {8, 1, 741, 398, 48, 48},
    {9, 1, 585, 451, 48, 48},   {10, 1, 637, 451, 48, 48}, {11, 1, 689, 451, 48, 48},
    {12, 1, 741, 451, 48, 48},  {1, 1, 0, 0, 576, 576},    {4, 1, 0, 0, 576, 576},
    {2, 1, 584, 20, 200, 250},  {3, 1, 584, 20, 200, 250},
};
// The 23 entries must match the count given to xSetLayoutTable. Entry 13 places the command panel
// at 867, 315, the same point setMainScreenLayout stores in gCommandPanelX and gCommandPanelY, so
// both have to move together.
constexpr xcLayoutEntry kLayout1024[23] = {
    {13, 1, 867, 315, 108, 68}, {21, 1, 858, 384, 55, 12}, {22, 1, 933, 384, 55, 12},
    {23, 1, 866, 502, 107, 14}, {14, 1, 866, 274, 26, 19}, {17, 1, 893, 274, 26, 19},
    {15, 1, 921, 274, 26, 19},  {18, 1, 866, 294, 26, 19}, {16, 1, 893, 294, 26, 19},
    {19, 1, 920, 294, 26, 19},  {20, 1, 947, 274, 26, 39}, {5, 1, 817, 399, 48, 48},
    {6, 1, 869, 399, 48, 48},   {7, 1, 921, 399, 48, 48},  {8, 1, 973, 399, 48, 48},
    {9, 1, 817, 452, 48, 48},   {10, 1, 869, 452, 48, 48}, {11, 1, 921, 452, 48, 48},
    {12, 1, 973, 452, 48, 48},  {1, 1, 0, 0, 816, 768},    {4, 1, 0, 0, 816, 768},
    {2, 1, 816, 20, 200, 250},  {3, 1, 816, 20, 200, 250},
};

// -1 while the sequencer holds no game.
int16_t currentSide() {
    return gTurnSequencer.bValid ? static_cast<int16_t>(gTurnSequencer.currentSide()) : int16_t(-1);
}

// Having no game counts as a computer turn. A false result therefore also means the side is a
// valid index for gSelection.
bool computerTurn() {
    const int16_t side = currentSide();
    return side < 0 || side >= kPlayingSides || !isPersonSide(side);
}

// The blank rule: hot-seat view before any person has played, with a hidden map or fog.
bool blankRule() {
    return g.nViewMode == 1 && !gTurnSequencer.bHumanTurnSeen && (g.Options.byView & 0x30) != 0;
}

// The panel is 3 columns of 36 by 2 rows of 35. With its corner at 635, 314, the point 680, 352
// gives column 1, row 1 and button 4. Points outside are clamped to the nearest button, so callers
// check first that the pointer is on the panel.
int16_t panelButton(int32_t x, int32_t y) {
    int32_t col = (x - gCommandPanelX) / 36, row = (y - gCommandPanelY) / 35;
    col = col < 0 ? 0 : col > 2 ? 2 : col;
    row = row < 0 ? 0 : row > 1 ? 1 : row;
    return static_cast<int16_t>(row * 3 + col);
}

bool overEnabled(int32_t id, int32_t x, int32_t y) {
    // The cast gives null for a missing id and for a control that is not an active one, and both
    // count as not enabled. The coordinates are local to the dialog.
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c && c->bShown && c->nState != xk_STATE_DISABLED && c->xContains(x, y);
}

// Handles a press or a drag on the map or mini-map; press is false for a drag. The hit tests want
// screen coordinates, so the dialog's own are converted first.
void pressHeld(const xcEvent& ev, bool press) {
    int16_t out[4] = {};
    const int16_t button = (ev.b & 1) ? 1 : 0;
    int32_t x = ev.c, y = ev.d;
    gDialogStack.xToScreen(&x, &y);
    // A drag or a press on the map clears the messages, while a plain press on the mini-map leaves
    // them.
    if (!press || ev.a == kMapHold) dismissMapMessages();
    if (ev.a == kMiniMapHold) {
        const MapAction a = hitTestStrategicMap(static_cast<int16_t>(x), static_cast<int16_t>(y), button, out,
                                                false, static_cast<int16_t>(ev.b));
        if (a != MAP_NOTHING) doMapAction(a, static_cast<int16_t>(x), static_cast<int16_t>(y), out);
    } else if (ev.a == kMapHold) {
        const MapAction a = classifyMapClick(static_cast<int16_t>(x), static_cast<int16_t>(y), button, out,
                                             false, static_cast<int16_t>(ev.b), press);
        if (a != MAP_NOTHING) doMapAction(a, static_cast<int16_t>(x), static_cast<int16_t>(y), out);
    }
}

void onActivated(const xcEvent& ev) {
    const int16_t side = currentSide();
    if (ev.a >= kFirstSlot && ev.a <= kLastSlot) {
        const int16_t slot = static_cast<int16_t>(ev.a - kFirstSlot);
        int32_t x = ev.c, y = ev.d;
        const xcControl* c = gDialogStack.xFindControl(ev.a);
        // A slot is 48 pixels high, so the lower strip is offsets 37 to 47. A press at 10, 40
        // selects the slot, while 24, 40 in the middle gap or 10, 10 above the strip toggles it.
        // If the control is not found the press toggles.
        const bool lower = c && y - c->y1 > 36;
        const bool middle = c && x - c->x1 >= 20 && x - c->x1 <= 28;
        if (lower && !middle)
            selectStackSlot(slot);
        else
            toggleStackSlot(slot);
        return;
    }
    switch (ev.a) {
    case kNextStack:
        postNextStackRequest(side);
        break;
    case kStackDone:
        postStackDoneRequest(side);
        break;
    case kMove:
        executeMove(side);
        break;
    case kSkipStack:
        postSkipStackRequest(side);
        break;
    case kDeselect:
        postDeselectStack(side);
        break;
    case kGroup:
        groupStackArmies(0, 0);
        break;
    case kEndTurn:
        endTurn(0);
        break;
    default:
        break;
    }
}

void openPanelMenu(const xcEvent& ev) {
    int32_t x = ev.c, y = ev.d;
    // The button is worked out before xToScreen overwrites x and y, because panelButton expects
    // local coordinates while the menu is placed in screen ones.
    const int16_t button = panelButton(x, y);
    gDialogStack.xToScreen(&x, &y);
    openCommandMenu(button, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// The status bar's three popups, each at the press.
void openStatusPopup(const xcEvent& ev) {
    int32_t x = ev.c, y = ev.d;
    gDialogStack.xToScreen(&x, &y);
    if (ev.a == kBonusLine) stackBonusOpen(x, y);
    if (ev.a == kGoldFigure) goldPopupOpen(x, y);
    if (ev.a == kManaFigure) manaPopupOpen(x, y);
}

void onRightPress(const xcEvent& ev) {
    if (computerTurn()) return;
    if (ev.a >= kFirstSlot && ev.a <= kLastSlot) {
        const auto slot = static_cast<int16_t>(ev.a - kFirstSlot);
        // An empty slot does nothing, and the return below keeps it from showing the help text
        // that other controls give.
        if (slot < gArmyBar.nCount)
            armyInfoOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), slot);
        return;
    }
    if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
        helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
}

// Runs the deferred jobs in order of weight. A job that replaces this screen or opens a window
// ends the tick, so the later ones wait for the next timer event.
void idleTick(const xcEvent& ev) {
    if (gTurnLoopPending) {
        // Cleared before the loop runs, so a request made during it is kept for a later tick.
        // Closing the dialogs takes this screen down too, hence the return without drawing.
        gTurnLoopPending = 0;
        xFlushEvents();
        gDialogStack.xCloseAll();
        runTurnLoop();
        return;
    }
    if (gFollowPending && platform::msReached(platform::msClock(), gFollowTime)) {
        gFollowPending = 0;
        const int16_t side = g.nCurSide;
        // A leader of 0 means no stack is selected, and the follow is then dropped, not retried.
        if (side >= 0 && side < 8 && gSelection[side].nLeader) {
            const ArmyRec& a = g.Army[gSelection[side].nLeader];
            followMove(side, a.nX, a.nY, false);
        }
    }
    showDeferredArmyLoss();
    // For timer events c and d are passed on as the pointer position; the mini-map is redrawn only
    // when the map really moved.
    if (stepEdgeScroll(ev.c, ev.d)) gStrategicMap.draw(1, -1, -1);
    // The tutorial's end-of-turn tip, once, after its first two lessons.
    if (g.bTutorial && (g.byTipShown[1] & 0x01) && (g.byTipShown[0] & 0x20) && !(g.byTipShown[1] & 0x04)) {
        // Marked before the window opens, so the next tick cannot open the tip a second time.
        g.byTipShown[1] |= 0x04;
        tipWindowOpen(gTextTable.xGetString(kTipTitleText, 0), "T_ENDTRN.TXT", FILE_KIND_SCENARIO, nullptr);
        return;
    }
    // A quest of the person playing here that was done or failed gets its result now.
    if (!computerTurn() && (reportQuestResult() || checkArmyAdvancedNotice())) return;
    // Reached when no turn loop, tip or notice used up the tick.
    updateTurnClock(1);
    gEventLogPanel.redrawIfDirty();
}

void mainScreenOnHover(int32_t x, int32_t y, int32_t modifiers) {
    if (!gAnimCursor) return;
    // During a computer turn one cursor covers the whole screen; once the game has ended the
    // normal cursors return.
    if (computerTurn() && !g.bGameEnded) {
        gAnimCursor->xSetType(2);
        return;
    }
    if (overEnabled(kMiniMapHold, x, y)) {
        gAnimCursor->xSetType(8);
    } else if (overEnabled(kMapHold, x, y)) {
        int16_t out[4] = {};
        int32_t sx = x, sy = y;
        gDialogStack.xToScreen(&sx, &sy);
        // Uses the same classifier as a real press, with the hover argument true, so the cursor
        // shows the action a press would take.
        const MapAction a = classifyMapClick(static_cast<int16_t>(sx), static_cast<int16_t>(sy), 0, out, true,
                                             static_cast<int16_t>(modifiers), true);
        gAnimCursor->xSetType(mapActionCursor(a));
    } else {
        int32_t sx = x, sy = y;
        gDialogStack.xToScreen(&sx, &sy);
        const bool overLine = gEventLogPanel.lineAt(static_cast<int16_t>(sx), static_cast<int16_t>(sy)) >= 0;
        // Type 3 marks something that can be pressed, a control or a line of the event log;
        // elsewhere the cursor is type 1.
        gAnimCursor->xSetType(xGetControlAt(x, y, 1) || overLine ? 3 : 1);
    }
}

// A press no control took: a right press on the event log opens its options, a double click on
// one of its lines centres the map on the line's event.
void pressUntaken(const xcEvent& ev) {
    // An event with a zero ev.a ends a drag scroll and does nothing else.
    if (ev.a == 0) {
        gDragScroll = 0;
        return;
    }
    // While a drag scroll or a move waiting for its release is under way, presses do not reach the
    // event log.
    if (gDragScroll || gMoveOnRelease) return;
    const auto x = static_cast<int16_t>(ev.c), y = static_cast<int16_t>(ev.d);
    if (ev.nType == xk_EV_RBUTTON && gEventLogPanel.contains(x, y))
        eventLogOptionsOpen(x, y);
    else
        gEventLogPanel.pressAt(x, y, platform::msClock());
}

void mainScreenOnNotify(int32_t state) {
    if (state == xk_NOTIFY_LOADING) gMainScreenOpen = 1;
    if (state == xk_NOTIFY_CLOSED) gMainScreenOpen = 0;
    // After another window has gone, the panels are drawn again one by one and the dialog stack
    // then puts the result on the screen.
    if (state == xk_NOTIFY_UNCOVERED) {
        gEventLogPanel.redrawIfDirty();
        gStatusBar.draw();
        gStrategicMap.setMode(22, -1);
        gStrategicMap.draw(1, -1, -1);
        highlightCommandButton(-1);
        redrawStatusPanel(0);
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
    // A full repaint makes earlier drawing stale, so the map and status bar are invalidated, not
    // just drawn.
    if (state == xk_NOTIFY_REPAINTED) {
        gStrategicMap.setMode(22, -1);
        gMapView.invalidateAll();
        gStatusBar.invalidate();
        gStatusBar.draw();
        gEventLogPanel.draw();
        highlightCommandButton(-2);
    }
}

void mainScreenOnPaint(int32_t part, int32_t, int32_t, int32_t) {
    if (part == kMapPicture) {
        // The blank flag has to be set before the drawing below, or one frame would show the map
        // to the wrong viewer.
        if (blankRule()) gMapView.bBlank = 1;
        gMapView.render();
    } else if (part == kMiniMapPicture) {
        if (blankRule()) gStrategicMap.bBlank = 1;
        gStrategicMap.draw(1, -1, -1);
    }
}

} // namespace

// Scrolls the map one step while the pointer is at a screen edge, and returns whether it did.
// Speed builds up over calls: the axis test gives 1 on arrival, the ramp makes it 4, then 7, 10
// and so on to 46 and finally 48.
bool stepEdgeScroll(int32_t x, int32_t y) {
    // Speeds are zeroed here, so scrolling starts slowly again after a drag instead of jumping on
    // at the old speed.
    if (!gEdgeScrollPref || gDragScroll || gMoveOnRelease) {
        gEdgeScrollX = gEdgeScrollY = 0;
        return false;
    }
    // Keeps a speed already running in the right direction and otherwise restarts it at 1 or -1.
    // The near edge is pixels 0 and 1; the far edge is the last 8, from 792 on a width of 800.
    const auto axis = [](int16_t& speed, int32_t p, int32_t size) {
        if (p <= 1)
            speed = speed < 0 ? speed : int16_t(-1);
        else if (p >= size - 8)
            speed = speed > 0 ? speed : int16_t(1);
        else
            speed = 0;
    };
    axis(gEdgeScrollX, x, gScreenWidth);
    axis(gEdgeScrollY, y, gScreenHeight);
    if (!gEdgeScrollX && !gEdgeScrollY) return false;
    const auto ramp = [](int16_t& speed) {
        if (speed < 0)
            speed = static_cast<int16_t>(speed - kEdgeStep < -kEdgeMax ? -kEdgeMax : speed - kEdgeStep);
        if (speed > 0)
            speed = static_cast<int16_t>(speed + kEdgeStep > kEdgeMax ? kEdgeMax : speed + kEdgeStep);
    };
    ramp(gEdgeScrollX);
    ramp(gEdgeScrollY);
    gMapView.applyScroll(0, 0, gEdgeScrollX, gEdgeScrollY);
    return true;
}

// Returns true on the third F12 in a row and starts counting again. Another key or one of the
// listed event types breaks the run; other events, which may arrive between the presses, leave the
// count alone.
bool countF12(const xcEvent& ev) {
    if (ev.nType == xk_EV_KEY) {
        if (ev.a != kKeyF12) {
            gF12Count = 0;
            return false;
        }
        if (++gF12Count < 3) return false;
        gF12Count = 0;
        return true;
    }
    switch (ev.nType) {
    case 3:
    case 4:
    case 11:
    case 12:
    case 13:
    case 19:
    case 20:
        gF12Count = 0;
        break;
    default:
        break;
    }
    return false;
}

namespace {

// Starts with each control normal and then takes away what the turn does not allow. The two
// computer-turn branches return early, so the code after them can rely on a valid person side.
void controlStatesByTurn(uint16_t states[24]) {
    for (int i = 0; i < 24; ++i) states[i] = xk_STATE_NORMAL;
    const int16_t side = currentSide();
    const bool computer = computerTurn();
    const auto set = [&](std::initializer_list<int> ids, uint16_t state) {
        for (int id : ids) states[id] = state;
    };
    // One test for the whole row, so the slots are hidden or shown together; when shown, those
    // past the army count are disabled.
    const bool slotsShown = !computer && !gTurnSequencer.isWaiting() && gStatusBar.nShowMode == 1;
    for (int n = 0; n < kStackMembers; ++n)
        states[kFirstSlot + n] = !slotsShown           ? kControlHidden
                                 : n < gArmyBar.nCount ? uint16_t(xk_STATE_NORMAL)
                                                       : uint16_t(xk_STATE_DISABLED);
    // On a network machine other than the host, a computer turn also shuts the mini-map, gold and
    // mana controls, which the branch below leaves usable.
    if (computer && gNet.nLocalPlayer > 0 && side >= 0) {
        set({22, 21, 3, 14, 15, 16, 17, 18, 19, 20, 23, 4, 13}, xk_STATE_DISABLED);
        return;
    }
    if (computer) {
        set({14, 15, 16, 17, 18, 19, 20, 23}, xk_STATE_DISABLED);
        set({4, 13}, g.bGameEnded ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        return;
    }
    const uint16_t leader = gSelection[side].nLeader;
    // Both coordinates must be 0 or more, as -1 means no destination; the leader is tested first
    // because 0 is no army.
    const bool hasDest = leader && g.Army[leader].nDestX >= 0 && g.Army[leader].nDestY >= 0;
    states[kStackDone] = states[kSkipStack] = states[kDeselect] =
        leader ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    states[kMove] = hasDest ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    // Grouping needs a selected stack with at least two armies in the bar.
    states[kGroup] = leader && gArmyBar.nCount >= 2 ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    // Comes last so that it overrides the states set from the leader above. The map and the
    // command panel stay usable while the side waits.
    if (gTurnSequencer.isWaiting()) set({14, 15, 16, 17, 18, 19, 20, 23}, xk_STATE_DISABLED);
}

} // namespace

void mainScreenControlStates(uint16_t states[24]) {
    controlStatesByTurn(states);
    // A popup whose window the data lack takes no press.
    if (!xDialogTemplateExists(kGoldPopupWindow)) states[kGoldFigure] = xk_STATE_DISABLED;
    if (!xDialogTemplateExists(kManaPopupWindow)) states[kManaFigure] = xk_STATE_DISABLED;
}

void mainScreenOnRefresh() {
    uint16_t states[24];
    mainScreenControlStates(states);
    bool hidden = false;
    // Ids 1 and 2 are the map and mini-map pictures, which have no state to set, so the loop
    // starts at 3.
    for (int32_t id = 3; id <= kBonusLine; ++id) {
        if (states[id] == kControlHidden) {
            hidden = true;
            continue;
        }
        // Slots may have been hidden by an earlier refresh, so they are shown again before their
        // state is set.
        if (id >= kFirstSlot && id <= kLastSlot) xShowControl(id);
        xSetControlState(id, states[id]);
    }
    // Done once after the loop, because a single hidden slot means the whole row is hidden.
    if (hidden) hideStackSlots();
    gDialogStack.xDrawDirty();
}

int16_t mainScreenOnEvent(const xcEvent& ev) {
    // Counted ahead of the switch, so the third F12 still goes on to the key commands like any
    // other key.
    if (countF12(ev)) playEventVideo(14);
    switch (ev.nType) {
    case xk_EV_MOUSEMOVE: {
        int32_t x = ev.c, y = ev.d;
        gDialogStack.xToLocal(&x, &y);
        // Away from the panel this is -1, because panelButton would otherwise clamp a distant
        // point to a button and highlight it.
        const int16_t button = overEnabled(kCommandPanel, x, y) ? panelButton(x, y) : int16_t(-1);
        highlightCommandButton(commandMenuAvailable(button) ? button : int16_t(-1));
        break;
    }
    case xk_EV_ACTIVATED:
        onActivated(ev);
        break;
    case xk_EV_HELDDRAG:
        pressHeld(ev, false);
        break;
    case xk_EV_KEY:
        // Bound commands go first, so a binding on Ctrl+S takes the place of the screenshot.
        if (doKeyCommand(static_cast<uint16_t>(ev.a))) break;
        if (ev.a == kCtrlS) xSaveScreenshot();
        break;
    case xk_EV_TIMER:
        idleTick(ev);
        break;
    case xk_EV_HELDPRESS:
        if (ev.a == kMiniMapHold || ev.a == kMapHold) pressHeld(ev, true);
        if (ev.a == kCommandPanel) openPanelMenu(ev);
        if (ev.a >= kGoldFigure && ev.a <= kBonusLine) openStatusPopup(ev);
        break;
    case xk_EV_HELDRELEASE:
        if (ev.a != kMapHold) break;
        // A drag scroll ends here without a move. Otherwise a move waiting for the release is
        // carried out, unless Ctrl is held; its flag is cleared either way.
        if (gDragScroll) {
            gDragScroll = 0;
        } else if (gMoveOnRelease) {
            gMoveOnRelease = 0;
            if (!(ev.b & kModControl)) executeMove(g.nCurSide);
        }
        break;
    case xk_EV_RPRESS:
        onRightPress(ev);
        break;
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON:
        pressUntaken(ev);
        break;
    default:
        break;
    }
    return 0;
}

void setMainScreenLayout() {
    // Tested from the largest down: 1280 takes the 1024 layout, 1000 the 800 one. Below 800 no
    // table or override is set and the event log's rectangle is left alone.
    if (gScreenWidth >= 1024) {
        gScreenLayout = 2;
        xSetTemplateOverride(147, 1024, 768);
        xSetLayoutTable(23, kLayout1024);
        gCommandPanelX = 867;
        gCommandPanelY = 315;
        gEventLogPanel.setRect(824, 524, 192, 236);
    } else if (gScreenWidth >= 800) {
        gScreenLayout = 1;
        xSetTemplateOverride(146, 800, 600);
        xSetLayoutTable(23, kLayout800);
        gCommandPanelX = 635;
        gCommandPanelY = 314;
        gEventLogPanel.setRect(587, 523, 201, 68);
    } else {
        gScreenLayout = 0;
        gCommandPanelX = 531;
        gCommandPanelY = 173;
    }
    // The key file is read again each time the layout is set, so changed bindings take effect when
    // the screen is next opened.
    loadKeyBindings();
}

void tickMapView() {
    // The timer keeps firing while other dialogs are open, so drawing is skipped unless the main
    // screen is current and the map view has been set up.
    if (!gMapTickEnabled || gDialogStack.xGetCurrentId() != kMainScreenListId || !gMapView.bSetUp) return;
    if (blankRule()) gMapView.bBlank = 1;
    gMapView.render();
}

// A nonzero bResume brings the screen up for a loaded game: the view is not centred, the fog is
// not rebuilt and the turn loop is not started, so the caller does what it needs of these.
void mainScreenOpen(int16_t bResume) {
    std::fill(std::begin(gPlayerEndedTurn), std::end(gPlayerEndedTurn), uint8_t(0));
    g.nViewMode = 0;
    g.nWatchMode = 0;
    gTimer.xSetPeriodic(kViewTimerSlot, tickMapView, 1);
    // This return leaves the screen unopened; bDeployDone keeps the second call from starting the
    // deployment again.
    if (!bResume && optStartMode(g.Options) == START_BUY_ARMIES && !g.bDeployDone) {
        deploymentStart(0); // comes back here when every side has placed its armies
        return;
    }
    setMainScreenLayout();
    gHighlightedCommand = -3; // nothing drawn highlighted yet
    const int16_t view = g.nViewSide;
    if (!bResume && view >= 0 && view < kPlayingSides && g.Side[view].nCapital >= 0) {
        // Runs before the nWatchMode test below, since the mode was zeroed above and this call is
        // what can change it.
        if (gWorldRuleServices.updateTurnViewMode) gWorldRuleServices.updateTurnViewMode();
        const CityRec& capital = g.City[g.Side[view].nCapital];
        gMapView.centreOn(capital.nX, capital.nY, 0, 0);
        rebuildFog(view);
        applyExplorationView(view, 0);
        if (g.nWatchMode == 1 && !gTurnSequencer.bHumanTurnSeen && (g.Options.byView & 0x30) != 0)
            gMapView.bBlank = gStrategicMap.bBlank = 1;
    }
    gStrategicMap.setMode(22, -1);
    // A nonzero result means the screen did not open, so the view timer set above is taken off
    // again.
    if (gDialogStack.xOpenMainScreen(kMainScreenTemplate, mainScreenOnEvent, mainScreenOnRefresh,
                                     mainScreenOnHover, mainScreenOnNotify, mainScreenOnPaint, -1) != 0) {
        gTimer.xSetPeriodic(kViewTimerSlot, nullptr, 0);
        return;
    }
    if (bResume) gStatusBar.draw();
    gEventLogPanel.draw();
    highlightCommandButton(-2);
    redrawStatusPanel(1);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    // Started last, once the screen has been drawn, so the first turn begins on a complete
    // picture.
    if (!bResume) runTurnLoop();
}
