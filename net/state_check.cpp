/*
 * Builds a digest of the shared state for each round and compares it with the digests of other
 * machines. Once start has switched the check on, applied adds to the open digest of the current
 * round, and roundEnded closes it, sends it out and settles the reports that waited for it.
 * received compares a peer's report at once, or keeps it until this machine has finished that
 * round. The queries at the end only read the peer records this leaves behind.
 */
#include "net/state_check.h"

#include <algorithm>

#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
#include "rules/state_hash.h"
#include "world/turn_sequencer.h"

StateCheck gStateCheck;

namespace {

constexpr uint64_t kEmptyDigest = 0xcbf29ce484222325ULL;
// The round is sent as an int16_t, and this is the highest that fits.
constexpr int kLastRound = 32767;
// Machines in step are at most a round or two apart: reports further ahead are not kept.
constexpr size_t kMostAhead = 16;

// Takes the bytes of `part` from the lowest up by shifting, in the manner of FNV-1a, so the digest
// does not depend on a machine's byte order. The order of the folds counts.
uint64_t fold(uint64_t digest, uint64_t part) {
    for (int i = 0; i < 8; ++i) {
        digest ^= (part >> (8 * i)) & 0xFF;
        digest *= 0x100000001b3ULL;
    }
    return digest;
}

bool inNetworkGame() {
    return gNetTransport && gNet.nPlayers > 1;
}
// A game begun over the network goes on in its session when the others have left: its rounds are
// still taken (and logged), with nobody to send them to.
bool inSession() {
    return gNetTransport != nullptr;
}

} // namespace

void StateCheck::start(OutOfStepFn onOutOfStep, bool logRounds) {
    reset();
    onOutOfStep_ = onOutOfStep;
    logRounds_ = logRounds;
    running_ = true;
}

void StateCheck::stop() {
    reset();
    onOutOfStep_ = nullptr;
    running_ = false;
}

// Leaves running_, the callback and the logging choice alone, so applied can start over for a new
// game with the check still on.
void StateCheck::reset() {
    told_ = false;
    open_.clear();
    own_.clear();
    lastOwn_ = 0;
    peers_.clear();
}

void StateCheck::applied(const MsgIn& in) {
    if (!running_) return;
    if (in.nId == MSG_SETUP_READY || in.nId == MSG_LOAD_GAME) {
        reset(); // the rounds count from this game's start
        return;
    }
    if ((in.nId != MSG_ALL_ENDED_TURN && in.nId != MSG_AI_TURNS_DONE) || !inSession()) return;
    const int round = gTurnSequencer.nTurn;
    if (round <= lastOwn_ || round < 1 || round > kLastRound) return; // finished already
    const auto it = open_.try_emplace(round, kEmptyDigest).first;
    // The message id is folded in before the hash, so machines that applied different turn ends
    // differ even where their states agree.
    it->second = fold(fold(it->second, static_cast<uint64_t>(in.nId)), gameStateHash());
}

void StateCheck::roundEnded(int round) {
    if (!running_) return;
    // The map runs in rising order: with rounds 3, 4 and 5 open, a call for 4 closes 3 and 4 and
    // leaves 5.
    while (!open_.empty() && open_.begin()->first <= round) {
        // Copied out, because the erase destroys the entry.
        const auto [r, digest] = *open_.begin();
        open_.erase(open_.begin());
        own_[r] = digest;
        lastOwn_ = r;
        if (logRounds_ && inSession())
            xDebugLog(0, "state hash of round %d: %016llx\n", r, static_cast<unsigned long long>(digest));
        if (inNetworkGame()) {
            const StateHashMsg msg{static_cast<int16_t>(r), 0, digest};
            postMessage(MSG_STATE_HASH, &msg, sizeof msg);
        }
    }
    for (Peer& p : peers_)
        while (!p.pending.empty() && p.pending.begin()->first <= lastOwn_) {
            const auto [r, theirs] = *p.pending.begin();
            p.pending.erase(p.pending.begin());
            compare(p, r, theirs);
        }
}

StateCheck::Peer* StateCheck::peerOf(int16_t slot) {
    // The slot indexes the table unchecked; received has tested its range before.
    const uint32_t id = gNet.dwPlayerId[slot];
    for (Peer& p : peers_)
        if (p.id == id) return &p;
    if (peers_.size() >= kNetPlayerSlots) return nullptr;
    Peer& peer = peers_.emplace_back();
    peer.id = id;
    return &peer;
}

void StateCheck::received(int16_t sender, int round, uint64_t digest) {
    if (!running_ || sender == gNet.nLocalPlayer || sender < 0 || sender >= gNet.nPlayers ||
        sender >= kNetPlayerSlots)
        return;
    Peer* peer = peerOf(sender);
    if (!peer) return;
    // A peer's rounds must rise but may skip. lastRound begins at 0, so round 0 and below are
    // refused too.
    if (round <= peer->lastRound || round > kLastRound) {
        xDebugLog(0, "state hash of round %d from player %d refused: it does not follow round %d\n", round,
                  sender, peer->lastRound);
        return;
    }
    // With round 4 finished here and 5 to 20 pending, 21 is refused and lastRound stays 20.
    if (round > lastOwn_ && peer->pending.size() >= kMostAhead) {
        xDebugLog(0, "state hash of round %d from player %d refused: too far ahead of this machine\n", round,
                  sender);
        return;
    }
    peer->lastRound = round;
    if (round <= lastOwn_)
        compare(*peer, round, digest);
    else
        peer->pending[round] = digest;
}

void StateCheck::compare(Peer& peer, int round, uint64_t theirs) {
    const auto ours = own_.find(round);
    // A round absent from own_ counts as a difference. Once firstDiff is set, later rounds of that
    // peer change nothing.
    if ((ours != own_.end() && ours->second == theirs) || peer.firstDiff != 0) return;
    peer.firstDiff = round;
    const int16_t slot = peer.diffSlot = gNet.xFindPlayer(peer.id);
    xDebugLog(0, "out of step: the state of player %d differs from this machine's from round %d\n", slot,
              round);
    if (told_) return;
    // One flag for all peers, set before the call so that the callback cannot be told twice.
    told_ = true;
    if (onOutOfStep_) onOutOfStep_(round, slot);
}

bool StateCheck::allReported() const {
    return missing().empty();
}

std::vector<StateCheck::Difference> StateCheck::differences() const {
    std::vector<Difference> out;
    for (const Peer& p : peers_) {
        if (p.firstDiff == 0) continue;
        const int16_t now = gNet.xFindPlayer(p.id);
        out.push_back({now >= 0 ? now : p.diffSlot, p.firstDiff, now < 0});
    }
    std::sort(out.begin(), out.end(),
              [](const Difference& a, const Difference& b) { return a.player < b.player; });
    return out;
}

std::vector<StateCheck::Difference> StateCheck::behind(bool reported) const {
    std::vector<Difference> out;
    for (int16_t slot = 0; slot < gNet.nPlayers && slot < kNetPlayerSlots; ++slot) {
        if (slot == gNet.nLocalPlayer) continue;
        const auto p = std::find_if(peers_.begin(), peers_.end(),
                                    [&](const Peer& q) { return q.id == gNet.dwPlayerId[slot]; });
        if (reported != (p != peers_.end())) continue;
        const int last = reported ? p->lastRound : 0;
        // Here the round is the next one due: with 7 finished and 5 reported it is 6, and for a
        // peer without a report it is 1.
        if (last < lastOwn_) out.push_back({slot, last + 1});
    }
    return out;
}
