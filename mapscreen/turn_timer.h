#pragma once
// The per-turn time limit: a deadline on the millisecond clock, the status line's clock and the
// 20-second grace period of a deadline reached inside a dialog.

#include <cstdint>

void startTurnTimer();          // deadline = now + the options' turn time limit
void setTurnTimer(uint32_t ms); // deadline = now + ms (a loaded game's remaining time)
uint32_t getTurnDeadline();     // while suspended: now + 10,000,000 ms
// No time-out until the next start or set, however long the banner stays up.
void suspendTurnTimer();

// A limit is set and the current side is a person's.
bool turnLimitActive();

// The status line's clock: the time left, or the time of day without a limit. bAct 1 also ends
// the turn when its time ran out (the main screen's idle tick).
void updateTurnClock(int16_t bAct);
void updateTurnTimerText(int16_t bAct);
const char* turnClockText();

// Idle tick of the in-game dialogs: true when the grace ran out and the turn was ended.
bool checkTurnTimeout();
// Hover of the in-game dialogs: true when it set the countdown cursor (17-36, or 2 when over).
bool updateTimeoutCursor();

// What the timer does to the rest of the game; tests replace them.
struct TurnTimerServices {
    int32_t (*endTurn)(int16_t bTimedOut);
    void (*closeAllDialogs)();
    void (*playSound)(int16_t effect);
    void (*setCursor)(int32_t type);
};
extern TurnTimerServices gTurnTimerServices;
void resetTurnTimerServices();
