#include "engine/net_session.h"

#include "engine/debug_log.h"
#include "engine/net_order.h"
#include "engine/text_file.h"
#include "platform/net_transport.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <strings.h>

xcNet gNet;
std::unique_ptr<platform::NetTransport> gNetTransport;
uint32_t gOwnPlayerId = kNetFreeSlot;
uint32_t gIsHost = 0;
uint32_t gLobbyDone = 0;
uint32_t gHostCancelled = 0;
uint8_t gSessionRunning = 0;

namespace {

constexpr int kNameKept = 31;
constexpr int kIniLineRead = 255;
constexpr uint16_t kLobbyPlayerSize = sizeof(LobbyPlayerRec);
constexpr uint16_t kLobbyStartSize = sizeof(LobbyStartRec);
constexpr size_t kMaxKept = 4096; // beyond this the rest stays in the transport's queue

int gHandling = 0;     // handlers running
int gPeerWaits = 0;    // NetPeerWaitScope
bool gHolding = false; // xNetHold
xcNet::NestedFilter gHoldPasses = nullptr;
std::deque<platform::NetEvent> gKept; // from the wire while a handler ran, in arrival order

void copyName(char (&field)[32], const char* text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, strnlen(text, kNameKept));
}

void logTransport(const char* line) {
    xDebugLog(0, "%s\n", line);
}

// One settings line; the rest of a longer line is skipped rather than read as the next line.
int32_t readIniLine(xcTextFile& file, char (&line)[kIniLineRead + 1]) {
    int32_t n = file.xReadLineAnyEnd(line, kIniLineRead);
    char rest[kIniLineRead + 1];
    if (n == kIniLineRead)
        while (file.xReadLineAnyEnd(rest, kIniLineRead) == kIniLineRead) {
        }
    return n;
}

// Why a player table cannot be installed, or null when it can.
const char* tableFault(const uint32_t* ids, uint32_t sender) {
    if (ids[0] != sender) return "its first slot is not the host";
    bool own = false;
    for (int i = 0; i < kNetPlayerSlots; ++i) {
        if (i >= gNet.nMaxPlayers && ids[i] != kNetFreeSlot)
            return "it holds more players than the game takes";
        if (ids[i] == kNetFreeSlot) {
            for (int j = i + 1; j < kNetPlayerSlots; ++j)
                if (ids[j] != kNetFreeSlot) return "it has a gap";
            break;
        }
        if (ids[i] == 0) return "it holds id 0";
        for (int j = 0; j < i; ++j)
            if (ids[j] == ids[i]) return "it holds an id twice";
        own |= ids[i] == gOwnPlayerId;
    }
    return own ? nullptr : "it does not hold this machine";
}

void useOrderCalls();

void installTable(const uint32_t* ids) {
    std::memcpy(gNet.dwPlayerId, ids, sizeof gNet.dwPlayerId);
    gNet.xRecount();
    gLobbyDone = 1;
    if (!gNetTransport) return;
    gNetTransport->setSuccession(std::vector<uint32_t>(ids, ids + gNet.nPlayers));
    useOrderCalls();
    orderStart(ids[0]);
}

void deliverEvent(int16_t id, uint16_t player) {
    GameMsgRec rec{};
    rec.nId = id;
    rec.nPlayer = player;
    gNet.xDeliver(&rec, 0);
}

void lobbyEvent(int32_t kind, int32_t redraw, const char* name, uint32_t id) {
    if (gNet.pfnLobbyEvent) gNet.pfnLobbyEvent(kind, redraw, name, id);
}

void dropMessage(uint32_t from, int16_t id, uint16_t size, const char* why) {
    xDebugLog(0, "net: dropped message %d (%u bytes) from player %u: %s\n", id, size, from, why);
}

