#include "mapscreen/turn_loop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "net/email_game.h"
#include "net/email_send.h"
#include "net/game_over.h"
#include "net/state_check.h"
#include "net/turn_sync.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/turn_notices.h"
#include "rules/turn_sides.h"
#include "rules/turn_view_mode.h"
#include "rules/victory.h"
#include "rules/war_services.h"
#include "setup/campaign.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

uint8_t gPlayerEndedTurn[kTurnPlayers] = {};
uint8_t gTurnLoopPending = 0;
TurnLoopServices gTurnLoopServices;

namespace {

constexpr uint16_t kTurnEndedText = 251;
constexpr int16_t kAllEndedSound = 14;

void say(uint16_t variant, int16_t tenths) {
    const char* text = gTextTable.xGetString(kTurnEndedText, variant);
    if (text && *text) postMapMessage(text, tenths);
}

int16_t players() {
    return gNet.nPlayers < 1 ? 1 : gNet.nPlayers;
}

int16_t screenLayout() {
    return gScreenWidth >= 1024 ? 2 : gScreenWidth >= 800 ? 1 : 0;
}

// The turn is handed on from this machine: in a network game the side is another player's (a
// machine without a live side of its own comes to them too), or no side of this machine follows.
bool handedOn(int16_t side) {
    if (players() > 1 && side >= 0) return isPersonSide(side) && !isOwnSide(side);
    return gTurnSequencer.isWaiting();
}

void storeAndClear(int16_t side) {
    storeExploration(side);
    if (gTurnLoopServices.clearAttackReports) gTurnLoopServices.clearAttackReports(side);
}

// An e-mail side's turn goes out as a file.
void handOverByMail(int16_t side) {
    char name[64] = {};
    (gTurnLoopServices.makePbemFileName ? gTurnLoopServices.makePbemFileName : makePbemFileName)(
        side, gTurnSequencer.turnNumber(), name, sizeof name);
    if (!name[0]) return;
    msgSaveGame(name, 0);
    (gTurnLoopServices.pbemSendOpen ? gTurnLoopServices.pbemSendOpen : pbemSendOpen)(side, name);
}

// Every person's side at this machine is out of play: the game is over, not left to the computer
// sides to play on without end. The end-of-play window's OK asks for a new game; where no window
// can open, the game goes back to the main menu at once.
void endPlayForBeatenPersons() {
    gameOverOpen();
    g.bGameEnded = 1;
    gTurnSequencer.setWaiting(true);
    if (!gameOverIsUp()) postNewGame();
}

void playComputerSide(int16_t side) {
    updateTurnViewMode();
    if (g.nWatchMode == 1) {
        rebuildFog(side);
        applyExplorationView(side, 0);
    }
    if (gTurnLoopServices.playComputerTurn)
        gTurnLoopServices.playComputerTurn();
    else
        syncComputerTurn();
}

// The person's turn here: the banner starts it.
void offerPersonTurn(int16_t side) {
    updateTurnViewMode();
    rebuildFog(side);
    applyExplorationView(side, 0);
    const int16_t capital = g.Side[side].nCapital;
    if (capital >= 0 && capital < kMaxCities) {
        gMapView.centreOn(g.City[capital].nX, g.City[capital].nY, 0, 0);
        gMapView.waitForRedraw();
    }
    turnBannerOpen();
}

} // namespace

bool everyPlayerEnded(const uint8_t (&ended)[kTurnPlayers], int16_t but) {
    const int16_t n = std::min<int16_t>(players(), kTurnPlayers);
    for (int16_t p = 0; p < n; ++p)
        if (p != but && !ended[p] && playerHasLivePersonSide(p)) return false;
    return true;
}

