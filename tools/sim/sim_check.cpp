#include "tools/sim/sim_check.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/net_session.h"

namespace dv3sim {

HashCheck gHashCheck;

namespace {

constexpr const char* kSessionPrefix = "dv3-sim check ";
constexpr size_t kLongestLine = 64;
constexpr size_t kMostPeers = kNetPlayerSlots;
constexpr int kLastRound = 32767;

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

bool number(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == 0 && out >= lo && out <= hi;
}

bool hexNumber(const std::string& text, uint64_t& out) {
    if (text.size() != 16) return false;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 16);
    return *end == 0;
}

// The words of a line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

std::string playerName(uint32_t id) {
    const int16_t slot = gNet.xFindPlayer(id);
    return slot >= 0 ? "player " + std::to_string(slot) : "the departed player with id " + std::to_string(id);
}

} // namespace

uint64_t foldTurnLine(uint64_t digest, int side, uint64_t hash) {
    const uint64_t parts[2] = {static_cast<uint64_t>(static_cast<uint32_t>(side)), hash};
    for (uint64_t part : parts)
        for (int i = 0; i < 8; ++i) {
            digest ^= (part >> (8 * i)) & 0xFF;
            digest *= 0x100000001b3ULL;
        }
    return digest;
}

bool HashCheck::listen(const std::string& address, std::string& error) {
    listener_ = platform::TcpSocket::listenOn(address, 0, error);
    if (!listener_.valid()) {
        error = "cannot listen for the hash check on " + address + ": " + error;
        return false;
    }
    host_ = true;
    return true;
}

std::string HashCheck::sessionName() const {
    return kSessionPrefix + std::to_string(listener_.localPort());
}

bool HashCheck::connect(const std::string& host, const std::string& session, uint32_t ownId, int seconds,
                        std::string& error, std::string& note) {
    long port = 0;
    if (session.rfind(kSessionPrefix, 0) != 0 ||
        !number(session.substr(std::strlen(kSessionPrefix)), 1, 65535, port)) {
        note = "the host runs no hash check (session \"" + session + "\"): this machine is not checked";
        return true;
    }
    Peer peer;
    peer.socket = platform::TcpSocket::connectTo(host, static_cast<uint16_t>(port), error);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (peer.socket.valid() && peer.socket.connectError() != 0 &&
           std::chrono::steady_clock::now() < deadline)
        peer.socket.waitWritable(50);
    if (!peer.socket.valid() || peer.socket.connectError() != 0) {
        error = "cannot reach the host's hash check at " + host + ":" + std::to_string(port);
        return false;
    }
    peers_.push_back(std::move(peer));
    send(peers_.back(), "hello " + std::to_string(ownId));
    return true;
}

void HashCheck::roundDone(int round, uint64_t digest) {
    if (host_) {
        own_[round] = digest;
        lastOwn_ = round;
        for (Peer& p : peers_)
            if (const auto it = p.reported.find(round); it != p.reported.end()) {
                const uint64_t theirs = it->second;
                p.reported.erase(it);
                compare(p, round, theirs);
            }
        return;
    }
    for (Peer& p : peers_) {
        if (p.closed) continue;
        p.reported[round] = digest;
        p.lastReported = round;
        send(p, "round " + std::to_string(round) + " " + hex(digest));
    }
}

void HashCheck::compare(Peer& peer, int round, uint64_t theirs) {
    const auto ours = own_.find(round);
    if (ours != own_.end() && ours->second == theirs) {
        send(peer, "same " + std::to_string(round));
        return;
    }
    const std::string text = ours == own_.end() ? "-" : hex(ours->second);
    if (peer.firstDiff == 0) peer.firstDiff = round;
    send(peer, "differs " + std::to_string(round) + " " + text);
}

void HashCheck::send(Peer& peer, const std::string& line) {
    if (peer.closed) return;
    peer.out += line;
    peer.out += '\n';
    flush(peer);
}

void HashCheck::flush(Peer& peer) {
    while (!peer.closed && !peer.out.empty()) {
        size_t sent = 0;
        const platform::IoResult r = peer.socket.send(peer.out.data(), peer.out.size(), sent);
        if (r == platform::IoResult::Done) {
            peer.out.erase(0, sent);
        } else {
            if (r != platform::IoResult::WouldBlock) peer.closed = true;
            return;
        }
    }
}

void HashCheck::readLines(Peer& peer) {
    char buffer[512];
    while (!peer.closed) {
        size_t got = 0;
        const platform::IoResult r = peer.socket.receive(buffer, sizeof buffer, got);
        if (r == platform::IoResult::WouldBlock) return;
        if (r != platform::IoResult::Done) {
            peer.closed = true;
            return;
        }
        peer.in.append(buffer, got);
        for (size_t end; !peer.closed && (end = peer.in.find('\n')) != std::string::npos;) {
            const std::string line = peer.in.substr(0, end);
            peer.in.erase(0, end + 1);
            handle(peer, line);
        }
        if (peer.in.size() > kLongestLine) peer.closed = true; // not a line of the check
    }
}

