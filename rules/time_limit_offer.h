#pragma once
// Every tenth turn the host offers a person to change the turn time limit (bits 3-7 of
// OptionsRec.byTurn, half minutes, 0 none); the new value goes to every machine.

#include <cstdint>

// True when it opened the offer (the turn start then waits for it).
bool checkTurnTimerOffer();
// The offer; its OK posts the limit and resumes the turn start at stage 400.
void turnTimeLimitOpen();
// Handler of MSG_ADJUST_TURN_TIMER: the limit, kept within 0-31; the other option bits stay.
void msgAdjustTurnTimer(uint16_t halfMinutes);

// The limit's line: text 273 variant and the whole minutes it is formatted with.
struct TurnLimitText {
    uint16_t nVariant;
    int16_t nMinutes;
};
TurnLimitText turnLimitText(int16_t halfMinutes);