// One message from the wire, already copied out of the transport's queue.
void handleNetMessage(uint32_t from, GameMsgRec& rec, uint16_t size) {
    bool fromHost = from == gNet.xHostId();
    int16_t slot = gNet.xFindPlayer(from);
    switch (rec.nId) {
    case MSG_LOBBY_PLAYER:
    case MSG_PLAYER_LEFT: {
        if (size != kLobbyPlayerSize) return dropMessage(from, rec.nId, size, "wrong size");
        LobbyPlayerRec p;
        std::memcpy(&p, rec.abPayload, sizeof p);
        p.szName[sizeof p.szName - 1] = 0;
        if (rec.nId == MSG_LOBBY_PLAYER) {
            if (!fromHost) return dropMessage(from, rec.nId, size, "not from the host");
            if (gIsHost) return;
            if (p.dwPlayerId != gOwnPlayerId) gNet.xLobbyAdd(p.dwPlayerId);
            lobbyEvent(kLobbyPlayerAdded, 1, p.szName, p.dwPlayerId);
        } else {
            // The host may report anyone leaving the lobby; a player only himself.
            if (!fromHost && p.dwPlayerId != from)
                return dropMessage(from, rec.nId, size, "names another player");
            gNet.xLobbyRemove(p.dwPlayerId);
            lobbyEvent(kLobbyPlayerRemoved, 0, nullptr, p.dwPlayerId);
        }
        return;
    }
    case MSG_LOBBY_START: {
        if (!fromHost) return dropMessage(from, rec.nId, size, "not from the host");
        if (size != kLobbyStartSize) return dropMessage(from, rec.nId, size, "wrong size");
        uint32_t ids[kNetPlayerSlots];
        std::memcpy(ids, rec.abPayload, sizeof ids);
        if (const char* fault = tableFault(ids, from)) return dropMessage(from, rec.nId, size, fault);
        installTable(ids);
        lobbyEvent(kLobbyStart, 0, nullptr, kNetFreeSlot);
        return;
    }
    case MSG_LOBBY_HOST_CANCELLED:
        if (!fromHost || size != 0) return dropMessage(from, rec.nId, size, "not from the host");
        gHostCancelled = 1;
        lobbyEvent(kLobbyHostCancelled, 0, nullptr, kNetFreeSlot);
        return;
    case MSG_GAME_ALREADY_STARTED:
        if (!fromHost || size != 0) return dropMessage(from, rec.nId, size, "not from the host");
        rec.nPlayer = 0;
        gNet.xDeliver(&rec, 0);
        return;
    default:
        if (rec.nId < 0) return dropMessage(from, rec.nId, size, "a session id from the wire");
        if (slot < 0) {
            // Once the table is set, a player outside it has no business in the game: no more of
            // his is read (the host turned him away, or he never was in it).
            if (gNet.xTableSet() && gNetTransport) gNetTransport->kick(from);
            return dropMessage(from, rec.nId, size, "the sender has no slot");
        }
        rec.nPlayer = static_cast<uint16_t>(slot);
        gNet.xDeliver(&rec, size);
    }
}

void onPlayerJoined(const platform::NetEvent& e) {
    if (!gIsHost) return;
    if (gSessionRunning || gNet.nPlayers >= gNet.nMaxPlayers) {
        // Turned away: he is told so, then disconnected, and nothing more of his is read.
        GameMsgRec rec{};
        rec.nId = MSG_GAME_ALREADY_STARTED;
        gNetTransport->sendTo(e.player, &rec, kNetHeaderSize);
        gNetTransport->kick(e.player);
        return;
    }
    gNet.xLobbyAdd(e.player);
    lobbyEvent(kLobbyPlayerAdded, 1, e.shortName.c_str(), e.player);
}

void onPlayerLeft(uint32_t id) {
    int16_t slot = gNet.xFindPlayer(id);
    if (slot >= 0) {
        gNet.xRemovePlayer(slot);
        deliverEvent(MSG_PLAYER_LEFT, static_cast<uint16_t>(slot));
    } else if (!gNet.xTableSet() && gNet.xLobbyRemove(id)) {
        // A player who vanished from the lobby without saying so must not stay listed.
        lobbyEvent(kLobbyPlayerRemoved, 0, nullptr, id);
    }
}

} // namespace

xcNet::xcNet() {
    std::fill(std::begin(dwPlayerId), std::end(dwPlayerId), kNetFreeSlot);
    std::fill(std::begin(adwLobbyIds), std::end(adwLobbyIds), kNetFreeSlot);
}

int16_t xcNet::xOpen(const char* iniName, MessageHandler handler, ConnectCallback connect) {
    nStatus = 0;
    pfnMessageHandler = handler;
    pfnConnect = connect;
    copyName(szIniName, iniName ? iniName : "");
    if (!iniName || !*iniName || !handler || !connect) {
        xUseSolo();
        return 0;
    }
    xcTextFile ini;
    char line[kIniLineRead + 1];
    if (!ini.xOpen(iniName, xcFile::kRead, 0)) {
        xUseSolo();
        return 0;
    }
    if (readIniLine(ini, line) >= 0 && strcasecmp(line, "SOLO") == 0) {
        ini.xClose();
        xUseSolo();
        return 0;
    }
    bSolo = 0;
    for (char(*name)[32] : {&szShortName, &szLongName})
        copyName(*name, readIniLine(ini, line) > 0 ? line : "Myself");
    ini.xClose();
    int16_t result = xConnect();
    if (result != 0) {
        nStatus = result;
        gNetTransport.reset();
        xUseSolo();
    }
    return result;
}

