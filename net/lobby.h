#pragma once
// The lobby of a network game: creating a game (this machine hosts), joining one found by a search
// or at a typed address, the list of the players present, leaving, the host's cancel and Start Game,
// which makes the host's list order every machine's player table (the host is player 0).
//
// The session checks what peers send before the lobby hears of it (lobby control messages from the
// host only, a departure only about the sender himself); the list here is bounded to the players a
// game takes, ignores an id already listed and keeps every name terminated.

#include <cstdint>
#include <string>
#include <vector>

#include "net/game_search.h"
#include "net/lobby_names.h"

inline constexpr int kLobbyMaxPlayers = 8;
inline constexpr int kLobbyNameKept = kLobbyNameSize - 1; // 40 characters in a row

extern int16_t gLobbyCount;
extern uint32_t gLobbyIds[kLobbyRows];

// What the lobby asks of the window that shows it; null entries are skipped.
struct LobbyWindowCalls {
    void (*pfnSetState)(int16_t state) = nullptr;   // the start-up window's state
    void (*pfnMessage)(const char* text) = nullptr; // an error box titled "Error"
    void (*pfnRedrawList)() = nullptr;              // the list of players changed
};
extern LobbyWindowCalls gLobbyWindow;

// Where a game is hosted or joined: the session's address and port, and the search's port.
struct LobbyAddress {
    std::string bindAddress = "0.0.0.0"; // the host listens here
    uint16_t port = 0;                   // the session's TCP port; 0: any free one (hosting)
    uint16_t searchPort = kGameSearchPort;
};

// The session's lobby callback (set as gNet.pfnLobbyEvent).
void onLobbyEvent(int32_t kind, int32_t add, const char* name, uint32_t playerId);
void clearLobby();

// This machine hosts `gameName`; the lobby opens (state 5) with the host at its head. False, with the
// window told why (state 2), when the session cannot be made.
bool createLobbyGame(const char* gameName, const char* playerName, const LobbyAddress& where);
// Joins the game at the address: the lobby opens (state 5) once this machine is welcomed and has
// announced itself. False, with the window told why (state 2), when the join fails.
bool joinLobbyGame(uint32_t ipv4, uint16_t port, const char* playerName, int waitMs);
// A search of the targets (the broadcast address, or a typed one); when nothing answers, the window
// is told so and goes back to the connection list (state 3).
std::vector<FoundGame> searchLobbyGames(const std::vector<uint32_t>& targets, uint16_t searchPort,
                                        int timeoutMs);
// The lobby's timer: takes in what the session received, answers searches on the host, and closes
// the session after the host cancelled.
void lobbyTick();
// Leaving the lobby: the host cancels the game for all, a joiner says he left.
void leaveLobby();
// The host's Start Game: the list becomes every machine's player table.
bool startLobbyGame();
void closeLobbySession();

// The player's own name, kept for the lobby messages.
const char* lobbyPlayerName();
