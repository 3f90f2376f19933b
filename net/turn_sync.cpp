#include "net/turn_sync.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "ai/ai_player.h"
#include "dialogs/common_dialogs.h"
#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_view.h"
#include "mapscreen/turn_timer.h"
#include "net/game_over.h"
#include "net/turn_wait_window.h"
#include "rules/combat_view.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/peer_waits.h"
#include "rules/shared_state_guard.h"
#include "rules/start_of_turn.h"
#include "rules/turn_moves.h"
#include "rules/turn_sides.h"
#include "setup/main_menu.h"
#include "setup/save_commands.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/preferences.h"
#include "world/turn_sequencer.h"

TurnSyncState gTurnSync;

namespace {

constexpr uint16_t kPlayerLeftText = 255;
constexpr uint16_t kComputerLevel3 = 2;

TurnSyncPumpFn gPump = nullptr;
TakeoverReadyFn gTakeoverReady = nullptr;

// A computer turn's moves: at a steady pace when the preference asks for it (2 frames of 24 pixels
// a cell, 1 of 48 at game speed 1) instead of the game speed's; the speed's own pace comes back when
// the turn ends. Only the animation changes, never the game.
class ComputerTurnPace {
public:
    ComputerTurnPace() : kept(movePace()) {
        if (gPrefs.bPacedAiTurns && !g.bNoMoveAnim)
            setMovePace(prefSpeed(gPrefs) == 1 ? MovePace{1, 48} : MovePace{2, 24});
    }
    ~ComputerTurnPace() { setMovePace(kept); }
    ComputerTurnPace(const ComputerTurnPace&) = delete;
    ComputerTurnPace& operator=(const ComputerTurnPace&) = delete;

private:
    MovePace kept;
};

void pumpOnce(bool dispatch) {
    if (gPump)
        gPump(dispatch);
    else
        gVorn.xPumpOnce(dispatch);
}

// Players the tables cover.
int16_t tablePlayers() {
    return static_cast<int16_t>(std::clamp<int>(gNet.nPlayers, 1, kTurnSyncPlayers));
}

bool isTablePlayer(int16_t player) {
    return player >= 0 && player < tablePlayers();
}

// The entries above the player move down one; the last becomes 0.
void shiftDown(uint8_t (&table)[kTurnSyncPlayers], int16_t player) {
    if (player < 0 || player >= kTurnSyncPlayers) return;
    std::copy(table + player + 1, table + kTurnSyncPlayers, table + player);
    table[kTurnSyncPlayers - 1] = 0;
}

bool arrivedAll(const uint8_t (&table)[kTurnSyncPlayers]) {
    for (int16_t p = 0; p < tablePlayers(); ++p)
        if (!table[p]) return false;
    return true;
}

// True when this arrival opened the barrier.
bool barrierArrive(uint8_t (&table)[kTurnSyncPlayers], uint8_t& wait, int16_t player) {
    if (isTablePlayer(player)) table[player] = 1;
    if (!arrivedAll(table)) return false;
    wait = 0;
    std::fill(std::begin(table), std::end(table), uint8_t{0});
    return true;
}

// The view of a computer side's battle, opened while this machine waits, plays on events here, and
// its end is this machine's arrival at the battle's last barrier.
bool dispatchWhileWaiting() {
    return gTurnSync.bAiWaitDispatch != 0 || combatViewReplay() != nullptr;
}

bool dispatchNothing() {
    return false;
}

// A quit (the window closed, a signal) ends every wait: the program is on its way out; so does a
// peer's silence beyond the session's timeout. False when the wait gave up.
template <typename Flag>
bool pumpWhile(const Flag& flag, const char* what, bool (*dispatch)() = dispatchWhileWaiting) {
    PeerWait wait(what);
    while (flag && wait.going()) pumpOnce(dispatch());
    return !flag;
}

// The same until `done` holds.
bool pumpWhile(bool (*done)(), const char* what) {
    PeerWait wait(what);
    while (!done() && wait.going()) pumpOnce(dispatchWhileWaiting());
    return done();
}

void passBarrier(void (*post)(), uint8_t& wait) {
    post();
    pumpWhile(wait, "the players at the end of a computer turn");
    wait = 1;
}

bool othersTookInTheDeparture() {
    return !gTakeoverReady || gTakeoverReady();
}

// A machine at the end barrier had the old host's end of the turn.
bool anotherHadTheEnd() {
    for (int16_t p = 0; p < tablePlayers(); ++p)
        if (p != gNet.nLocalPlayer && gTurnSync.abAiEnd[p]) return true;
    return false;
}

// Whoever hosts plays the side. A guest waits for the host's end of it; when the host leaves first,
// the guest who hosts now plays on from where the old host stopped (what he sent of it stands), and
// the other guests wait for the new host's end instead. Once every machine has taken in the
// departure, an end mark of another says the old host's end reached it: the turn was over, and the
// new host only ends it for those it did not reach.
void playOrFollowComputerTurn() {
    if (gNet.nLocalPlayer != 0) {
        // The wait ends without the host's end only where the host left (or a driver let it go).
        const bool ended = pumpWhile(gTurnSync.bAiTurnWait, "the host's computer turn");
        if (!ended || gTurnSync.bAiTurnDone || gNet.nLocalPlayer != 0) return;
        pumpWhile(othersTookInTheDeparture, "the players to take in the host's departure");
        if (anotherHadTheEnd()) {
            postAiTurnsDone();
            return;
        }
    }
    // The host alone plays the computer side; what it decides reaches every machine as messages.
    std::optional<xcSharedStateWriter> unguarded;
    if (!sharedStateGuardCoversComputerPlayer()) unguarded.emplace("the computer player, unless guarded");
    aiTurn(0);
    postAiTurnsDone();
}

} // namespace

