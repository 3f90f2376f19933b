// The session transport: every pair of players connected over TCP, so the session survives its host.
// One machine hosts on a port, the others join at its address; all calls are made on the main thread,
// and poll() does all the input and output without blocking (or waits at most the time it is given).
//
// Received messages and the session's events come out of one ordered queue, so a player's last
// messages are handed out before his departure. Cause comes before effect: a message is handed out
// only after every message to all that its sender had received when he sent it (so an answer never
// overtakes the request it answers on its way to a third machine). The sender of a message is the
// connection it came by: a peer cannot speak for another.
//
// What a peer claims cannot stall the others: a message waits for what it names at most the
// session's timeout (handshakeMs), and is then handed out without it; a departure waits only behind
// the departed player's own messages, so no longer than that either. A player is dropped for what
// he sent himself (a malformed or oversize frame, a broken protocol), never for another's claims.
// What waits is capped per sender (a few MiB); beyond that his connection is not read until some
// of it has gone, and a sender who stays over the cap for longer than the timeout is disconnected.
// Honest players whose messages arrive within the timeout keep cause before effect.
//
// Peers are not authenticated beyond the session's own tokens (there is no session password):
// anyone who can reach the host's port may ask to join. Listening is on the configured address only,
// loopback by default.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t kNetNoPlayer = 0xFFFFFFFF;
constexpr size_t kNetDefaultMaxFrame = 65536;

struct NetConfig {
    // Host: the address to listen on. Joiner: where it accepts later joiners; empty means the local
    // address of its connection to the host. "0.0.0.0" (every interface) only when set so.
    std::string bindAddress;
    uint16_t port = 0; // host: the port to listen on, 0 for any free one
    std::string application = "Dravans 3";
    std::string session; // host: the session's name; joiner: the one wanted, empty for any
    std::string shortName = "Myself";
    std::string longName = "Myself";
    size_t maxFrame = kNetDefaultMaxFrame; // largest frame body a peer may send; longer drops it
    // The session's timeout: a join or a peer hello must be done within it, and a message waits no
    // longer for the messages it names.
    uint32_t handshakeMs = 5000;
    // For tests: every frame to a member waits a random 0 to testDelayMs ms before it is sent, and
    // behind the frames before it, so each connection keeps its order. 0: off. Shorter than the
    // timeout.
    uint32_t testDelayMs = 0;
    void (*log)(const char* line) = nullptr; // null: standard error
};

enum class NetEventKind {
    Message,      // player: the sender; data: the payload
    PlayerJoined, // player, shortName, longName: a player completed his join
    PlayerLeft,   // player: he left, his connection broke, or a send to him failed
    BecameHost,   // player: this machine, now the host
    SessionLost,  // reason: the join failed, or the transport cannot go on
};

struct NetEvent {
    NetEventKind kind = NetEventKind::Message;
    uint32_t player = kNetNoPlayer;
    std::vector<uint8_t> data;
    std::string shortName, longName;
    std::string reason;
};

struct NetPlayerInfo {
    uint32_t id = kNetNoPlayer;
    std::string shortName, longName;
};

enum class NetState {
    Joining, // a joiner that is not yet connected to every member
    Open,
    Lost, // after SessionLost or leave(): nothing is sent or received any more
};

class NetTransport {
public:
    virtual ~NetTransport() = default;

    virtual NetState state() const = 0;
    virtual uint32_t ownId() const = 0; // kNetNoPlayer until a joiner is welcomed
    virtual uint32_t hostId() const = 0;
    bool isHost() const { return state() == NetState::Open && ownId() == hostId(); }
    virtual std::string sessionName() const = 0;
    virtual uint16_t listenPort() const = 0;
    // The other players, by id.
    virtual std::vector<NetPlayerInfo> players() const = 0;

    // Queue one message for every other player, or for one. False when the message is refused (over
    // the frame limit, or no such player, or the session is not open); a peer whose connection fails
    // is reported as leaving instead, once what he sent before has been read.
    virtual bool sendToAll(const void* data, size_t size) = 0;
    virtual bool sendTo(uint32_t player, const void* data, size_t size) = 0;

    // Moves data, accepts and completes connections, checks deadlines; waits at most waitMs for the
    // first activity.
    virtual void poll(int waitMs = 0) = 0;
    // The next received message or event, in order; false when none is waiting.
    virtual bool receive(NetEvent& event) = 0;
    virtual size_t pending() const = 0;

    // The order in which players take over as host; players not listed follow by id. Without it the
    // lowest remaining id is the next host. Every machine given the same order elects the same host.
    virtual void setSuccession(const std::vector<uint32_t>& order) = 0;

    // Disconnects a member: nothing more of his is read or handed out (what he sent and is still
    // held is dropped), his departure comes out at once, and what is queued for him is sent before
    // the close. False when he is not a member.
    virtual bool kick(uint32_t player) = 0;

    // Sends what is queued (waiting at most timeoutMs) and closes every connection.
    virtual void leave(int timeoutMs) = 0;
};

// Hosts a session on config.bindAddress (loopback when empty) and config.port. Null with error set
// when it cannot listen or the configuration is invalid.
std::unique_ptr<NetTransport> netHost(const NetConfig& config, std::string& error);
// Starts joining the session at host:port. The transport is Joining until poll() has connected it to
// every member; a failure is a SessionLost event.
std::unique_ptr<NetTransport> netJoin(const NetConfig& config, const std::string& host, uint16_t port,
                                      std::string& error);

} // namespace platform