void xcNet::xUseSolo() {
    bSolo = 1;
    copyName(szShortName, "Solo");
    copyName(szLongName, "Solo");
    nLocalPlayer = 0;
    nPlayers = 1;
}

int16_t xcNet::xConnect() {
    nLocalPlayer = 0;
    nPlayers = 1;
    bSolo = 0;
    return pfnConnect ? pfnConnect(szShortName, szLongName) : 0;
}

bool xcNet::xSend(int16_t id, const void* data, int size) {
    return xNetTransmit(id, data, size, false);
}

void xcNet::xPoll() {
    if (gNetTransport) xNetReceive();
}

void xcNet::xDeliver(const GameMsgRec* msg, uint16_t payloadSize) {
    NetHandlingScope handling;
    if (pfnMessageHandler) pfnMessageHandler(msg, payloadSize);
}

void xcNet::xLeave() {
    gKept.clear();
    gHolding = false;
    gHoldPasses = nullptr;
    orderStop();
    if (!gNetTransport) return;
    gNetTransport->leave(2000);
    gNetTransport.reset();
}

void xcNet::xKickPlayer(int16_t index) {
    if (!gNetTransport || index < 0 || index >= kNetPlayerSlots) return;
    uint32_t id = dwPlayerId[index];
    if (id == kNetFreeSlot || id == gOwnPlayerId) return;
    GameMsgRec rec{};
    rec.nId = MSG_GAME_ALREADY_STARTED;
    gNetTransport->sendTo(id, &rec, kNetHeaderSize);
    gNetTransport->kick(id); // his departure follows as if he had left
}

void xcNet::xRecount() {
    nLocalPlayer = 0;
    nPlayers = 0;
    for (int i = 0; i < kNetPlayerSlots; ++i) {
        if (dwPlayerId[i] == gOwnPlayerId) nLocalPlayer = static_cast<int16_t>(i);
        if (dwPlayerId[i] != kNetFreeSlot) ++nPlayers;
    }
}

int16_t xcNet::xFindPlayer(uint32_t id) const {
    if (id == kNetFreeSlot) return -1;
    for (int i = 0; i < kNetPlayerSlots; ++i)
        if (dwPlayerId[i] == id) return static_cast<int16_t>(i);
    return -1;
}

void xcNet::xRemovePlayer(int16_t index) {
    // This machine's own slot stays: the index would otherwise name the next player.
    if (index < 0 || index >= kNetPlayerSlots || dwPlayerId[index] == kNetFreeSlot || index == nLocalPlayer)
        return;
    std::copy(dwPlayerId + index + 1, dwPlayerId + kNetPlayerSlots, dwPlayerId + index);
    dwPlayerId[kNetPlayerSlots - 1] = kNetFreeSlot;
    if (index < nLocalPlayer) --nLocalPlayer;
    if (nLocalPlayer == 0) gIsHost = 1;
    --nPlayers;
}

uint32_t xcNet::xHostId() const {
    if (xTableSet()) return dwPlayerId[0];
    return gNetTransport ? gNetTransport->hostId() : kNetFreeSlot;
}

platform::NetConfig xcNet::xTransportConfig() const {
    platform::NetConfig c;
    c.shortName = szShortName;
    c.longName = szLongName;
    c.log = logTransport;
    return c;
}

void xcNet::xLobbyAdd(uint32_t id) {
    if (id == kNetFreeSlot || nLobbyIds >= kNetPlayerSlots - 1) return;
    if (std::find(adwLobbyIds, adwLobbyIds + nLobbyIds, id) != adwLobbyIds + nLobbyIds) return;
    adwLobbyIds[nLobbyIds++] = id;
    if (!xTableSet()) nPlayers = static_cast<int16_t>(1 + nLobbyIds);
}

bool xcNet::xLobbyRemove(uint32_t id) {
    uint32_t* end = adwLobbyIds + nLobbyIds;
    uint32_t* at = std::find(adwLobbyIds, end, id);
    if (at == end) return false;
    std::copy(at + 1, end, at);
    adwLobbyIds[--nLobbyIds] = kNetFreeSlot;
    if (!xTableSet()) nPlayers = static_cast<int16_t>(1 + nLobbyIds);
    return true;
}

void xNetAttach(std::unique_ptr<platform::NetTransport> transport) {
    gKept.clear();
    orderStop();
    gNetTransport = std::move(transport);
    gOwnPlayerId = gNetTransport ? gNetTransport->ownId() : kNetFreeSlot;
    gIsHost = gNetTransport && gNetTransport->isHost();
}