void setTurnSyncPump(TurnSyncPumpFn pump) {
    gPump = pump;
}

void setTakeoverReady(TakeoverReadyFn ready) {
    gTakeoverReady = ready;
}

// ---- Turn-start wait ----

void turnWaitOpen() {
    turnWaitWindowOpen();
    gTurnSync.bTurnWaitOpen = true;
    postReadyForTurn();
}

void msgReadyForTurn(int16_t player) {
    if (isTablePlayer(player)) gTurnSync.abTurnReady[player] = 1;
    if (gTurnSync.bTurnWaitOpen) turnWaitWindowFill(false);
    if (gNet.nLocalPlayer != 0 || !gTurnSync.bTurnWaitOpen) return;
    // The host waits for each player who still plays a live side (any of his, not only his first).
    for (int16_t p = 0; p < tablePlayers(); ++p)
        if (playerHasLivePersonSide(p) && !gTurnSync.abTurnReady[p]) return;
    gTurnSync.bTurnWaitOpen = false; // one release per wait
    postAllReadyForTurn();
}

void msgAllReadyForTurn() {
    // Each machine marks the invisible at its own turn start, before or after what others sent meanwhile
    // (an item taken, a spell cast): marked again here, every machine goes on from the same marks.
    updateInvisibility();
    turnWaitWindowClose();
    gTurnSync.bTurnWaitOpen = false;
    std::fill(std::begin(gTurnSync.abTurnReady), std::end(gTurnSync.abTurnReady), uint8_t{0});
    autosaveNetGame();
    if (optTurnTimer(g.Options) != 0) startTurnTimer();
}

// The tables follow the renumbering whatever page is up; the window refills only when shown.
void turnWaitPlayerLeft(int16_t player) {
    shiftDown(gTurnSync.abTurnReady, player);
    if (!gTurnSync.bTurnWaitOpen) return;
    turnWaitWindowFill(true);
    msgReadyForTurn(-1);
}

// ---- Computer turns ----

