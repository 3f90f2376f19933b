/*
 * Shows the start-up window and passes its events to the connect logic, whose state lies in
 * gConnect. runConnectWindow only keeps the names and marks the window as wanted;
 * startupWindowOpen hooks the drawing, message and cursor functions into gConnectCalls, opens the
 * dialog and starts the logic. Presses, keys and double clicks first hand over the typed text,
 * then the action. repaint shows the controls of the current state, and after each event checkEnd
 * closes the window if the logic has come to an end.
 */
#include "net/startup_window.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "net/connect_states.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr int32_t kStartupWindow = 140;
constexpr int32_t kHeading = 30, kPlayerLabel = 31, kGameLabel = 32, kAddressLabel = 33, kLowHeading = 34;
constexpr int32_t kLobbyRow = 40; // 40-47
// Three buttons for one action: buttonAction turns each of them into kConnectCancel before the
// logic sees it.
constexpr int32_t kCancelBack = 1021, kCancelHost = 1022, kCancelJoiner = 1023;

// Every control that belongs to one state or another; the radios and their headings stay.
constexpr int32_t kStateControls[] = {
    kConnectSingle,      kConnectMulti,      kHeading,       kPlayerLabel,
    kGameLabel,          kAddressLabel,      kLowHeading,    kConnectPlayerEdit,
    kConnectCreate,      kConnectJoin,       kConnectCancel, kConnectGameEdit,
    kConnectAddressEdit, kConnectMethodList, kConnectSelect, kCancelBack,
    kConnectSessionList, kConnectJoinGame,   kCancelHost,    kCancelJoiner,
    kConnectStart,       kLobbyRow,          kLobbyRow + 1,  kLobbyRow + 2,
    kLobbyRow + 3,       kLobbyRow + 4,      kLobbyRow + 5,  kLobbyRow + 6,
    kLobbyRow + 7};

// Pending means the window is wanted, open that it is up; repaint and checkEnd do nothing unless
// it is open.
bool gPending = false;
bool gOpen = false;
// The state whose controls are now on show; -1 matches none, so the next repaint builds the window
// anew.
int16_t gShownState = -1;
char gShortName[32] = {};
char gLongName[32] = {};
void (*gDone)() = nullptr;

bool byAddress() {
    return !gConnect.bCreating && gConnect.nMethod == kConnectByAddress;
}

// Shows or hides a control of any kind: labels and lists are not active controls.
void setShown(int32_t id, bool shown) {
    xcControl* c = gDialogStack.xFindControl(id);
    if (!c) return;
    // Active controls have their own way to show and hide. The others carry only the visible flag,
    // which is changed by hand below.
    if (auto* active = dynamic_cast<xcActiveControl*>(c)) {
        if (shown) {
            active->xShow();
            xSetControlState(id, xk_STATE_NORMAL); // a control is drawn once it has a state
        } else {
            active->xHide();
        }
        return;
    }
    // Nothing is repainted when the flag already fits, which matters because keepOthersHidden runs
    // after each event.
    if ((c->bVisible != 0) == shown) return;
    c->bVisible = shown ? 1 : 0;
    c->bDirty = 1;
    // The area is repainted in both directions, so a control just hidden does not stay on the
    // screen.
    gDialogStack.xRepaintArea(c->xLeft(), c->xTop(), c->nWidth, c->nHeight);
}

std::vector<int32_t> gShownIds; // the current state's own controls

// Showing a state's control must go through here: one missing from gShownIds is hidden again after
// the next event.
void show(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        setShown(id, true);
        gShownIds.push_back(id);
    }
}

// A button released after its press is given its state again, which shows it: one that its press
// hid goes again.
void keepOthersHidden() {
    for (int32_t id : kStateControls)
        if (std::find(gShownIds.begin(), gShownIds.end(), id) == gShownIds.end()) setShown(id, false);
}

