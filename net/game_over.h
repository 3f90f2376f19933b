#pragma once
// The end-of-play window (43): the game is over. It says how, shows the results of a game ended
// by its limit or a picture of victory or defeat, and its OK (the host's alone) does what the
// kind of game asks: a new game, the campaign screen, or the map left on screen.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kGameOverWindow = 43;
inline constexpr uint32_t kGameOverList = 46;

extern bool gGameOverMulti;      // more than one side is left in play
extern bool gGameOverHumansLeft; // a person's side is left, or no person ever played
extern bool gGameOverByLimit;    // the time or turn limit has passed

// Ends the game and opens the window; nothing when a computer side beat another while a person
// plays on. Where no window can open the game still ends. From a turn's start in a network game
// the window opens without ending the game in the shared state.
void gameOverOpen(bool fromTurnStart = false);
void gameOverUpdate(); // refills it when it is shown
bool gameOverIsUp();
int16_t gameOverOnEvent(const xcEvent& ev);