void msgAiTurnsBegin(int16_t player) {
    if (!barrierArrive(gTurnSync.abAiBegin, gTurnSync.bAiBeginWait, player)) return;
    // Each machine marked the invisible and the casters at its own start of the computer side's
    // turn, the host after its production and the others before it came: marked again here, every
    // machine plays the turn from the same marks.
    updateInvisibility();
    markArmiesWithSpells();
}

void msgAiTurnsEnd(int16_t player) {
    barrierArrive(gTurnSync.abAiEnd, gTurnSync.bAiEndWait, player);
}

void msgAiTurnsDone() {
    gTurnSync.bAiTurnWait = 0;
    gTurnSync.bAiTurnDone = 1;
}

void computerTurnPlayerLeft(int16_t player) {
    shiftDown(gTurnSync.abAiBegin, player);
    msgAiTurnsBegin(-1);
    // The host left: the new host stops waiting for him and plays on.
    if (player == 0 && gNet.nLocalPlayer == 0) gTurnSync.bAiTurnWait = 0;
    shiftDown(gTurnSync.abAiEnd, player);
    msgAiTurnsEnd(-1);
}

void syncComputerTurn() {
    gAiProgress = 0;
    if (g.bVictory) {
        if (g.bCampaign) return;
        g.nCurSide = static_cast<int16_t>(gTurnSequencer.currentSide());
        gameOverOpen(); // ends the game, unless a computer side won beside a person's side
        return;
    }
    xFlushEvents();
    gDialogStack.xCloseAll();
    const ComputerTurnPace pace;
    gTurnSequencer.setWaiting(true);
    startTurn(0);
    const bool network = gNet.nPlayers > 1;
    gTurnSync.bAiTurnWait = 1;
    gTurnSync.bAiTurnDone = 0;
    gTurnSync.bAiWaitDispatch = 0;
    if (network) {
        postAiTurnsBegin();
        pumpWhile(gTurnSync.bAiBeginWait, "the players at the start of a computer turn", dispatchNothing);
        gTurnSync.bAiBeginWait = 1;
    }
    // Who plays is decided after the first barrier: a host who left before it is already replaced.
    playOrFollowComputerTurn();
    if (network) passBarrier(postAiTurnsEnd, gTurnSync.bAiEndWait);
}

void msgAiProgress(int16_t value, int16_t relative, int16_t maximum) {
    int v = value;
    if (relative != 0) v = std::min<int>(gAiProgress + value, maximum);
    gAiProgress = static_cast<int16_t>(std::clamp(v, 0, 99));
}

// ---- Side assignment of a loaded network game ----

int16_t nextClaimState(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return -1;
    switch (gTurnSync.abClaimState[side]) {
    case kClaimFree: {
        const bool holdsOne =
            std::count(std::begin(gTurnSync.abClaimState), std::end(gTurnSync.abClaimState), kClaimOwn) > 0;
        return holdsOne ? kClaimComputer : kClaimOwn;
    }
    case kClaimOwn:
        return kClaimComputer;
    case kClaimComputer:
        return kClaimFree;
    default:
        return -1;
    }
}

bool sideAssignCanStart() {
    int claimed = 0;
    for (uint8_t st : gTurnSync.abClaimState) claimed += st == kClaimOwn || st == kClaimOther;
    return gNet.nLocalPlayer == 0 && claimed >= gNet.nPlayers;
}

void sideAssignOpen() {
    std::fill(std::begin(gTurnSync.abClaimPlayer), std::end(gTurnSync.abClaimPlayer), uint8_t{0});
    for (int16_t s = 0; s < kPlayingSides; ++s)
        gTurnSync.abClaimState[s] = !isLiveSide(s)    ? kClaimOut
                                    : isPersonSide(s) ? kClaimFree
                                                      : kClaimComputer;
    gTurnSync.bSideAssignOpen = true;
    sideAssignWindowOpen();
}

