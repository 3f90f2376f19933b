// The driver's own check that the machines of a network game stay in step. Every machine hashes the
// turn lines of each round it finishes; the joiners send their round hashes to the host, which
// compares them with its own and answers each. They travel over a connection of their own beside
// the game's session, so the check adds nothing to the game's messages, their order or its waits.
// The host's check port goes into the session's name ("dv3-sim check PORT"), which a joiner learns
// as it joins. At the end of a run a machine whose hashes differed says so with the first round
// that differs, and the host names every machine that did.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace dv3sim {

class HashCheck {
public:
    // Host: listens on the address beside the session; false with `error` when it cannot.
    bool listen(const std::string& address, std::string& error);
    // The session's name that carries the check port.
    std::string sessionName() const;
    // Joiner: connects to the host's check (the port from the session's name) within `seconds`.
    // A session whose name carries no port runs no check: true, with `note` saying so.
    bool connect(const std::string& host, const std::string& session, uint32_t ownId, int seconds,
                 std::string& error, std::string& note);

    // This machine finished a round whose turn lines hash to `digest`.
    void roundDone(int round, uint64_t digest);
    // Moves what waits to be sent and read, without blocking.
    void poll();
    // The end of the run, while `pump` keeps the game's session going. The host waits until every
    // machine has reported the rounds it finished itself (or has ended or gone), then tells each
    // that all are done; a joiner says it has ended and waits for the answers and, after a complete
    // run, for that word: so no machine leaves the game before the others have seen its last round
    // end. `complete`: the run played all its rounds (not a departure midway). False with `error`
    // when this machine, or for the host any machine, was out of step; `note` tells what could not
    // be checked.
    bool settle(bool complete, int seconds, void (*pump)(), std::string& error, std::string& note);

private:
    struct Peer {
        platform::TcpSocket socket;
        std::string in, out;
        uint32_t id = 0;                  // the joiner's player id in the session
        std::map<int, uint64_t> reported; // host: rounds not yet compared; joiner: not yet answered
        int lastReported = 0;
        int firstDiff = 0; // the first round that differs, 0 none
        std::string diffText;
        bool ended = false, closed = false;
        bool done = false; // joiner: the host has every machine's last round
    };
    void readLines(Peer& peer);
    void handle(Peer& peer, const std::string& line);
    bool hostLine(Peer& peer, const std::vector<std::string>& words);
    bool joinerLine(Peer& peer, const std::vector<std::string>& words);
    void compare(Peer& peer, int round, uint64_t theirs);
    void send(Peer& peer, const std::string& line);
    void flush(Peer& peer);
    void flushAll(int ms);
    bool settled(const Peer& peer, bool complete) const;

    bool host_ = false;
    platform::TcpSocket listener_;
    std::vector<Peer> peers_; // host: the joiners that connected; joiner: the host
    std::map<int, uint64_t> own_;
    int lastOwn_ = 0;
};

extern HashCheck gHashCheck;

// The hash of one round's turn lines, folded line by line.
uint64_t foldTurnLine(uint64_t digest, int side, uint64_t hash);
inline constexpr uint64_t kEmptyRoundDigest = 0xcbf29ce484222325ULL;

} // namespace dv3sim