// A line that does not fit the check ends the connection: only a driver speaks here.
void HashCheck::handle(Peer& peer, const std::string& line) {
    const std::vector<std::string> w = words(line);
    const bool ok =
        !w.empty() && line.size() <= kLongestLine && (host_ ? hostLine(peer, w) : joinerLine(peer, w));
    if (!ok) {
        peer.closed = true;
        peer.socket.close();
    }
}

bool HashCheck::hostLine(Peer& peer, const std::vector<std::string>& w) {
    long n = 0;
    if (w[0] == "hello" && w.size() == 2 && peer.id == 0) {
        // A member of the session other than the host, and not one that has already said hello.
        if (!number(w[1], 1, static_cast<long>(kNetFreeSlot) - 1, n) ||
            gNet.xFindPlayer(static_cast<uint32_t>(n)) <= 0 ||
            std::any_of(peers_.begin(), peers_.end(), [&](const Peer& o) { return o.id == n; }))
            return false;
        peer.id = static_cast<uint32_t>(n);
        return true;
    }
    if (peer.id == 0) return false;
    if (w[0] == "end" && w.size() == 1) {
        peer.ended = true;
        return true;
    }
    uint64_t digest = 0;
    if (w[0] != "round" || w.size() != 3 || !number(w[1], peer.lastReported + 1, kLastRound, n) ||
        !hexNumber(w[2], digest))
        return false;
    const int round = static_cast<int>(n);
    peer.lastReported = round;
    if (round <= lastOwn_)
        compare(peer, round, digest);
    else
        peer.reported[round] = digest;
    return true;
}

bool HashCheck::joinerLine(Peer& peer, const std::vector<std::string>& w) {
    long n = 0;
    if (w[0] == "done" && w.size() == 1) {
        peer.done = true;
        return true;
    }
    const bool same = w[0] == "same" && w.size() == 2;
    const bool differs = w[0] == "differs" && w.size() == 3;
    if (!(same || differs) || !number(w[1], 1, kLastRound, n) ||
        peer.reported.erase(static_cast<int>(n)) != 1)
        return false;
    if (differs && peer.firstDiff == 0) {
        peer.firstDiff = static_cast<int>(n);
        peer.diffText = w[2];
    }
    return true;
}

void HashCheck::poll() {
    if (host_) {
        for (platform::TcpSocket s = listener_.accept(); s.valid(); s = listener_.accept()) {
            if (peers_.size() >= kMostPeers) continue; // closed as it goes out of scope
            Peer peer;
            peer.socket = std::move(s);
            peers_.push_back(std::move(peer));
        }
    }
    for (Peer& p : peers_) {
        flush(p);
        readLines(p);
    }
    // On the host a connection that never said who it is frees its place when it closes.
    if (host_) std::erase_if(peers_, [](const Peer& p) { return p.closed && p.id == 0; });
}

bool HashCheck::settled(const Peer& peer, bool complete) const {
    if (peer.closed) return true;
    if (host_) return peer.id == 0 || peer.ended || peer.lastReported >= lastOwn_;
    return peer.reported.empty() && (peer.done || !complete);
}

void HashCheck::flushAll(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (Peer& p : peers_)
        while (!p.closed && !p.out.empty() && std::chrono::steady_clock::now() < deadline) {
            flush(p);
            if (!p.out.empty()) p.socket.waitWritable(10);
        }
}

bool HashCheck::settle(bool complete, int seconds, void (*pump)(), std::string& error, std::string& note) {
    if (!host_)
        for (Peer& p : peers_) send(p, "end");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto allSettled = [&] {
        for (const Peer& p : peers_)
            if (!settled(p, complete)) return false;
        return true;
    };
    poll();
    while (!allSettled() && std::chrono::steady_clock::now() < deadline) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        poll();
    }
    if (host_)
        for (Peer& p : peers_) send(p, "done");
    error.clear();
    note.clear();
    if (!host_) {
        for (const Peer& p : peers_) {
            if (p.firstDiff != 0)
                error =
                    "this machine is out of step with the host from round " + std::to_string(p.firstDiff) +
                    (p.diffText == "-" ? " (the host played no such round)"
                                       : " (the host's turn lines of that round hash to " + p.diffText + ")");
            else if (!p.reported.empty())
                note = "the host did not answer the hash check from round " +
                       std::to_string(p.reported.begin()->first) + " on: those rounds are not checked";
        }
        return error.empty();
    }
    std::vector<std::pair<int16_t, std::string>> verdicts; // by player, for the reader
    for (Peer& p : peers_) {
        if (p.id == 0) continue;
        // Rounds the host never finished: a difference when it played all of its own.
        if (complete && !p.reported.empty() && p.firstDiff == 0) compare(p, p.reported.begin()->first, 0);
        std::string line;
        if (p.firstDiff != 0)
            line = "the machine of " + playerName(p.id) + " is out of step from round " +
                   std::to_string(p.firstDiff);
        else if (!settled(p, complete))
            line = "the machine of " + playerName(p.id) + " did not report round " +
                   std::to_string(p.lastReported + 1) + " in time";
        if (!line.empty()) verdicts.emplace_back(gNet.xFindPlayer(p.id), line);
    }
    std::sort(verdicts.begin(), verdicts.end());
    for (const auto& v : verdicts) error += (error.empty() ? "" : "; ") + v.second;
    flushAll(1000);
    return error.empty();
}

} // namespace dv3sim