bool xNetTransmit(int16_t id, const void* data, int size, bool system) {
    if (size < 0 || size > kNetMaxPayload || (size > 0 && !data)) {
        xDebugLog(0, "net: refused to send message %d of %d bytes\n", id, size);
        return false;
    }
    // Built on the stack: a handler that posts cannot overwrite a message still being handled.
    GameMsgRec rec{};
    rec.nId = id;
    rec.nPlayer = static_cast<uint16_t>(gNet.nLocalPlayer);
    if (size > 0) std::memcpy(rec.abPayload, data, static_cast<size_t>(size));
    uint32_t table[kNetPlayerSlots];
    if (system && id == MSG_LOBBY_START) {
        std::memcpy(table, rec.abPayload, sizeof table);
        const char* fault = size == kLobbyStartSize ? tableFault(table, gOwnPlayerId) : "wrong size";
        if (fault) {
            xDebugLog(0, "net: refused to send a player table: %s\n", fault);
            return false;
        }
    }
    if (!system && orderActive()) return orderPost(rec, static_cast<uint16_t>(size));
    bool sent = true;
    if (gNetTransport && (gNet.nPlayers >= 2 || system))
        sent = gNetTransport->sendToAll(&rec, static_cast<size_t>(size) + kNetHeaderSize);
    if (!system)
        gNet.xDeliver(&rec, static_cast<uint16_t>(size));
    else if (id == MSG_LOBBY_START)
        installTable(table);
    return sent;
}

