/*
 * Runs the window in which the machines compare their scenario data and the host decides whether
 * to go on. Opening clears the old answers, draws the window and posts this machine's own answer;
 * msgScenarioCheck records each answer in gScenarioCheck and redraws. The buttons only post a
 * message, and the handlers of those messages close the window and move on. They act on the window
 * only when it is on top, so they also work where it could not open.
 */
#include "net/scenario_check.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "net/scenario_checksum.h"
#include "rules/message_senders.h"
#include "setup/game_setup.h"
#include "world/scenario_text.h"

namespace {

enum : int32_t {
    kAccept = 2,
    kCancel = 3,
    kFirstPlayerLabel = 4,
    kStatus = 17,
    kFirstMark = 18,
    kScenarioLabel = 26,
    kVerdictLabel = 27,
};

const char* const kStatusTexts[3] = {"Waiting..", "Verified!", "Incompatible!"};

// Bounded to the rows and answer slots there are, so loops up to this count stay inside the
// arrays.
int16_t players() {
    return gNet.nPlayers < kCheckPlayers ? gNet.nPlayers : static_cast<int16_t>(kCheckPlayers);
}
bool isHost() {
    return gNet.nLocalPlayer == 0;
}
bool onTop() {
    return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kScenarioCheckList);
}
// Found is tested as well as the sum: a machine without the files posts checksum 0, so two such
// machines would otherwise count as equal.
bool sameAsHost(int p) {
    return gScenarioCheck.abFound[p] && gScenarioCheck.adwSum[p] == gScenarioCheck.adwSum[0];
}

void fill(bool first) {
    const ScenarioCheckAnswers& a = gScenarioCheck;
    // The player labels are set on the first drawing only; rows beyond the players present are
    // blanked.
    if (first)
        for (int16_t i = 0; i < kCheckPlayers; ++i) {
            if (i >= players())
                xSetLabelText(kFirstPlayerLabel + i, "");
            else
                xSetLabelTextF(kFirstPlayerLabel + i, i == gNet.nLocalPlayer ? "Player %d (me)" : "Player %d",
                               {static_cast<int>(i + 1)});
        }
    char title[64] = {};
    readScenarioTitle(title, sizeof title);
    xSetLabelTextF(kScenarioLabel, "Scenario: %s", {title});
    for (int i = 0; i < players(); ++i) {
        int32_t mark = 0;
        // No mark is given before player 0 has answered, since there is nothing to compare with.
        // If player 2 answers first, his mark stays 0 until the host's sum arrives; with sums 7
        // and 9 he then gets kCheckDiffersPicture.
        if (a.abReported[0] && a.abReported[i])
            mark = !a.abFound[i]   ? kCheckMissingPicture
                   : sameAsHost(i) ? kCheckSamePicture
                                   : kCheckDiffersPicture;
        xSetPicture(kFirstMark + i, mark);
    }
    // The state is used as an index into three texts, so a value outside them shows the waiting
    // text.
    const bool known = a.nState >= kCheckWaiting && a.nState <= kCheckIncompatible;
    xSetLabelText(kStatus, kStatusTexts[known ? a.nState : 0]);
    xSetLabelText(kVerdictLabel, scenarioCheckVerdictLine());
}

void refresh() {
    const int16_t state = gScenarioCheck.nState;
    // Both buttons stay disabled on machines other than the host's. Accept needs a verified check,
    // while Cancel needs only that the waiting is over.
    xSetControlState(kAccept, isHost() && state == kCheckVerified ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, isHost() && state != kCheckWaiting ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void redraw(bool first) {
    fill(first);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

const char* scenarioCheckVerdictLine() {
    const ScenarioCheckAnswers& a = gScenarioCheck;
    if (a.nState != kCheckIncompatible) return "";
    const int16_t me = gNet.nLocalPlayer;
    // This machine's own trouble is named first: missing files, then a difference from the host.
    // Player 0 is left out of the second test because he is the one compared with; the last line
    // remains for a machine whose own data are fine.
    if (me >= 0 && me < kCheckPlayers && !a.abFound[me]) return "This machine lacks the scenario's files.";
    if (me > 0 && me < kCheckPlayers && !sameAsHost(me))
        return "This machine's scenario data differ from the host's.";
    return "Another machine's scenario data differ from the host's.";
}

void scenarioCheckReset() {
    scenarioCheckClear();
}

void scenarioCheckOpen() {
    // A new choice: answers of an earlier one, given up, do not count.
    scenarioCheckClear();
    if (canOpenDialog() &&
        gDialogStack.xOpenDialog(kScenarioCheckWindow, scenarioCheckOnEvent, refresh, dialogButtonHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) == 0)
        redraw(true);
    // The answer is posted even when the window did not open, because no verdict falls until every
    // player has reported. The window is drawn before this, so it already shows the waiting text
    // while the files are read.
    const bool found = scenarioFilesFound();
    postScenarioCheck(found ? 1 : 0, found ? checksumScenarioFiles() : 0);
}

void scenarioCheckPlayerLeft(int16_t) {
    // Only the window goes; the answers stay until the next opening or cancel clears them.
    if (onTop()) gDialogStack.xCloseDialog();
}

void msgScenarioCheck(int16_t player, int16_t found, uint32_t checksum) {
    // Recorded whether or not the window is on top, so the verdict does not depend on what this
    // machine shows.
    scenarioCheckRecord(player, found, checksum, gNet.nPlayers);
    if (onTop()) redraw(false);
}

void msgScenarioCheckAccept() {
    // Only a verified check goes on: the host's button is enabled only then.
    if (gScenarioCheck.nState != kCheckVerified) return;
    if (onTop()) gDialogStack.xCloseDialog();
    gameSetupOpen();
}

void msgScenarioCheckCancel() {
    if (onTop()) gDialogStack.xCloseDialog();
    scenarioCheckClear();
}

int16_t scenarioCheckOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED || !isHost()) return 0;
    // The same conditions as in refresh, tested again at the press, since the state can change
    // after the buttons were last set.
    if (ev.a == kAccept && gScenarioCheck.nState == kCheckVerified) postScenarioCheckAccept();
    if (ev.a == kCancel && gScenarioCheck.nState != kCheckWaiting) postScenarioCheckCancel();
    return 0;
}
