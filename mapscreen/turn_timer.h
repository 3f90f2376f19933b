#pragma once
// The per-turn time limit: a deadline on the millisecond clock and its grace period.

#include <cstdint>

void startTurnTimer();          // deadline = now + the options' turn time limit
void setTurnTimer(uint32_t ms); // deadline = now + ms
uint32_t getTurnDeadline();
void suspendTurnTimer(); // deadline = now + 10,000,000 ms: no time-out until the next start
bool checkTurnTimeout();
bool updateTimeoutCursor(); // true when it set the countdown cursor
