// The network session: every game message a side posts goes through gNet, which sends it to the
// other machines and hands it to this machine's message handler at once; received messages reach the
// same handler when the session is polled. Alone there is no transport and every message is handled
// on the spot. The session also keeps the table of player slots (slot 0 is the host), turns the
// transport's events into messages with negative ids, and carries the lobby's own messages.
//
// What comes from a peer is checked here before anything acts on it: the sender's slot is the one of
// the connection the message came by, whatever its header says; lobby control messages and the
// refusal are taken from the host only; a player table must be well formed and hold this machine;
// lobby names are terminated; a message longer than a record is dropped.
//
// A message is handled whole before the next one from the wire: what arrives while a handler runs
// (a handler that posts, flushes or waits pumps the session) is kept, in order, until the handler
// has returned, so that no machine applies another player's message in the middle of one at a
// moment of its own. Only the ids the game lets through (the marks of a shared wait, which nothing
// else reads) and the session's own events are taken at once; a player who leaves meanwhile has his
// kept messages handed out first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class NetTransport;
struct NetConfig;
} // namespace platform

// Ids of the session and the lobby; game messages have positive ids.
enum : int16_t {
    MSG_LOBBY_PLAYER = -1,         // lobby: {u32 player id, char name[32]}
    MSG_LOBBY_START = -2,          // lobby: u32 player id[16], the slot table, host first
    MSG_LOBBY_HOST_CANCELLED = -3, // lobby: none
    MSG_PLAYER_LEFT = -4,  // lobby form {u32 player id, char name[32]}; session form: nPlayer = former slot
    MSG_BECAME_HOST = -5,  // made here from the transport's event
    MSG_SESSION_LOST = -6, // made here from the transport's event
    MSG_GAME_ALREADY_STARTED = -7, // bare header from the host to one player
};

constexpr int kNetPlayerSlots = 16;
constexpr int kNetHeaderSize = 4;
constexpr int kNetMaxPayload = 352;
constexpr uint32_t kNetFreeSlot = 0xFFFFFFFF;

// Lobby event kinds handed to pfnLobbyEvent.
enum : int32_t { kLobbyPlayerAdded = 0, kLobbyPlayerRemoved = 1, kLobbyHostCancelled = 2, kLobbyStart = 3 };

#pragma pack(push, 1)
struct GameMsgRec {
    int16_t nId;
    uint16_t nPlayer; // sender's slot (0 the host); for the session's -4 the slot of the player who left
    uint8_t abPayload[kNetMaxPayload];
};
static_assert(sizeof(GameMsgRec) == 356);
static_assert(offsetof(GameMsgRec, abPayload) == kNetHeaderSize);

struct LobbyPlayerRec { // -1, and the lobby form of -4
    uint32_t dwPlayerId;
    char szName[32];
};
static_assert(sizeof(LobbyPlayerRec) == 36);

struct LobbyStartRec { // -2
    uint32_t adwPlayerId[kNetPlayerSlots];
};
static_assert(sizeof(LobbyStartRec) == 64);
#pragma pack(pop)

class xcNet {
public:
    // The game's handler gets each message with its payload's length in bytes (0 to 352); the record
    // lives only for the call.
    using MessageHandler = void (*)(const GameMsgRec* msg, uint16_t payloadSize);
    // Runs the start-up window with room for both names (31 characters each); 0 when the session is
    // ready, else a code that ends the program.
    using ConnectCallback = int16_t (*)(char* shortName, char* longName);
    using LobbyEvent = void (*)(int32_t kind, int32_t redraw, const char* name, uint32_t playerId);
    // True for a game id that may be handled while another message is being handled.
    using NestedFilter = bool (*)(int16_t id);

    xcNet();

    int16_t nStatus = 0;      // the result of the last open
    int16_t nPlayers = 1;     // players in the session, 1 alone
    int16_t nLocalPlayer = 0; // this machine's slot; 0 is the host
    // The most players the game takes: the host turns away a newcomer beyond it, and a player table
    // holding more is refused.
    int16_t nMaxPlayers = kNetPlayerSlots;
    char szShortName[32] = {};
    char szLongName[32] = {};
    uint32_t bSolo = 0;
    char szIniName[32] = {};
    MessageHandler pfnMessageHandler = nullptr;
    ConnectCallback pfnConnect = nullptr;
    LobbyEvent pfnLobbyEvent = nullptr;   // set by the start-up window; may be null
    NestedFilter pfnTakeNested = nullptr; // null: nothing from the wire while a handler runs
    // True for a request only the host acts on and answers: a new host answers the one its
    // departed predecessor numbered last and left unanswered.
    NestedFilter pfnHostAnswers = nullptr;
    uint32_t dwPlayerId[kNetPlayerSlots];
    const void* pAppGuid = nullptr; // the start-up window's own