// The controls of the state, its lists and edits filled.
void showState(int16_t state) {
    // All state controls are hidden first and the state's own are then shown, so a control shared
    // by two states needs no special case. The edits are filled from gConnect, which replaces text
    // that has not been taken over yet.
    gShownIds.clear();
    for (int32_t id : kStateControls) setShown(id, false);
    switch (state) {
    case 1:
        show({kConnectSingle, kConnectMulti});
        break;
    case 2:
        show({kPlayerLabel, kConnectPlayerEdit, kConnectCreate, kConnectJoin, kConnectCancel});
        xSetEditText(kConnectPlayerEdit, gConnect.szPlayerName);
        break;
    case 3:
        show({kConnectMethodList, kConnectSelect, kCancelBack, kLowHeading});
        if (gConnect.bCreating) {
            show({kGameLabel, kConnectGameEdit});
            xSetEditText(kConnectGameEdit, gConnect.szGameName);
        } else {
            show({kAddressLabel, kConnectAddressEdit});
            xSetEditText(kConnectAddressEdit, gConnect.address.c_str());
        }
        // Emptied before it is filled, as the same list is built again on each return to this
        // state.
        xClearList(kConnectMethodList);
        for (const std::string& m : gConnect.methods) xAddListItem(kConnectMethodList, m.c_str());
        xSetListSelection(kConnectMethodList, gConnect.nMethod);
        break;
    case 4:
        show({kHeading, kConnectSessionList, kConnectJoinGame, kCancelBack});
        break;
    case 5:
        show({kHeading});
        // One row for each possible player, 40 to 47; repaint puts the names in and leaves the
        // unused rows blank.
        for (int r = 0; r < kLobbyMaxPlayers; ++r) show({kLobbyRow + r});
        if (gConnect.bCreating)
            show({kCancelHost, kConnectStart});
        else
            show({kCancelJoiner});
        break;
    default:
        break;
    }
}

void repaint() {
    if (!gOpen) return;
    const int16_t state = gConnect.nState;
    // The controls are rebuilt only when the state changes, so a repaint within a state does not
    // overwrite an edit while the player types.
    if (state != gShownState) {
        showState(state);
        gShownState = state;
    }
    // The choice is added to the first radio's number, so the radios of a group must be numbered
    // in the order of the values.
    xSelectRadio(kConnectScreen640 + gConnect.nResolution);
    xSelectRadio(kConnectVideoNone + gConnect.nVideo);
    xSetLabelText(kHeading, connectHeading());
    // The heading has two places: the low one serves state 3, and the other is shown in states 4
    // and 5.
    xSetLabelText(kLowHeading, state == 3 ? connectHeading() : "");
    if (state == 4) {
        xClearList(kConnectSessionList);
        for (const FoundGame& g : gConnect.sessions) xAddListItem(kConnectSessionList, g.name.c_str());
        xSetListSelection(kConnectSessionList, gConnect.nSession);
    }
    // A network game needs a second player.
    if (state == 5 && gConnect.bCreating)
        xSetControlState(kConnectStart, gLobbyCount >= 2 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    // With two players present, rows 0 and 1 get names and rows 2 to 7 are emptied, so someone who
    // left does not stay listed.
    for (int r = 0; r < kLobbyMaxPlayers; ++r) {
        if (r < gLobbyCount)
            xSetLabelTextF(kLobbyRow + r, "%s has joined", {gLobbyNames[r]});
        else
            xSetLabelText(kLobbyRow + r, "");
    }
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void errorBox(const char* text) {
    messageBoxOpen("Error", text);
}

void waitCursor(bool on) {
    // The cursor object may not exist, and then nothing changes.
    if (gAnimCursor) gAnimCursor->xSetType(on ? 2 : 1);
}

// The edits of the state into the logic, before a button acts on them.
void takeEdits() {
    char text[kStartupNameSize];
    for (int32_t id : {kConnectPlayerEdit, kConnectGameEdit, kConnectAddressEdit}) {
        // Only edits that belong to the present state are read. A hidden one may hold old text,
        // which would replace what the logic has. The address counts only when joining by address.
        const bool shown = (id == kConnectPlayerEdit && gConnect.nState == 2) ||
                           (id == kConnectGameEdit && gConnect.nState == 3 && gConnect.bCreating) ||
                           (id == kConnectAddressEdit && gConnect.nState == 3 && byAddress());
        if (!shown) continue;
        xGetEditText(id, text, sizeof text);
        connectEdit(id, text);
    }
}

// Play starts, or the player left the program from the first choice.
void checkEnd() {
    // The open flag also makes the end happen once: later calls find it cleared and return.
    if (gConnect.end == ConnectEnd::Running || !gOpen) return;
    // Both flags are cleared before the dialog closes and before gDone runs, so a repaint called
    // from there finds no window to draw on.
    gOpen = false;
    gPending = false;
    const bool quit = gConnect.end == ConnectEnd::Quit;
    gDialogStack.xCloseDialog();
    if (quit) {
        // Only quitting closes the session here; when play starts it stays open, and gDone carries
        // on from there.
        closeLobbySession();
        gVorn.xPostQuit(0);
    } else if (gDone) {
        gDone();
    }
}

int32_t buttonAction(int32_t id) {
    return id == kCancelBack || id == kCancelHost || id == kCancelJoiner ? kConnectCancel : id;
}

int16_t startupOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
    case xk_EV_RADIO:
        // The typed text goes in before the press, because the action works with the names and
        // address held in gConnect.
        takeEdits();
        connectPress(buttonAction(ev.a));
        break;
    case xk_EV_LISTSELECT:
        connectSelectEntry(ev.a, ev.b);
        if (ev.a == kConnectMethodList) {
            // The method can change without a change of state, so repaint would otherwise keep the
            // controls as they are.
            gShownState = -1; // the address edit follows the way chosen
            repaint();
        }
        break;
    case xk_EV_LISTDBLCLICK:
        takeEdits();
        // The entry is selected before the press, so the action falls on the line that was
        // double-clicked.
        connectSelectEntry(ev.a, ev.b);
        connectPress(ev.a);
        break;
    case xk_EV_KEY:
        // A screenshot key ends here and does not reach the logic as a command.
        if (dialogScreenshotKey(ev)) break;
        takeEdits();
        connectKey(ev.a);
        break;
    case xk_EV_TIMER:
        // The logic's regular work hangs on this timer event.
        connectTick();
        break;
    default:
        dialogHelpOnRightPress(ev);
        break;
    }
    checkEnd();
    // Asked again because checkEnd may just have closed the window, and with it the controls.
    if (gOpen) keepOthersHidden();
    return 0;
}

