/*
 * Shows two network waiting windows and turns clicks in the side assignment into posted messages.
 * The Fill functions copy gTurnSync and the side table into pictures and labels, so a change in
 * gTurnSync shows in those only after the next Fill. A Fill with first set also writes the emblems
 * and names, which later calls leave alone. Fill and Close do nothing unless their own window is
 * the top dialog.
 */
#include "net/turn_wait_window.h"

#include "dialogs/common_dialogs.h"
#include "engine/anim_cursor.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "net/turn_sync.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kTurnWaitWindow = 12;
constexpr int32_t kSideAssignWindow = 102;
// Passed to xOpenDialog as the list id, so onTop has to be asked for 107, not 102, when the side
// assignment is meant.
constexpr int32_t kSideAssignList = 107;

constexpr int32_t kAnimLeft = 1, kAnimRight = 2;
constexpr int32_t kEmblem = 4;     // 4-11, one per side
constexpr int32_t kReadyTick = 12; // 12-19
// The same numbers as kReadyTick: the two sets belong to different windows, so an id means
// something only while its own window is on top.
constexpr int32_t kSideName = 12;  // 102: labels 12-19
constexpr int32_t kStateText = 20; // 102: labels 20-27
// The button of side s is kSideButton + s; the event handler subtracts the base again to get the
// side.
constexpr int32_t kStart = 2, kCancel = 3, kSideButton = 28;

constexpr int32_t kAnimBitmap = 170; // 6 x 4 frames of 50 x 50 (picture 61 draws through it)
constexpr int32_t kEmblemFirst = 17; // 17-24
constexpr int32_t kTickPicture = 28;
constexpr int32_t kNoSidePicture = 159;
constexpr uint16_t kNotInGameText = 0;
constexpr uint16_t kClaimStateText = 166;

// Timer events counted since window 12 opened; every third one moves the animation on by a frame.
int gIdleTicks = 0;

// The top window by its control list (the turn wait's is its own id).
bool onTop(int32_t id) {
    // The count is tested first, so the current id is asked for only while a dialog is open.
    return gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == static_cast<uint32_t>(id);
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void openHelp(const xcEvent& ev) {
    // A control of another type makes the cast give null, and no help opens.
    if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
        helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
}

void hoverButtons(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

// ---- window 12 ----

int16_t turnWaitOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_TIMER && ++gIdleTicks % 3 == 0) {
        // Frames run 0 to 23, the 6 x 4 cells of the bitmap, and wrap to 0.
        gTurnSync.nTurnWaitFrame = static_cast<int16_t>((gTurnSync.nTurnWaitFrame + 1) % 24);
        xMarkControlDirty(kAnimLeft);
        xMarkControlDirty(kAnimRight);
        gDialogStack.xDrawDirty();
    }
    if (ev.nType == xk_EV_KEY && ev.a == 19) xSaveScreenshot();
    if (ev.nType == xk_EV_RPRESS) openHelp(ev);
    return 0;
}

void turnWaitOnRefresh() {}

void turnWaitOnNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) redraw();
}

void turnWaitOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    if (control != kAnimLeft && control != kAnimRight) return;
    const int f = gTurnSync.nTurnWaitFrame;
    // Column is f % 6 and row f / 6: frame 15 is cut from x 150, y 100.
    xTransScrId(kAnimBitmap, 50 * (f % 6), 50 * (f / 6), 50, 50, x, y);
}

bool personInPlay(int16_t s) {
    return isLiveSide(s) && isPersonSide(s);
}

// ---- window 102 ----

constexpr int16_t kStateColour[4] = {15, 43, 59, 27};

