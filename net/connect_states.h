#pragma once
// The start-up window's states and what its buttons and keys do, apart from how it is drawn:
//   0 the screen size and video radios (they stay through every state), 1 single or network play,
//   2 the player's name, 3 the ways to connect (and the game's name when creating),
//   4 the games found, 5 the lobby.
// The window that shows it reads the state here, forwards its presses, keys and timer ticks, and
// redraws when told.

#include <cstdint>
#include <string>
#include <vector>

#include "net/game_search.h"
#include "net/lobby.h"
#include "net/startup_settings.h"

enum : int32_t {
    kConnectSingle = 1001,
    kConnectMulti = 1002,
    kConnectScreen640 = 1004, // 1004-1006
    kConnectVideoNone = 1007, // 1007-1009
    kConnectCreate = 1010,
    kConnectJoin = 1011,
    kConnectCancel = 1012,
    kConnectPlayerEdit = 1013,
    kConnectSelect = 1014,
    kConnectGameEdit = 1015,
    kConnectMethodList = 1016,
    kConnectJoinGame = 1017,
    kConnectSessionList = 1018,
    kConnectStart = 1019,
    kConnectAddressEdit = 1020, // the typed address, for the address way of connecting
};

// The ways to connect, in the connection list's order.
enum : int16_t { kConnectBySearch = 0, kConnectByAddress = 1 };
inline constexpr uint16_t kGameSessionPort = 47614;

enum class ConnectEnd { Running, Play, Quit };

struct ConnectWindowState {
    int16_t nState = -1;
    uint16_t nResolution = kScreenChoice640;
    uint16_t nVideo = 2;
    bool bCreating = false;
    bool bSearching = false;
    bool bReceiveBusy = false;
    ConnectEnd end = ConnectEnd::Running;
    char szGameName[kStartupNameSize] = {};
    char szPlayerName[kStartupNameSize] = {};
    std::string address; // the typed address, "host" or "host:port"
    std::vector<std::string> methods;
    std::vector<FoundGame> sessions;
    int nMethod = 0;  // the connection list's selection
    int nSession = 0; // the session list's selection
    // Where this machine hosts and searches; tests move it to ports of their own.
    LobbyAddress where{"0.0.0.0", kGameSessionPort, kGameSearchPort};
    int nSearchMs = kGameSearchMs;
    int nJoinMs = 5000;
};
extern ConnectWindowState gConnect;

// What the window does for the logic; null entries are skipped.
struct ConnectWindowCalls {
    void (*pfnRepaint)() = nullptr;                 // the state's texts or lists changed
    void (*pfnMessage)(const char* text) = nullptr; // an error box titled "Error"
    void (*pfnWaitCursor)(bool on) = nullptr;       // while games are searched for
};
extern ConnectWindowCalls gConnectCalls;

// Reads the settings files and the names, and enters state 0, then 1.
void connectWindowStart(const char* gameName, const char* playerName);
void setConnectState(int16_t state);
// The text of an edit: the player's name (1013), the game's (1015) or the typed address (1020).
void connectEdit(int32_t control, const char* text);
// The current entry of the connection list (1016) or the session list (1018).
void connectSelectEntry(int32_t list, int entry);
// A button, or a list's double click (1016 presses Select, 1018 Join).
void connectPress(int32_t control);
// Enter (13) presses the state's default button, Esc (27) its Cancel (or quits from state 1).
void connectKey(int32_t character);
// The window's timer: the lobby's network receive, never run inside itself.
void connectTick();
// The headings of the current state, for the window to draw.
const char* connectHeading();
// The host and port of a typed address ("host" takes the game's port); false when it is not one.
bool parseConnectAddress(const std::string& text, uint32_t& ipv4, uint16_t& port);
