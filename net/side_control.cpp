/*
 * Lets the player choose which sides a person plays and which sides are watched. Opening copies
 * the present settings from g.Side into gHumanChoice and gWatchChoice, and the check boxes change
 * only these copies. OK compares them with g.Side and posts a message for each difference;
 * msgSetSideHuman and msgSetSideWatch then do the writing. Cancel just closes, since the next
 * opening loads the copies afresh.
 */
#include "net/side_control.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/anim_cursor.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "mapscreen/turn_loop.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

namespace {

// Each run of controls is indexed by side, and the runs lie at least eight apart: side 2 has
// emblem 6, name 14, watch box 24, person box 32 and info button 40. More than eight sides would
// make the runs overlap.
enum : int32_t {
    kOk = 2,
    kCancel = 3,
    kFirstEmblem = 4,
    kFirstName = 12,
    kFirstWatch = 22,
    kFirstHuman = 30,
    kFirstInfo = 38
};
constexpr int32_t kFirstEmblemPicture = 17, kNoEmblem = 159;
constexpr uint16_t kComputerLevel3 = 2;

uint8_t gHumanChoice[kPlayingSides] = {};
uint8_t gWatchChoice[kPlayingSides] = {};

bool shown(int16_t s) {
    return isLiveSide(s);
}

bool alone() {
    // A player count of 0 or 1 both mean that no other machine takes part.
    return gNet.nPlayers < 2;
}

void fill() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        xSetPicture(kFirstEmblem + s, shown(s) ? kFirstEmblemPicture + s : kNoEmblem);
        xSetLabelText(kFirstName + s, shown(s) ? g.Side[s].szName : "");
        xSetCheck(kFirstWatch + s, gWatchChoice[s]);
        xSetCheck(kFirstHuman + s, gHumanChoice[s]);
    }
}

void refresh() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const bool on = shown(s);
        // The info button needs only a live side. The two boxes also need a game without other
        // players, and the person box is closed in a campaign as well.
        xSetControlState(kFirstInfo + s, on ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        xSetControlState(kFirstHuman + s,
                         on && !g.bCampaign && alone() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        xSetControlState(kFirstWatch + s, on && alone() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    }
    xSetControlState(kOk, xk_STATE_NORMAL);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    // The states are set again when the window comes back from under another one.
    if (code == xk_NOTIFY_UNCOVERED) refresh();
}

// The choices go out as messages: the window itself changes no side.
void accept() {
    bool currentToComputer = false;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const SideRec& side = g.Side[s];
        // Only differences are posted: a box left as it was sends nothing.
        if (side.bWatch != gWatchChoice[s]) postSetSideWatch(s, gWatchChoice[s]);
        const bool person = isPersonSide(s);
        if (gHumanChoice[s] && !person) postSetSideHuman(s, 1);
        if (!gHumanChoice[s] && person) {
            postSetSideHuman(s, 0);
            // Notes that the side on turn passes from a person to the computer. If side 3 is on
            // turn, clearing the box of side 5 does not set this.
            currentToComputer |= s == g.nCurSide;
        }
    }
    gDialogStack.xCloseDialog();
    // The turn is ended last, after the changes are posted and the window is closed, so that the
    // side does not go on waiting for a person's moves.
    if (currentToComputer) endTurn(0);
}

void showSide(const xcEvent& ev) {
    const int16_t s = static_cast<int16_t>(ev.a - kFirstInfo);
    textPopupOpen(g.Side[s].szName, g.Side[s].szLongName, ev.c, ev.d);
}

bool infoButton(int32_t id) {
    // The range is tested first, so shown is asked only about a valid side.
    return id >= kFirstInfo && id < kFirstInfo + kPlayingSides &&
           shown(static_cast<int16_t>(id - kFirstInfo));
}

} // namespace

void msgSetSideHuman(int16_t side, int16_t on) {
    if (side < 0 || side >= kPlayingSides) return;
    // The earlier computer level is not remembered: a computer side handed to a person and back
    // plays at level 3, whatever it had before.
    g.Side[side].nController = on ? kControllerPerson : kComputerLevel3;
}

void msgSetSideWatch(int16_t side, int16_t on) {
    if (side < 0 || side >= kPlayingSides) return;
    g.Side[side].bWatch = on ? 1 : 0;
}

void sideControlOpen() {
    if (!canOpenDialog()) return;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        // Sides no longer live start with both choices at 0, and their disabled boxes keep them
        // there.
        gHumanChoice[s] = shown(s) && isPersonSide(s) ? 1 : 0;
        gWatchChoice[s] = shown(s) && g.Side[s].bWatch ? 1 : 0;
    }
    if (gDialogStack.xOpenDialog(kSideControlWindow, sideControlOnEvent, refresh, dialogButtonHover, onNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return;
    // The boxes are filled after the opening, as they belong to the window just opened.
    fill();
    refresh();
}

int16_t sideControlOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_CHECKED:
        // The control's number less the first of its run gives the side: 24 is the watch box of
        // side 2. The choice is stored as exactly 0 or 1 because accept compares it with bWatch.
        if (ev.a >= kFirstWatch && ev.a < kFirstWatch + kPlayingSides)
            gWatchChoice[ev.a - kFirstWatch] = ev.b ? 1 : 0;
        if (ev.a >= kFirstHuman && ev.a < kFirstHuman + kPlayingSides)
            gHumanChoice[ev.a - kFirstHuman] = ev.b ? 1 : 0;
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) accept();
        if (ev.a == kCancel) gDialogStack.xCloseDialog();
        if (infoButton(ev.a)) showSide(ev);
        break;
    case xk_EV_RPRESS:
        // A right press on an info button of a live side does the same as a left one; elsewhere it
        // asks for help.
        if (infoButton(ev.a))
            showSide(ev);
        else
            dialogHelpOnRightPress(ev);
        break;
    default:
        break;
    }
    return 0;
}