int32_t runTurnLoop() {
    int16_t side = -1;
    bool waiting = false;
    for (;;) {
        // A quit (asked for, the window closed, a signal) ends the loop between computer sides.
        if (gVorn.xQuitRequested()) return 0;
        if (g.bGameEnded) {
            const int16_t cur = g.nCurSide;
            if (isLiveSide(cur) && (isPersonSide(cur) || players() == 1)) return 0;
            if (countLivePersonSides() == 0 && players() > 1) return 0;
        }
        if (gTurnSequencer.removeDefeatedSides()) {
            static constexpr int16_t kStripX[3] = {49, 59, 110}, kStripY[3] = {18, 17, 16};
            gTurnSequencer.drawOrderStrip(kStripX[screenLayout()], kStripY[screenLayout()], 0);
            gDialogStack.xDrawDirty();
        }
        if (g.bCampaign && isCampaignLost()) {
            campaignScreenOpen(kCampaignLost);
            return 0;
        }
        if (players() == 1 && everyPersonBeaten()) {
            endPlayForBeatenPersons();
            return 0;
        }
        gTurnSequencer.advance();
        gStateCheck.roundEnded(gTurnSequencer.nTurn - 1); // the round's digest goes to every machine
        if (gTurnSequencer.checkVictory()) {
            bool anyAlive = false;
            for (int16_t s = 0; s < kPlayingSides; ++s) anyAlive |= isLiveSide(s);
            if (anyAlive) gameOverOpen();
            return 0;
        }
        checkSurrenderOffer();
        const uint16_t current = gTurnSequencer.currentSide();
        side = current < kPlayingSides ? static_cast<int16_t>(current) : -1;
        waiting = handedOn(side);
        if (waiting) {
            if (side < 0 && players() > 1)
                for (int16_t s = 0; s < kPlayingSides && side < 0; ++s)
                    if (isBeatenOwnSide(s)) side = s;
            break;
        }
        if (!isLiveSide(side)) continue;
        if (isPersonSide(side)) break;
        playComputerSide(side);
        if (gTurnLoopServices.offerTakeControlOnKey && countLivePersonSides() == 0 &&
            gTurnLoopServices.offerTakeControlOnKey())
            return 1;
    }
    if (side < 0) return 1;
    if (!isPersonSide(side)) return 1;
    if (optPlayByEmail(g.Options) && (!gTurnSequencer.bHumanTurnSeen || side != g.nViewSide)) {
        handOverByMail(side);
        return 1;
    }
    if (waiting) {
        g.bGameEnded = 1;
        // Another player's side starts its turn on his machine; here it is only watched.
        if (gTurnSequencer.currentSide() < kPlayingSides)
            startWatchedTurn();
        else
            startTurn(0);
        turnWaitOpen();
        return 1;
    }
    offerPersonTurn(side);
    return 1;
}

int32_t finishEndTurn() {
    msgDeselectStack(static_cast<int16_t>(gTurnSequencer.currentSide()));
    return runTurnLoop();
}

int32_t endTurn(int16_t bTimedOut) {
    const int16_t side = g.nCurSide;
    gTurnSequencer.setWaiting(true);
    if (players() > 1) {
        postEndTurn(side);
        gDialogStack.xRefresh();
        return 1;
    }
    storeAndClear(side);
    if (bTimedOut) say(0, 20);
    if (optPlayByEmail(g.Options) && humanSideCountChanged())
        bumpEmailCounter(FieldText(g.szEmailGame).c_str(), g.dwEmailGameId, side, 1);
    return finishEndTurn();
}

void msgEndTurn(int16_t player) {
    if (player >= 0 && player < kTurnPlayers) gPlayerEndedTurn[player] = 1;
    if (player >= 0 && player == gNet.nLocalPlayer) {
        say(0, 40);
        say(1, 50);
    }
    if (gNet.nLocalPlayer != 0 || !everyPlayerEnded(gPlayerEndedTurn)) return;
    if (gTurnLoopServices.mayEndRound && !gTurnLoopServices.mayEndRound()) return;
    postAllEndedTurn();
}

// The table follows the renumbering whatever page is up.
void dropPlayerFromEndTurn(int16_t player) {
    if (player < 0 || player >= kTurnPlayers) return;
    std::copy(gPlayerEndedTurn + player + 1, gPlayerEndedTurn + kTurnPlayers, gPlayerEndedTurn + player);
    gPlayerEndedTurn[kTurnPlayers - 1] = 0;
    msgEndTurn(-1);
}

void msgAllEndedTurn() {
    playSoundEffect(kAllEndedSound, -1);
    msgDeselectStack(g.nCurSide);
    storeExploration(g.nCurSide);
    // Every person's side ended its turn at once: each loses its own reports, alike on every machine
    // (the current side is each machine's own).
    if (gTurnLoopServices.clearAttackReports)
        for (int16_t s = 0; s < kPlayingSides; ++s)
            if (isPersonSide(s)) gTurnLoopServices.clearAttackReports(s);
    say(0, 20);
    gTurnLoopPending = 1;
    std::fill(std::begin(gPlayerEndedTurn), std::end(gPlayerEndedTurn), uint8_t{0});
    gDialogStack.xCloseAll();
}