namespace {

// An event the order took in: a numbered message, or what this host numbers as it hands it out.
bool orderEvent(const platform::NetEvent& e) {
    if (!orderActive()) return false;
    if (e.kind == platform::NetEventKind::PlayerLeft) return true;
    if (e.kind != platform::NetEventKind::Message || e.data.size() < 2) return false;
    int16_t kind = 0;
    std::memcpy(&kind, e.data.data(), sizeof kind);
    return kind == MSG_ORDER_SUBMIT || kind == MSG_ORDERED || kind == MSG_ORDER_FILL;
}

void handleEvent(platform::NetEvent& e) {
    if (orderEvent(e)) return orderDeliver(e);
    switch (e.kind) {
    case platform::NetEventKind::Message: {
        if (e.data.size() < kNetHeaderSize || e.data.size() > sizeof(GameMsgRec)) {
            int16_t id = 0;
            if (e.data.size() >= 2) std::memcpy(&id, e.data.data(), 2);
            dropMessage(e.player, id, static_cast<uint16_t>(std::min<size_t>(e.data.size(), 65535)),
                        "not a message record");
            break;
        }
        // Copied out, zero-filled: the handler reads nothing stale and nothing later received.
        GameMsgRec rec{};
        std::memcpy(&rec, e.data.data(), e.data.size());
        handleNetMessage(e.player, rec, static_cast<uint16_t>(e.data.size() - kNetHeaderSize));
        break;
    }
    case platform::NetEventKind::PlayerJoined:
        onPlayerJoined(e);
        break;
    case platform::NetEventKind::PlayerLeft:
        onPlayerLeft(e.player);
        break;
    case platform::NetEventKind::BecameHost:
        deliverEvent(MSG_BECAME_HOST, 0);
        break;
    case platform::NetEventKind::SessionLost:
        deliverEvent(MSG_SESSION_LOST, 0);
        break;
    }
}

// What may be handled while a handler runs: the session's events and the ids the game names.
// Held and no handler waits: a departure waits its turn too.
bool heldOutsideHandlers() {
    return gHolding && gHandling == 0;
}

// A numbered departure (or one this host numbers) goes before what came earlier only to end a wait.
bool departureAtOnce() {
    return gHandling > 0 ? gPeerWaits > 0 : !gHolding;
}

bool takenAtOnce(const platform::NetEvent& e) {
    if (e.kind == platform::NetEventKind::PlayerLeft && orderEvent(e)) return departureAtOnce();
    if (e.kind != platform::NetEventKind::Message) return true;
    int16_t id = 0;
    if (orderEvent(e))
        id = orderInnerId(e);
    else if (e.data.size() >= kNetHeaderSize)
        std::memcpy(&id, e.data.data(), 2);
    if (id == MSG_PLAYER_LEFT && orderEvent(e)) return departureAtOnce(); // a numbered departure
    if (id > 0 && heldOutsideHandlers() && gHoldPasses && gHoldPasses(id)) return true;
    return id > 0 && gNet.pfnTakeNested && gNet.pfnTakeNested(id);
}

// The player an event reports gone, or kNetFreeSlot.
uint32_t departedIn(const platform::NetEvent& e) {
    if (e.kind == platform::NetEventKind::PlayerLeft) return e.player;
    if (orderEvent(e) && orderInnerId(e) == MSG_PLAYER_LEFT) return orderOrigin(e);
    return kNetFreeSlot;
}

// A player leaves while a handler runs: what he sent before goes first.
void handOutKeptOf(uint32_t player) {
    std::deque<platform::NetEvent> his;
    for (auto it = gKept.begin(); it != gKept.end();) {
        const uint32_t from = orderEvent(*it) ? orderOrigin(*it) : it->player;
        if (it->kind == platform::NetEventKind::Message && from == player) {
            his.push_back(std::move(*it));
            it = gKept.erase(it);
        } else {
            ++it;
        }
    }
    for (platform::NetEvent& e : his) handleEvent(e);
}

// What was kept while stricter rules held and may go now: a barrier mark kept during a handler that
// then held the session (or a departure kept before a wait for another machine began) would
// otherwise wait behind the hold, or the handler, for ever.
void handOutKeptThatPass() {
    for (auto it = gKept.begin(); it != gKept.end();) {
        if (!takenAtOnce(*it)) {
            ++it;
            continue;
        }
        platform::NetEvent e = std::move(*it);
        gKept.erase(it);
        const uint32_t gone = departedIn(e);
        if (gone != kNetFreeSlot) handOutKeptOf(gone);
        handleEvent(e); // may keep more or hand out some: look again from the start
        it = gKept.begin();
    }
}

void receiveDuringHandler() {
    handOutKeptThatPass();
    platform::NetEvent e;
    while (gNetTransport && gKept.size() < kMaxKept && gNetTransport->receive(e)) {
        if (orderReceipt(e) == OrderReceipt::Consumed) {
            orderTick();
            continue;
        }
        if (!takenAtOnce(e)) {
            gKept.push_back(std::move(e));
        } else {
            const uint32_t gone = departedIn(e);
            if (gone != kNetFreeSlot) handOutKeptOf(gone);
            handleEvent(e);
        }
        orderTick();
    }
}

void deliverOrdered(uint32_t origin, GameMsgRec& rec, uint16_t size) {
    const int16_t slot = gNet.xFindPlayer(origin);
    if (slot < 0) return dropMessage(origin, rec.nId, size, "the sender has no slot");
    rec.nPlayer = static_cast<uint16_t>(slot);
    gNet.xDeliver(&rec, size);
}

void requeue(std::deque<platform::NetEvent>& events) {
    for (platform::NetEvent& e : events) gKept.push_back(std::move(e));
}

void useOrderCalls() {
    OrderSessionCalls calls;
    calls.pfnDeliver = deliverOrdered;
    calls.pfnDeparted = onPlayerLeft;
    calls.pfnRequeue = requeue;
    calls.pfnPumpOnce = xNetReceive;
    calls.pfnHandling = [] { return gHandling > 0 || gHolding; }; // then applied after, in its turn
    calls.pfnHostAnswers = [](int16_t id) { return gNet.pfnHostAnswers && gNet.pfnHostAnswers(id); };
    setOrderSessionCalls(calls);
}

} // namespace

void xNetHold(bool on, xcNet::NestedFilter passes) {
    gHolding = on;
    gHoldPasses = on ? passes : nullptr;
}

NetPeerWaitScope::NetPeerWaitScope() {
    ++gPeerWaits;
}

NetPeerWaitScope::~NetPeerWaitScope() {
    --gPeerWaits;
}

NetHandlingScope::NetHandlingScope() {
    ++gHandling;
}

NetHandlingScope::~NetHandlingScope() {
    --gHandling;
}

void xNetReceive(int waitMs) {
    if (!gNetTransport) return;
    gNetTransport->poll(waitMs); // one poll: a second right after it would only cost a system call
    orderTick();
    if (gHandling > 0 || gHolding) return receiveDuringHandler();
    // A handler may poll again, post, hold or leave the session: look at the transport afresh each time.
    platform::NetEvent e;
    while (gNetTransport && !gHolding) {
        if (!gKept.empty()) {
            e = std::move(gKept.front());
            gKept.pop_front();
        } else if (!gNetTransport->receive(e)) {
            break;
        } else if (orderReceipt(e) == OrderReceipt::Consumed) {
            orderTick();
            continue;
        }
        handleEvent(e);
        orderTick();
    }
}
