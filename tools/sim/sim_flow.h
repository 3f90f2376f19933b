// The headless game: the start of the game and the turn flow that the main screen's turn loop
// would run, with scripted sides, printing one line per finished turn. Alone every side plays in
// turn; in a network game the sides played by persons play at once, each on its machine, and the
// host plays the computer's sides one after another.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/message_table.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_script.h"

namespace dv3sim {

struct TurnLine {
    int turn;
    int side;
    uint64_t hash;
    uint64_t reports = 0; // the attack reports' and kill counters' digest (--reports)
    int attacks = 0;      // attack reports in use
};

class SimFlow {
public:
    SimFlow(const SimOptions& options, const SimScript& script, FILE* out);
    ~SimFlow();
    SimFlow(const SimFlow&) = delete;
    SimFlow& operator=(const SimFlow&) = delete;

    // Plays the rounds; 0 when the run completed, else 1 with the reason in `error`.
    int play(std::string& error);
    // The host's start of the game: once every player has the player table (each says so with
    // MSG_PLAYER_VERSION), the scenario and the first dice seed go to every machine. False when
    // the players do not all report in time.
    bool announceStart(std::string& error);
    // A joiner has the player table: its messages now reach every machine with a slot.
    void reportReady();
    // The machine left the game (a scripted quit).
    bool left() const { return left_; }

private:
    static void onApplied(const MsgIn& in);
    // The turn loop's host may end the round: only from this driver's own check.
    static bool mayEndRound();
    void applied(const MsgIn& in);

    bool startGame(std::string& error);
    bool stepTurnLoop();
    bool playPersonTurn(int16_t side, std::string& error);
    bool playComputerTurn(int16_t side, std::string& error);
    bool leaveGame(std::string& error);
    // --email: one person's turn from the newest turn file, or the start of the game.
    int playEmail(std::string& error);
    bool openEmailTurn(std::string& error);
    void startEmailGame();
    int finishEmailRun(std::string& error);
    // One pass of the session; false when the network game was lost or stalled.
    bool step(const char* what, std::chrono::steady_clock::time_point deadline, std::string& error);
    // Runs the session until `done`; false when the network game was lost or stalled.
    template <typename Pred>
    bool waitFor(Pred done, const char* what, std::string& error);
    static void pumpComputerTurn(bool dispatchEvents);
    void printLines();
    void printSummary(); // --summary
    // The round is over: its digest goes to the state check.
    void finishRound();

    const SimOptions& opt_;
    const SimScript& script_;
    FILE* out_;
    bool started_ = false;
    bool roundEnded_ = false;
    bool wonBeforeTurn_ = false; // a turn met the game-over window instead
    bool computerEnded_ = false;
    bool computerTurn_ = false; // a computer side's turn is being played
    bool waitingForRound_ = false;
    bool endCheck_ = false; // the host checks the end of the round now
    bool left_ = false;
    bool pumpFailed_ = false; // a wait of the computer turn gave up
    std::string pumpError_;
    std::chrono::steady_clock::time_point pumpDeadline_;
    uint32_t keptWaitTimeoutMs_;
    uint32_t readyPlayers_ = 0;
    int lastTurn_ = 0;
    int round_ = 0; // the round whose turn lines are being printed
    std::vector<TurnLine> lines_;
};

// Writes the state dump to the file; false when it cannot be written.
bool writeStateDump(const std::string& path);

} // namespace dv3sim