int16_t sideAssignOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        // Checked again at the click, because the button's enabled state dates from the last
        // refresh.
        if (ev.a == kStart && sideAssignCanStart()) {
            uint8_t states[8], players[8];
            // The arrays are copied before the window closes and the message is posted, so later
            // changes to gTurnSync do not reach what is sent.
            std::copy(std::begin(gTurnSync.abClaimState), std::end(gTurnSync.abClaimState), states);
            std::copy(std::begin(gTurnSync.abClaimPlayer), std::end(gTurnSync.abClaimPlayer), players);
            sideAssignWindowClose();
            postSideAssignment(states, players);
        } else if (ev.a == kCancel && gNet.nLocalPlayer == 0) {
            sideAssignWindowClose();
            postSideAssignmentCancel();
        } else if (ev.a >= kSideButton && ev.a < kSideButton + kPlayingSides) {
            const auto side = static_cast<int16_t>(ev.a - kSideButton);
            const int16_t state = nextClaimState(side);
            // The claim is only posted here; abClaimState stays as it is until a message handler
            // changes it. A result of -1 posts nothing.
            if (state >= 0) postClaimSide(gNet.nLocalPlayer, side, state);
        }
        break;
    case xk_EV_KEY:
        if (ev.a == 19) xSaveScreenshot();
        break;
    case xk_EV_RPRESS:
        openHelp(ev);
        break;
    default:
        break;
    }
    return 0;
}

void sideAssignOnRefresh() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        // A side claimed by another player cannot be clicked, while a live side that is free, own
        // or the computer's can.
        const bool usable = isLiveSide(s) && gTurnSync.abClaimState[s] != kClaimOther;
        xSetControlState(kSideButton + s, usable ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    }
    xSetControlState(kStart, sideAssignCanStart() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, gNet.nLocalPlayer == 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
}

void sideAssignOnNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) redraw();
}

} // namespace

void turnWaitWindowOpen() {
    gIdleTicks = 0;
    xLoadBitmap(kAnimBitmap);
    if (gDialogStack.xOpenDialog(kTurnWaitWindow, turnWaitOnEvent, turnWaitOnRefresh, hoverButtons,
                                 turnWaitOnNotify, turnWaitOnPaint, -1, -1, -1, false) != 0)
        return; // no window system (the headless driver)
    turnWaitWindowFill(true);
    redraw();
}

void turnWaitWindowFill(bool first) {
    if (!onTop(kTurnWaitWindow)) return;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (first) xSetPicture(kEmblem + s, personInPlay(s) ? kEmblemFirst + s : kNoSidePicture);
        const int player = g.Side[s].nPlayer;
        // The table is indexed by player number, not by side. The bound keeps a number of 8 or
        // more from reading past its end.
        const bool ready = personInPlay(s) && player < kTurnSyncPlayers && gTurnSync.abTurnReady[player];
        xSetPicture(kReadyTick + s, ready ? kTickPicture : 0);
    }
    redraw();
}

void turnWaitWindowClose() {
    if (onTop(kTurnWaitWindow)) gDialogStack.xCloseDialog();
}

void sideAssignWindowOpen() {
    if (gDialogStack.xOpenDialog(kSideAssignWindow, sideAssignOnEvent, sideAssignOnRefresh, hoverButtons,
                                 sideAssignOnNotify, nullptr, -1, -1, kSideAssignList, false) != 0)
        return;
    sideAssignWindowFill(true);
    redraw();
}

void sideAssignWindowFill(bool first) {
    if (!onTop(kSideAssignList)) return;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const bool live = isLiveSide(s);
        if (first) {
            xSetPicture(kEmblem + s, live ? kEmblemFirst + s : kNoSidePicture);
            xSetLabelText(kSideName + s, live ? g.Side[s].szName : gTextTable.xGetString(kNotInGameText, 0));
        }
        const uint8_t state = gTurnSync.abClaimState[s];
        // States above kClaimComputer have to leave here: kStateColour has four entries, 0 to 3,
        // and kClaimOut is 4.
        if (!live || state > kClaimComputer) {
            xSetLabelText(kStateText + s, "");
            continue;
        }
        xSetLabelText(kStateText + s, gTextTable.xGetString(kClaimStateText, state));
        xSetLabelColours(kStateText + s, kStateColour[state], 10, 10);
    }
    redraw();
}

void sideAssignWindowClose() {
    if (onTop(kSideAssignList)) gDialogStack.xCloseDialog();
}