// Empty because repaint sets the control states itself.
void startupOnRefresh() {}

void startupOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

void startupOnPaint(int32_t, int32_t, int32_t, int32_t) {}

} // namespace

int16_t runConnectWindow(char* shortName, char* longName) {
    // At most 31 characters are copied, and the last byte stays 0 from the start of the program,
    // so the name is terminated.
    std::memcpy(gShortName, shortName, strnlen(shortName, sizeof gShortName - 1));
    std::memcpy(gLongName, longName, strnlen(longName, sizeof gLongName - 1));
    gPending = true;
    return 0;
}

bool startupWindowPending() {
    // A later settings file that plays alone leaves nothing to ask.
    return gPending && gNet.bSolo == 0 && gLobbyDone == 0;
}

void startupWindowOpen(void (*done)()) {
    gDone = done;
    gShownState = -1;
    // Hooked in before the dialog opens, so the logic can reach the window from its first step;
    // until gOpen is set, repaint returns at once.
    gConnectCalls.pfnRepaint = repaint;
    gConnectCalls.pfnMessage = errorBox;
    gConnectCalls.pfnWaitCursor = waitCursor;
    if (gDialogStack.xOpenDialog(kStartupWindow, startupOnEvent, startupOnRefresh, startupOnHover,
                                 dialogStandardNotify, startupOnPaint, -1, -1, -1, false) != 0) {
        // Without the window there is no way to a network game: play starts alone.
        gPending = false;
        gNet.xUseSolo();
        if (done) done();
        return;
    }
    // Set before the logic starts, since a repaint it asks for would otherwise be dropped.
    gOpen = true;
    // Runs through all the radios in one go, so the screen and video radios must have consecutive
    // numbers.
    for (int32_t radio = kConnectScreen640; radio < kConnectVideoNone + 3; ++radio)
        xSetControlState(radio, xk_STATE_NORMAL);
    // The logic sets up gConnect first; the repaint after it then draws that state, with
    // gShownState at -1 forcing a full build.
    connectWindowStart(gShortName, gLongName);
    repaint();
}
