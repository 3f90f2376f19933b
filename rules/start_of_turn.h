#pragma once
// The start of a side's turn: its start-of-turn work once, then the optional steps in order. A step
// that needs the player opens a window and returns; the window's close calls startTurn again with
// the step's number, and the sequence goes on behind it. Computer sides take the same steps without
// windows; on a machine other than the host a computer side's work is left to the host, whose
// messages carry it.

#include <cstdint>

// Stages at which the windows resume the sequence.
enum : int16_t {
    kStageIntroduction = 5,
    kStageSurrender = 10,
    kStageHeroOffer = 30,
    kStageKeepQuest = 38,
    kStageMercenaries = 45,
    kStageLevelUp = 60,
    kStageItemOffer = 80,
    kStageMapRevealed = 100,
    kStageGoldGift = 150,
    kStageDesertion = 200,
    kStageTurnTimer = 400,
    kStageProduction = 1000,
};

void startTurn(int16_t stage);

// A network machine with no side of its own in the persons' turns (every side of its player is
// beaten, or he has none) watches them: it does the part of a turn start that every other machine
// does to all armies at its own side's start, so their records stay alike, and posts nothing.
void startWatchedTurn();
