#pragma once
// The turn sequencer: whose turn it is, the turn order of this round and the next, the turn number
// and the game's time and turn limits. The record is also its 62-byte saved form. It is shared
// state beside g; its operations are the rules' (rules/turn_sequencer.cpp).
//
// At one machine every live side plays in turn. In a network game the sides played by persons play
// at the same time, each on its own machine, and the computer sides then play one after another;
// each machine's sequencer walks its own sides and the computer's.

#include <cstddef>
#include <cstdint>

class xcFile;

#pragma pack(push, 1)
struct TurnSequencer {
    uint8_t bValid;         // holds a game
    uint8_t bHumanTurnSeen; // a side played by a person has started a turn
    int16_t nOrder[8];      // this round's order; unused entries -1
    int16_t nOrderCount;
    int16_t nNextOrder[8]; // next round's order; unused entries -1
    int16_t nNextCount;
    int16_t nNextPos; // position of nNextSide in its order
    int16_t nPos;     // position of the current side in nOrder; -1 before the first side
    int16_t nSide;    // current side, -1 none
    int16_t nNextSide;
    int16_t nPrevSide;
    int16_t nTurn;        // 1 for the first round
    uint8_t bNewRound;    // nNextSide comes from nNextOrder
    uint8_t bWaiting;     // network game: this machine has no side to play next
    uint32_t dwDeadline;  // clock value at which the game time limit passes; 0xFFFFFFFF none
    uint32_t dwLastCheck; // clock value of the last victory check; 0xFFFFFFFF none
    int16_t nLastTurn;    // last turn of a turn limit, -1 none

    // A new game from the sides in g; always true.
    bool init();
    // The 62-byte saved form; save writes nothing and answers false without a game.
    bool save(xcFile& file) const;
    // Reads the saved form; the time limit keeps what was left at the last check. False when the
    // block cannot be read or names sides or positions outside their tables (nothing changes then).
    bool load(xcFile& file);
    uint16_t currentSide() const { return static_cast<uint16_t>(nSide); } // 0xFFFF none
    int16_t turnNumber() const { return nTurn; }
    // A loaded network game: the side this machine plays now.
    void setCurrentSide(int16_t side);
    // To the next side; at the end of a round the history record, the next order and the neutral
    // production. Called by the turn loop only.
    void advance();
    bool isWaiting() const { return bWaiting != 0; }
    void setWaiting(bool flag) { bWaiting = flag ? 1 : 0; }
    // Whole minutes of the time limit left at the last victory check; 0 without a limit.
    int16_t minutesLeft() const;
    // The row of side shields in turn order and the turn number; target 0 draws on the screen.
    void drawOrderStrip(int16_t x, int16_t y, int16_t target) const;

    // Eliminations and the end of the game.
    bool removeDefeatedSides();
    bool checkVictory();
    int16_t checkGameLimits();

    void buildOrder();
    void copyNextOrder();
    void nextSide();
};
#pragma pack(pop)

static_assert(sizeof(TurnSequencer) == 62);
static_assert(offsetof(TurnSequencer, nOrder) == 2);
static_assert(offsetof(TurnSequencer, nOrderCount) == 18);
static_assert(offsetof(TurnSequencer, nNextOrder) == 20);
static_assert(offsetof(TurnSequencer, nNextCount) == 36);
static_assert(offsetof(TurnSequencer, nNextPos) == 38);
static_assert(offsetof(TurnSequencer, nPos) == 40);
static_assert(offsetof(TurnSequencer, nSide) == 42);
static_assert(offsetof(TurnSequencer, nNextSide) == 44);
static_assert(offsetof(TurnSequencer, nPrevSide) == 46);
static_assert(offsetof(TurnSequencer, nTurn) == 48);
static_assert(offsetof(TurnSequencer, bNewRound) == 50);
static_assert(offsetof(TurnSequencer, bWaiting) == 51);
static_assert(offsetof(TurnSequencer, dwDeadline) == 52);
static_assert(offsetof(TurnSequencer, dwLastCheck) == 56);
static_assert(offsetof(TurnSequencer, nLastTurn) == 60);

// Aligned, since its methods take references to its packed arrays of int16_t.
alignas(8) inline TurnSequencer gTurnSequencer{};

inline constexpr uint32_t kSequencerNoClock = 0xFFFFFFFF;