    // Reads the settings file: a missing file or a first line "SOLO" (any case) means playing alone;
    // else lines 2 and 3 are the names and the connect callback runs. 0, or the callback's code (the
    // session is then single-player and the caller ends the program).
    int16_t xOpen(const char* iniName, MessageHandler handler, ConnectCallback connect);
    void xUseSolo();
    int16_t xConnect();
    // Sends a game message to every player and handles it here before returning. False when the
    // payload is over 352 bytes (nothing happens then) or the transport refused it.
    bool xSend(int16_t id, const void* data, int size);
    void xPoll();
    // Hands one message to the handler; messages from the wire wait while it runs.
    void xDeliver(const GameMsgRec* msg, uint16_t payloadSize);
    // Sends what is queued and closes the session.
    void xLeave();
    // Tells the player in the slot that he is turned away and disconnects him; his departure
    // follows as if he had left.
    void xKickPlayer(int16_t index);

    void xRecount();
    int16_t xFindPlayer(uint32_t id) const;
    // Removes a slot other than this machine's own; the slots above move down.
    void xRemovePlayer(int16_t index);

    // The id whose lobby messages are taken: slot 0 once the table is set, else the transport's host.
    uint32_t xHostId() const;
    bool xTableSet() const { return dwPlayerId[0] != kNetFreeSlot; }
    // A transport configuration with this machine's names and the engine's log.
    platform::NetConfig xTransportConfig() const;

    // The lobby's count before the table exists: the other players seen, each counted once.
    void xLobbyAdd(uint32_t id);
    bool xLobbyRemove(uint32_t id);

private:
    uint32_t adwLobbyIds[kNetPlayerSlots];
    int16_t nLobbyIds = 0;
};

extern xcNet gNet;

// While held, what comes from the wire waits, in order, except the marks of a shared wait (the
// ids `passes` names, and those a handler takes): a
// driver that moves the turn on outside any handler holds the session meanwhile, so that every
// machine moves it on between the same two messages.
void xNetHold(bool on, xcNet::NestedFilter passes = nullptr);

// Held by a wait for what other machines send. A departure that comes while a handler runs is
// handed out at once only while such a wait runs (it may be what ends the wait); else it waits its
// turn behind what came before it, as everything else does.
class NetPeerWaitScope {
public:
    NetPeerWaitScope();
    ~NetPeerWaitScope();
    NetPeerWaitScope(const NetPeerWaitScope&) = delete;
    NetPeerWaitScope& operator=(const NetPeerWaitScope&) = delete;
};

// Held by code that runs game handlers other than through xDeliver (a queue of its own): while one
// is alive, messages from the wire wait as they do for a handler.
class NetHandlingScope {
public:
    NetHandlingScope();
    ~NetHandlingScope();
    NetHandlingScope(const NetHandlingScope&) = delete;
    NetHandlingScope& operator=(const NetHandlingScope&) = delete;
};

// The session's transport, null when playing alone. The connect callback makes it with
// platform::netHost or netJoin and hands it over with xNetAttach once it is open.
extern std::unique_ptr<platform::NetTransport> gNetTransport;
extern uint32_t gOwnPlayerId;   // this machine's player id in the transport
extern uint32_t gIsHost;        // this machine is the host
extern uint32_t gLobbyDone;     // the start message was sent or received
extern uint32_t gHostCancelled; // the host cancelled while in the lobby
extern uint8_t gSessionRunning; // the game has started: the host turns newcomers away

// Sets gNetTransport, gOwnPlayerId and gIsHost from an open transport.
void xNetAttach(std::unique_ptr<platform::NetTransport> transport);

// Builds, sends and (for game messages) hands out one message. `system` marks the lobby's -1 to -4,
// which are sent even with one player and not handed to this machine's handler; sending -2 sets
// the table here too.
bool xNetTransmit(int16_t id, const void* data, int size, bool system);
// Takes in what has come (waiting up to `waitMs` for something) and hands out everything received.
void xNetReceive(int waitMs = 0);
