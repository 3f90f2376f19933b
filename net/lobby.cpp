/*
 * Takes a network game from creating or joining to its start or break-up. createLobbyGame or
 * joinLobbyGame sets up the session; after that lobbyTick has to be called regularly, as it
 * receives messages, answers searches and carries out closings that events have put off. The list
 * of players changes through onLobbyEvent, which the host also calls to enter itself. The window
 * is reached through optional callbacks, so the lobby also works with none set.
 */
#include "net/lobby.h"

#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "platform/socket.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// Rows 0 to gLobbyCount - 1 are used without gaps and the rest hold kNetFreeSlot. A row number
// ties an id to its name in gLobbyNames, so both arrays must change together.
int16_t gLobbyCount = 0;
uint32_t gLobbyIds[kLobbyRows] = {kNetFreeSlot, kNetFreeSlot, kNetFreeSlot, kNetFreeSlot,
                                  kNetFreeSlot, kNetFreeSlot, kNetFreeSlot, kNetFreeSlot,
                                  kNetFreeSlot, kNetFreeSlot, kNetFreeSlot, kNetFreeSlot,
                                  kNetFreeSlot, kNetFreeSlot, kNetFreeSlot, kNetFreeSlot};
LobbyWindowCalls gLobbyWindow;

namespace {

// True on the machine that created the game. Closing a session does not reset it, so it speaks of
// the last create or join, not of a session being open.
bool gCreating = false;
bool gInLobby = false;
bool gClosePending = false;
char gPlayerName[kLobbyNameSize] = {};
GameAnnouncer gAnnouncer;
std::string gGameName;

void setState(int16_t state) {
    if (gLobbyWindow.pfnSetState) gLobbyWindow.pfnSetState(state);
}

void message(const char* text) {
    if (gLobbyWindow.pfnMessage) gLobbyWindow.pfnMessage(text);
}

void redrawList() {
    if (gLobbyWindow.pfnRedrawList) gLobbyWindow.pfnRedrawList();
}

// The field is cleared first, so a null name becomes an empty one and no end of a longer earlier
// name remains. kLobbyNameKept has to stay below kLobbyNameSize for the terminator to survive.
void keepName(char (&field)[kLobbyNameSize], const char* name) {
    std::memset(field, 0, sizeof field);
    if (name) std::memcpy(field, name, strnlen(name, kLobbyNameKept));
}

void sendLobbyPlayer(int16_t id, uint32_t player, const char* name) {
    // Zeroed because the copy leaves the last byte alone, which ends the name, and because the
    // whole record is sent.
    LobbyPlayerRec rec{};
    rec.dwPlayerId = player;
    std::memcpy(rec.szName, name, strnlen(name, sizeof rec.szName - 1));
    xNetTransmit(id, &rec, sizeof rec, true);
}

// Called after each change of the list so that searchers see the current count. Without a
// transport the port is 0, and searchGames discards such an answer.
void updateAnnouncer() {
    if (gAnnouncer.running())
        gAnnouncer.setGame(gGameName, gNetTransport ? gNetTransport->listenPort() : 0, gLobbyCount,
                           kLobbyMaxPlayers);
}

// The transport takes names of 31 printable characters at most.
std::string transportName(const std::string& name) {
    std::string kept;
    // The cast keeps bytes from 0x80 up from counting as negative, which would drop them with the
    // control characters. A tab inside a name simply vanishes: "A", tab, "B" becomes "AB".
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
            kept.size() < sizeof(LobbyPlayerRec::szName) - 1)
            kept += c;
    return kept;
}

platform::NetConfig lobbyConfig() {
    platform::NetConfig config = gNet.xTransportConfig();
    config.shortName = config.longName = transportName(gPlayerName);
    return config;
}

// The session is closed before the window is told, so its callbacks already find the lobby closed.
void failSession(const char* text, int16_t state) {
    closeLobbySession();
    message(text);
    setState(state);
}

} // namespace

const char* lobbyPlayerName() {
    return gPlayerName;
}