// The host passes a claim on only for a side in play that nobody else holds, and a player takes
// at most one side.
void msgClaimSide(int16_t player, int16_t side, int16_t state) {
    if (gNet.nLocalPlayer != 0 || !gTurnSync.bSideAssignOpen) return;
    if (!isTablePlayer(player) || side < 0 || side >= kPlayingSides) return;
    if (state != kClaimFree && state != kClaimOwn && state != kClaimComputer) return;
    const uint8_t now = gTurnSync.abClaimState[side];
    if (now == kClaimOut) return;
    const bool held = now == kClaimOwn || now == kClaimOther;
    if (held && gTurnSync.abClaimPlayer[side] != player) return;
    if (state == kClaimOwn && !held)
        for (int16_t s = 0; s < kPlayingSides; ++s)
            if ((gTurnSync.abClaimState[s] == kClaimOwn || gTurnSync.abClaimState[s] == kClaimOther) &&
                gTurnSync.abClaimPlayer[s] == player)
                return;
    postSideClaimState(player, side, state);
}

void msgSideClaimState(int16_t player, int16_t side, int16_t state) {
    if (!gTurnSync.bSideAssignOpen || side < 0 || side >= kPlayingSides || !isTablePlayer(player)) return;
    if (gTurnSync.abClaimState[side] == kClaimOut) return;
    switch (state) {
    case kClaimFree:
        gTurnSync.abClaimState[side] = kClaimFree;
        gTurnSync.abClaimPlayer[side] = 0;
        break;
    case kClaimOwn:
        gTurnSync.abClaimState[side] = player == gNet.nLocalPlayer ? kClaimOwn : kClaimOther;
        gTurnSync.abClaimPlayer[side] = static_cast<uint8_t>(player);
        break;
    case kClaimComputer:
        gTurnSync.abClaimState[side] = kClaimComputer;
        gTurnSync.abClaimPlayer[side] = 0;
        break;
    default:
        return;
    }
    sideAssignWindowFill(false);
}

void msgSideAssignment(const uint8_t states[8], const uint8_t players[8]) {
    if (gTurnSync.bSideAssignOpen) sideAssignWindowClose();
    gTurnSync.bSideAssignOpen = false;
    int16_t own = -1;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!isLiveSide(s)) continue;
        SideRec& side = g.Side[s];
        const bool person = (states[s] == kClaimOwn || states[s] == kClaimOther) && isTablePlayer(players[s]);
        if (!person) {
            if (side.nController == kControllerPerson) side.nController = kComputerLevel3;
            side.nPlayer = 0;
            continue;
        }
        side.nController = kControllerPerson;
        side.nPlayer = players[s];
        if (own < 0 && players[s] == gNet.nLocalPlayer) own = s;
    }
    if (own < 0) own = 0;
    g.nViewSide = own;
    g.nCurSide = own;
    gTurnSequencer.setCurrentSide(own);
    rebuildFog(own);
    applyExplorationView(own, 0);
    const int16_t capital = g.Side[own].nCapital;
    if (capital >= 0 && capital < kMaxCities) gMapView.centreOn(g.City[capital].nX, g.City[capital].nY, 0, 0);
    mainScreenOpen(1);
    if (optTurnTimer(g.Options) != 0) startTurnTimer();
    g.nWatchMode = 2;
}

void msgSideAssignmentCancel() {
    if (gTurnSync.bSideAssignOpen) sideAssignWindowClose();
    gTurnSync.bSideAssignOpen = false;
    mainMenuOpen();
}

void sideAssignPlayerLeft(int16_t player) {
    if (!gTurnSync.bSideAssignOpen) return;
    const char* text = gTextTable.xGetString(kPlayerLeftText, static_cast<uint16_t>(player + 1));
    sideAssignWindowClose();
    gTurnSync.bSideAssignOpen = false;
    messageBoxOpen("", text ? text : "");
}
