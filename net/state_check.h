#pragma once
// The check that the machines of a network game stay in step, for the game and the headless
// driver alike. Each machine folds the shared-state hash taken after every end of the persons'
// turns and every computer side's turn into the digest of that round; when it finishes the round
// it sends the digest to every machine (MSG_STATE_HASH), and each compares every other machine's
// digest with its own. All to all: no machine holds the check for the others, so it goes on
// unchanged when the host leaves. Nothing here changes what the machines share.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MsgIn;

class StateCheck {
public:
    // Told once, at the first round in which a machine's digest differs from this one's.
    using OutOfStepFn = void (*)(int round, int16_t player);

    // From now on the check runs whenever a network game is played (its rounds are taken on alone
    // once the others have left); it starts empty. With
    // `logRounds` each finished round's digest also goes to the log, so the logs of two machines
    // can be laid side by side.
    void start(OutOfStepFn onOutOfStep, bool logRounds = false);
    void stop();
    bool running() const { return running_; }

    // A message was applied on this machine: the ends of turns count, and a new game or a loaded
    // one starts the check afresh.
    void applied(const MsgIn& in);
    // This machine has finished every round up to `round`: their digests go to every machine.
    void roundEnded(int round);
    // The digest another machine sent (the handler of MSG_STATE_HASH).
    void received(int16_t sender, int round, uint64_t digest);

    // Every other member that runs the check has reported every round this machine has finished.
    bool allReported() const;
    // Each machine that differs: its player slot (for one that has left since, the slot it had
    // then), and the first round.
    struct Difference {
        int16_t player;
        int round;
        bool gone = false;
    };
    std::vector<Difference> differences() const;
    // The members that have not reported every round this machine finished, and their next one.
    std::vector<Difference> missing() const { return behind(true); }
    // The members that have reported no round at all: they run no check.
    std::vector<Difference> unchecked() const { return behind(false); }
    int lastRound() const { return lastOwn_; }

private:
    struct Peer {
        uint32_t id = 0;                 // the member's player id: slots move when players leave
        int lastRound = 0;               // the last round he reported
        std::map<int, uint64_t> pending; // rounds he reported that this machine has not finished
        int firstDiff = 0;               // 0 while in step
        int16_t diffSlot = -1;           // his slot when he was seen to differ
    };
    void reset();
    std::vector<Difference> behind(bool reported) const;
    Peer* peerOf(int16_t slot);
    void compare(Peer& peer, int round, uint64_t theirs);

    bool running_ = false;
    bool told_ = false;
    bool logRounds_ = false;
    OutOfStepFn onOutOfStep_ = nullptr;
    std::map<int, uint64_t> open_; // rounds being folded
    std::map<int, uint64_t> own_;  // this machine's finished rounds
    int lastOwn_ = 0;
    std::vector<Peer> peers_;
};

extern StateCheck gStateCheck;
