#include "rules/session_events.h"

#include <cstring>

#include "dialogs/common_dialogs.h"
#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/turn_loop.h"
#include "net/lobby_names.h"
#include "net/scenario_check.h"
#include "net/turn_sync.h"
#include "net/waiting_room.h"
#include "platform/message_box.h"
#include "rules/attack_requests.h"
#include "rules/movement.h"
#include "rules/side_production.h"
#include "setup/game_setup.h"
#include "setup/load_browser.h"
#include "world/game_state.h"

uint8_t gNetworkGame = 0;

namespace {

constexpr const char* kErrorCaption = "Error!";
constexpr const char* kAlreadyStarted = "That game has already started";
constexpr const char* kRemovedByHost = "The host has removed you from the game";
constexpr uint16_t kPlayerLeftText = 255;
constexpr uint16_t kNewHostText = 256;
constexpr int16_t kNoticeTenths = 50;
constexpr uint16_t kComputerLevel3 = 2;

// A text of the table shown on the map as it stands: it is data, never a format.
void noticeOnMap(uint16_t group, uint16_t variant) {
    const char* text = gTextTable.xGetString(group, variant);
    if (text && *text) postMapMessage(text, kNoticeTenths);
}

void turnedAway() {
    if (!gSessionRunning)
        platform::showMessageBox(kErrorCaption, kAlreadyStarted);
    else
        messageBoxOpen(kRemovedByHost, nullptr);
    gNet.xLeave();
    gVorn.xPostQuit(0);
}

// Every table indexed by player number follows the session's renumbering.
void playerLeft(int16_t p) {
    noticeOnMap(kPlayerLeftText, static_cast<uint16_t>(p + 1));
    if (p == 0 && gNet.nLocalPlayer == 0) {
        noticeOnMap(kNewHostText, 0);
        startMovementTimer(); // the host's duties: the movement steps
    }
    // Every side the player played goes to the computer, so no live side is left without a player.
    // A battle his machine was fighting never reports its end: its target is free again, or no
    // stack could step there or leave it. A walk of his stack ends where it stands: the host would
    // step it on into the next round, where each machine has dropped the stacks' selections at its
    // own turn start, before or after the step.
    for (int s = 0; s < kPlayingSides; ++s) {
        SideRec& side = g.Side[s];
        if (side.nPlayer == p) {
            releaseAttackTarget(static_cast<int16_t>(s));
            msgMoveStop(static_cast<int16_t>(s), kMoveNone);
        }
        if (side.nPlayer == p && side.bInGame && side.bAlive && side.nController == kControllerPerson)
            side.nController = kComputerLevel3;
    }
    for (int s = 0; s < kSides; ++s)
        if (g.Side[s].nPlayer > p) --g.Side[s].nPlayer;
    if (p >= 0 && p < kLobbyRows) {
        std::memmove(gLobbyNames[p], gLobbyNames[p + 1],
                     static_cast<size_t>(kLobbyRows - 1 - p) * kLobbyNameSize);
        std::memset(gLobbyNames[kLobbyRows - 1], 0, kLobbyNameSize);
    }
    gNetworkGame = gNet.nPlayers > 1 ? 1 : 0;

    dropPlayerFromEndTurn(p);
    turnWaitPlayerLeft(p);
    stopProductionWait(p);
    netWaitingRoomRemovePlayer(p);
    scenarioCheckPlayerLeft(p);
    gameSetupPlayerLeft(p);
    loadGameBrowserPlayerLeft(p);
    sideAssignPlayerLeft(p);
    abortMoveWait(p);
    abortAttackWait(p);
    combatViewPlayerLeft(p);
    stopMoveAll(p);
    computerTurnPlayerLeft(p);
}

} // namespace

void msgSessionEvent(int16_t kind, int16_t player) {
    if (kind == MSG_GAME_ALREADY_STARTED)
        turnedAway();
    else if (kind == MSG_PLAYER_LEFT && player >= 0 && player < kNetPlayerSlots)
        playerLeft(player);
}