void clearLobby() {
    gLobbyCount = 0;
    std::fill(std::begin(gLobbyIds), std::end(gLobbyIds), kNetFreeSlot);
    std::memset(gLobbyNames, 0, sizeof gLobbyNames);
}

void onLobbyEvent(int32_t kind, int32_t add, const char* name, uint32_t playerId) {
    switch (kind) {
    case kLobbyPlayerAdded: {
        // The host sends the whole list whenever a player is added, so known players arrive
        // repeatedly. They stop here, before a second row is made or the list is sent out again.
        if (std::find(gLobbyIds, gLobbyIds + gLobbyCount, playerId) != gLobbyIds + gLobbyCount) return;
        if (add && playerId != kNetFreeSlot && gLobbyCount < kLobbyMaxPlayers) {
            keepName(gLobbyNames[gLobbyCount], name);
            gLobbyIds[gLobbyCount++] = playerId;
            redrawList();
            updateAnnouncer();
        }
        // Every joiner learns every name, in the host's order.
        if (gCreating && gLobbyCount >= 2)
            for (int i = 0; i < gLobbyCount; ++i)
                sendLobbyPlayer(MSG_LOBBY_PLAYER, gLobbyIds[i], gLobbyNames[i]);
        return;
    }
    case kLobbyPlayerRemoved: {
        uint32_t* end = gLobbyIds + gLobbyCount;
        uint32_t* at = std::find(gLobbyIds, end, playerId);
        if (at == end) return;
        const auto row = static_cast<size_t>(at - gLobbyIds);
        // Ids and names close the gap alike, then the freed last row is cleared. With 4 players
        // and row 1 removed, 4 - 1 - 1 = 2 names move up, from rows 2 and 3.
        std::copy(at + 1, end, at);
        std::memmove(gLobbyNames[row], gLobbyNames[row + 1],
                     (static_cast<size_t>(gLobbyCount) - 1 - row) * kLobbyNameSize);
        --gLobbyCount;
        gLobbyIds[gLobbyCount] = kNetFreeSlot;
        std::memset(gLobbyNames[gLobbyCount], 0, kLobbyNameSize);
        redrawList();
        updateAnnouncer();
        return;
    }
    case kLobbyHostCancelled:
        gInLobby = false;
        message("The host has cancelled this game");
        setState(1);
        // Only noted here, since this event can come from within xNetReceive; lobbyTick closes the
        // session once receiving has returned.
        gClosePending = true;
        return;
    case kLobbyStart:
        // Makes lobbyTick stop receiving. The session itself stays open for the game, and only the
        // announcer ends.
        gLobbyDone = 1;
        gInLobby = false;
        gAnnouncer.stop();
        return;
    default:
        return;
    }
}

bool createLobbyGame(const char* gameName, const char* playerName, const LobbyAddress& where) {
    closeLobbySession();
    clearLobby();
    keepName(gPlayerName, playerName);
    gCreating = true;
    gGameName = gameName ? gameName : "";
    gNet.pfnLobbyEvent = onLobbyEvent;
    gNet.pAppGuid = kGameAppId;
    gNet.nMaxPlayers = kLobbyMaxPlayers;
    // Needs the player name stored above, because lobbyConfig reads it from gPlayerName.
    platform::NetConfig config = lobbyConfig();
    config.session = transportName(gGameName);
    config.bindAddress = where.bindAddress;
    config.port = where.port;
    std::string error;
    auto transport = platform::netHost(config, error);
    if (!transport) {
        message("Error creating a session");
        setState(2);
        return false;
    }
    gNet.bSolo = 0;
    xNetAttach(std::move(transport));
    // Hosting goes on without the announcer: a failure is only logged, and players who know the
    // address can still join.
    if (!gAnnouncer.start(where.bindAddress, where.searchPort, error))
        xDebugLog(0, "lobby: searches will not find this game: %s\n", error.c_str());
    gInLobby = true;
    setState(5);
    // The host enters itself the way a joiner is entered and takes row 0 of the list just cleared.
    // This has to follow the announcer's start, since updateAnnouncer does nothing while it is not
    // running.
    onLobbyEvent(kLobbyPlayerAdded, 1, gPlayerName, gOwnPlayerId);
    return true;
}

