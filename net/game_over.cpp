/*
 * Ends the game and presents the outcome. Opening counts the sides still alive, derives three
 * flags from the counts and the limit check, and then starts music, writes the results of an
 * e-mail game and opens the window. The labels, the painted panel and the step after OK branch on
 * those same flags, a passed limit taking precedence over victory or defeat. OK closes the window
 * and leads on to a new game, a campaign screen or the map.
 */
#include "net/game_over.h"

#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/video_milestones.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/net_session.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "net/game_results.h"
#include "net/mail_text_file.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "setup/campaign.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/music.h"
#include "world/options_records.h"
#include "world/turn_sequencer.h"

// gameOverOpen sets all three before the window opens; repaints and the OK button rely on them
// keeping their values until then.
bool gGameOverMulti = false;
bool gGameOverHumansLeft = false;
bool gGameOverByLimit = false;

namespace {

enum : int32_t { kHeading = 1, kLine = 2, kOk = 3, kPanel = 4 };
enum : uint16_t {
    kWonTexts = 154,
    kLostTexts = 155,
    kLimitTexts = 156,
    kMailedTitle = 157,
    kResultsFile = 158,
    kTableHeads = 159
};
constexpr int32_t kVictoryPicture = 197, kDefeatPicture = 198, kFirstEmblem = 105;
constexpr int16_t kWonVideo = 16, kLostVideo = 17;
constexpr uint16_t kEndMusic = 4;

const char* text(uint16_t group, uint16_t variant) {
    const char* t = gTextTable.xGetString(group, variant);
    return t ? t : "";
}

void fill() {
    if (gGameOverByLimit) {
        xSetLabelText(kHeading, text(kLimitTexts, 0));
        // Limit kind 1 is stored in tens, so a value of 6 shows as 60. Otherwise the text names
        // the turn before the current one: at turn 11 it says 10, and at turn 2, where the number
        // would be 1, a separate text without a number is used.
        if (g.nLimitKind == 1)
            xSetLabelTextF(kLine, text(kLimitTexts, 1), {g.nLimitValue * 10});
        else if (gTurnSequencer.nTurn == 2)
            xSetLabelText(kLine, text(kLimitTexts, 2));
        else
            xSetLabelTextF(kLine, text(kLimitTexts, 3), {gTurnSequencer.nTurn - 1});
    } else if (gGameOverHumansLeft) {
        xSetLabelText(kHeading, text(kWonTexts, 0));
        xSetLabelText(kLine, text(kWonTexts, gGameOverMulti ? 1 : 2));
    } else {
        xSetLabelText(kHeading, text(kLostTexts, 0));
        xSetLabelText(kLine, text(kLostTexts, 1));
    }
}

void refresh() {
    // Only the host decides what follows the game.
    xSetControlState(kOk, gNet.nLocalPlayer == 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// A side's name fits the room before the score column (an ellipsis where cut), so the two never overlap.
constexpr int32_t kNameRoom = 80;

void drawGameResults(int32_t x, int32_t y) {
    const std::vector<GameResultRow> rows = rankGameResults();
    xSetTextStyle(1, 15, 10, 10, 1);
    xPutText(x + 30, y + 5, text(kTableHeads, 0));
    static constexpr int32_t kColumns[3] = {140, 185, 230};
    for (int c = 0; c < 3; ++c)
        xPutTextCentred(x + kColumns[c], y + 5, text(kTableHeads, static_cast<uint16_t>(c + 1)));
    // Rows start 30 below the headings and are 30 apart, so the third side's row is at y + 95.
    int32_t rowY = y + 35;
    for (const GameResultRow& r : rows) {
        const SideRec& side = g.Side[r.nSide];
        xSetTextStyle(1, 15, 10, 10, 1);
        // Place 0 marks a tie with the row above, and its place column stays blank.
        if (r.nPlace) xPutTextCentred(x + 10, rowY, std::to_string(r.nPlace).c_str());
        xDrawPicture(kFirstEmblem + r.nSide, x + 30, rowY);
        const int32_t values[3] = {r.nScore, r.nCities, r.nGold};
        for (int c = 0; c < 3; ++c) xPutTextCentred(x + kColumns[c], rowY, std::to_string(values[c]).c_str());
        xSetTextStyle(1, static_cast<int16_t>(side.nColour), static_cast<int16_t>(side.nColour2),
                      static_cast<int16_t>(side.nColour2), 1);
        // The name starts at 50 and may be 80 wide, so it ends at 130, short of the score column's
        // centre at 140.
        xPutText(x + 50, rowY, gFontManager.xFitText(FieldText(side.szName).c_str(), kNameRoom).c_str());
        rowY += 30;
    }
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kPanel) return;
    if (gGameOverByLimit)
        drawGameResults(x, y);
    else
        drawLargeFramedPicture(gGameOverHumansLeft ? kVictoryPicture : kDefeatPicture, x + 21, y + 3);
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// The order of the tests matters. Several players on the network come first, whatever the outcome
// was. The limit comes next, because persons may well be alive when it passes, and testing
// gGameOverHumansLeft earlier would send such a game to the campaign screen or back to the map.
// Only then do victory and defeat decide.
void afterOk() {
    if (gNet.nPlayers > 1) {
        postAllReadyForTurn();
        postNewGame();
    } else if (gGameOverByLimit) {
        postNewGame();
    } else if (!gGameOverHumansLeft) {
        if (g.bCampaign) {
            campaignScreenOpen(kCampaignLost);
        } else {
            gTurnSequencer.setWaiting(true);
            confirmNewGame();
        }
    } else if (g.bCampaign) {
        campaignScreenOpen(kCampaignWon);
    } else {
        gTurnSequencer.setWaiting(true); // the map stays; the player chooses from the menu
    }
}

void writeResultsFile() {
    writeMailTextFile(text(kResultsFile, 0), gameResultLines(rankGameResults()));
}

} // namespace

bool gameOverIsUp() {
    // Compares with kGameOverList (46), not with the window number 43 that xOpenDialog is given.
    return gDialogStack.xGetCurrentId() == kGameOverList;
}

void gameOverOpen(bool fromTurnStart) {
    // The turn loop ends the game alike on every machine. A turn's start runs on the mover's
    // machine alone: in a network game it only shows the window, the shared victory flag staying
    // set (and holding the computer sides) everywhere.
    const bool shared = !(fromTurnStart && isNetworkGame());
    // Declared ahead of the first write to g and kept until the function returns, so it spans the
    // option, victory and game-ended changes below.
    const xcSharedStateWriter end("the end of the game");
    if (shared) optStackPopups.set(g.Options, 3); // every stack may be inspected from now on
    int alive = 0, persons = 0, played = 0;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const bool live = isLiveSide(s), person = isPersonSide(s);
        // persons counts only sides still alive, while played also counts persons' sides that are
        // in the game but beaten; the difference tells a defeat from a game without persons.
        alive += live;
        persons += live && person;
        played += g.Side[s].bInGame && person;
    }
    gGameOverMulti = alive > 1;
    // False only when persons took part and none is alive. Two beaten persons give persons 0 and
    // played 2, so false; a game of computer sides alone gives 0 and 0, so true.
    gGameOverHumansLeft = !(persons == 0 && played >= 1);
    gGameOverByLimit = gTurnSequencer.checkGameLimits() != 0;
    // A computer side is on the move, a person is alive and no limit has passed, so play goes on.
    // Returning here leaves bVictory, bGameEnded and the music untouched.
    if (!isPersonSide(g.nCurSide) && persons > 0 && !gGameOverByLimit) return;
    if (shared) {
        g.bVictory = 0;
        g.bGameEnded = 1;
    }
    stopMusic();
    if (!gGameOverByLimit) playEventVideo(persons > 0 ? kWonVideo : kLostVideo);
    playMusic(kEndMusic, -1, true);
    const bool email = optPlayByEmail(g.Options) != 0;
    // Done before the dialog check, so the results file is written even where no window can open.
    if (email) writeResultsFile();
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kGameOverWindow, gameOverOnEvent, refresh, onHover, dialogStandardNotify,
                                 onPaint, -1, -1, -1, false) != 0)
        return;
    fill();
    refresh();
    // The body is the same text that names the results file, so the message and the file agree.
    if (email) messageBoxOpen(text(kMailedTitle, 0), text(kResultsFile, 0));
}

// The results or picture are painted, not held in labels, so the panel has to be invalidated as
// well as the labels refilled. The outcome flags are not worked out again here.
void gameOverUpdate() {
    if (!gameOverIsUp()) return;
    xInvalidateControl(kPanel);
    fill();
    refresh();
}

int16_t gameOverOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        // Repeats the host test of refresh, so an activation on another machine does nothing even
        // if it gets this far.
        if (ev.a != kOk || gNet.nLocalPlayer != 0) break;
        // Closed first, because afterOk may put another screen in its place.
        gDialogStack.xCloseDialog();
        afterOk();
        break;
    case xk_EV_RPRESS:
        dialogHelpOnRightPress(ev);
        break;
    case xk_EV_KEY:
        dialogScreenshotKey(ev);
        break;
    default:
        break;
    }
    return 0;
}