bool joinLobbyGame(uint32_t ipv4, uint16_t port, const char* playerName, int waitMs) {
    closeLobbySession();
    clearLobby();
    keepName(gPlayerName, playerName);
    gCreating = false;
    gNet.pfnLobbyEvent = onLobbyEvent;
    gNet.pAppGuid = kGameAppId;
    gNet.nMaxPlayers = kLobbyMaxPlayers;
    platform::NetConfig config = lobbyConfig();
    std::string error;
    auto transport = platform::netJoin(config, platform::ipv4Text(ipv4), port, error);
    if (!transport) {
        failSession("Error opening session", 2);
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // The new transport is not attached yet, so it is polled directly here. The caller is blocked
    // until the state changes or waitMs has passed, and running out of time is treated like a
    // refusal.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
    while (transport->state() == platform::NetState::Joining && Clock::now() < end) transport->poll(20);
    if (transport->state() != platform::NetState::Open) {
        failSession("Error opening session", 2);
        return false;
    }
    gNet.bSolo = 0;
    xNetAttach(std::move(transport));
    gInLobby = true;
    // Only announces this player. Its own row is not added here but comes with the list the host
    // sends back, which keeps the rows in the host's order.
    sendLobbyPlayer(MSG_LOBBY_PLAYER, gOwnPlayerId, gPlayerName);
    setState(5);
    return true;
}

std::vector<FoundGame> searchLobbyGames(const std::vector<uint32_t>& targets, uint16_t searchPort,
                                        int timeoutMs) {
    std::vector<FoundGame> found = searchGames(targets, searchPort, timeoutMs);
    if (found.empty()) {
        message("No sessions were found to connect to");
        setState(3);
    }
    return found;
}

void lobbyTick() {
    if (gNetTransport && !gLobbyDone) {
        xNetReceive();
        // The transport is tested again because handling a message may have dropped it. gInLobby
        // limits the report to a lobby still in progress, so a loss after the host's cancellation
        // brings no second message.
        if (gNetTransport && gNetTransport->state() == platform::NetState::Lost && gInLobby) {
            gInLobby = false;
            failSession("The connection to the game was lost", 1);
            return;
        }
    }
    gAnnouncer.poll();
    if (gClosePending) {
        gClosePending = false;
        closeLobbySession();
    }
}

// Tells the others but does not close the session; that is left to closeLobbySession. Clearing
// gInLobby makes a second call send nothing.
void leaveLobby() {
    if (!gInLobby || !gNetTransport) return;
    gInLobby = false;
    if (gCreating)
        xNetTransmit(MSG_LOBBY_HOST_CANCELLED, nullptr, 0, true);
    else
        sendLobbyPlayer(MSG_PLAYER_LEFT, gOwnPlayerId, gPlayerName);
}

bool startLobbyGame() {
    if (!gCreating || !gInLobby || !gNetTransport) return false;
    LobbyStartRec table;
    // The whole array is copied, free rows included, so the receivers get the same row numbers as
    // the host.
    std::copy(std::begin(gLobbyIds), std::end(gLobbyIds), table.adwPlayerId);
    // The state changes only once the message has been sent, so after a failure the lobby is still
    // open and the start can be tried again.
    if (!xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true)) return false;
    gSessionRunning = 1;
    gLobbyDone = 1;
    gInLobby = false;
    gAnnouncer.stop();
    return true;
}

// May be called with no session open, as create and join do at their beginning; then only the
// announcer and the flag are affected. The list of players is left as it is, which is why those
// two call clearLobby as well.
void closeLobbySession() {
    gAnnouncer.stop();
    gInLobby = false;
    if (gNetTransport) gNet.xLeave();
}
