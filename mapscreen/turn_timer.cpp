/*
 * Keeps one deadline on the millisecond clock for the current turn and ends the turn when it
 * passes. Starting, setting and suspending go through the same setter, which also drops a running
 * grace period. The main screen's clock update ends the turn at once, while the dialog check first
 * opens a grace period and closes the dialogs only when a later call finds it used up. Sounds,
 * cursors and the end of turn itself go through a replaceable table of functions.
 */
#include "mapscreen/turn_timer.h"

#include "engine/anim_cursor.h"
#include "engine/dialog_stack.h"
#include "engine/timer.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/turn_loop.h"
#include "platform/clock.h"
#include "rules/turn_sides.h"
#include "rules/war_services.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr uint32_t kHalfMinuteMs = 30000;
constexpr uint32_t kSuspendMs = 10000000;
constexpr uint32_t kGraceMs = 20000;
constexpr int16_t kGraceSecondsMax = 20;
constexpr int16_t kTimeUpSound = 14;
constexpr int16_t kTickSound = 20;
constexpr int32_t kCountdownCursorBase = 16; // + seconds: cursors 17-36
constexpr int32_t kWaitCursor = 2;

uint32_t gTurnDeadline = 0;
bool gSuspended = false;
uint8_t gGraceActive = 0;
uint32_t gGraceEnd = 0;
int16_t gGraceSide = -1;
uint16_t gGraceTurn = 0;
int16_t gGraceSeconds = 0;
char gClockText[24] = "0:00";

int32_t endTurnNow(int16_t bTimedOut) {
    return endTurn(bTimedOut);
}
void closeAllNow() {
    gDialogStack.xCloseAll();
}
void playNow(int16_t effect) {
    playSoundEffect(effect, -1);
}
void setCursorNow(int32_t type) {
    if (gAnimCursor) gAnimCursor->xSetType(type);
}

// Signed: correct across a wrap of the millisecond clock.
int32_t msUntil(uint32_t deadline, uint32_t now) {
    // With deadline 16 and now 4294967280 the unsigned difference is 32, so 32 ms are left. This
    // holds while the two are less than 2^31 ms apart, about 24 days.
    return static_cast<int32_t>(deadline - now);
}

void setDeadline(uint32_t ms) {
    gGraceActive = 0;
    gSuspended = false;
    gTurnDeadline = platform::msClock() + ms;
}

bool limitSet() {
    return optTurnTimer(g.Options) != 0;
}

// This machine's player may still end the turn: not already ended, the turn not handed on.
bool mayEndTurn() {
    const int16_t player = gNet.nLocalPlayer;
    // The range check guards the table index; a player outside it counts as not having ended.
    const bool ended = player >= 0 && player < kTurnPlayers && gPlayerEndedTurn[player] != 0;
    return !ended && !gTurnSequencer.isWaiting();
}

// A grace period belongs to the side and turn it began in, so a leftover one can't end the next
// side's turn. Both turn numbers are cut to 16 bits to compare alike.
bool graceIsOurs() {
    return gGraceSide == g.nCurSide && gGraceTurn == static_cast<uint16_t>(gTurnSequencer.turnNumber());
}

void timeUp() {
    if (gNet.nPlayers == 1) gTurnTimerServices.playSound(kTimeUpSound);
    gTurnTimerServices.endTurn(1);
}

bool dialogChecksApply() {
    return gMainScreenOpen && !g.bGameEnded && turnLimitActive();
}

} // namespace

TurnTimerServices gTurnTimerServices = {endTurnNow, closeAllNow, playNow, setCursorNow};

void resetTurnTimerServices() {
    gTurnTimerServices = {endTurnNow, closeAllNow, playNow, setCursorNow};
}

void startTurnTimer() {
    // The option counts half minutes: 3 gives 90000 ms. With 0 the deadline is now, but limitSet
    // keeps it from being acted on.
    setDeadline(optTurnTimer(g.Options) * kHalfMinuteMs);
}

void setTurnTimer(uint32_t ms) {
    setDeadline(ms);
}

uint32_t getTurnDeadline() {
    return gSuspended ? platform::msClock() + kSuspendMs : gTurnDeadline;
}

void suspendTurnTimer() {
    setDeadline(kSuspendMs);
    // Must follow setDeadline, which clears the flag.
    gSuspended = true;
}

bool turnLimitActive() {
    return limitSet() && isPersonSide(g.nCurSide);
}

void updateTurnClock(int16_t bAct) {
    if (turnLimitActive())
        updateTurnTimerText(bAct);
    else
        xGetTimeString(gClockText);
}

void updateTurnTimerText(int16_t bAct) {
    if (!limitSet()) return;
    const int32_t left =
        gSuspended ? static_cast<int32_t>(kSuspendMs) : msUntil(gTurnDeadline, platform::msClock());
    // Zero still counts as time left here: 999 ms shows as 0 seconds, and the turn ends only once
    // the difference is negative.
    if (left >= 0) {
        xFormatMinSec(left / 1000, gClockText);
        return;
    }
    snprintf(gClockText, sizeof gClockText, "0:00");
    if (bAct && mayEndTurn()) timeUp();
}

const char* turnClockText() {
    return gClockText;
}

bool checkTurnTimeout() {
    if (!dialogChecksApply()) return false;
    if (gSuspended || !mayEndTurn()) {
        gGraceActive = 0;
        return false;
    }
    const uint32_t now = platform::msClock();
    if (!gGraceActive) {
        if (msUntil(gTurnDeadline, now) > 0) return false;
        gGraceActive = 1;
        gGraceEnd = now + kGraceMs;
        gGraceSide = g.nCurSide;
        gGraceTurn = static_cast<uint16_t>(gTurnSequencer.turnNumber());
        gGraceSeconds = kGraceSecondsMax;
        return false;
    }
    // Cleared first and set again only while time remains, so the closing dialogs and the end of
    // turn run with no grace active.
    gGraceActive = 0;
    if (!graceIsOurs()) return false;
    if (msUntil(gGraceEnd, now) > 0) {
        gGraceActive = 1;
        return false;
    }
    gTurnTimerServices.closeAllDialogs();
    timeUp();
    return true;
}

bool updateTimeoutCursor() {
    if (!gGraceActive || !dialogChecksApply()) return false;
    if (!graceIsOurs()) {
        gGraceActive = 0;
        return false;
    }
    const int32_t left = msUntil(gGraceEnd, platform::msClock());
    if (left <= 0) {
        gTurnTimerServices.setCursor(kWaitCursor);
        return true;
    }
    int16_t seconds = static_cast<int16_t>(left / 1000);
    if (seconds > kGraceSecondsMax) seconds = kGraceSecondsMax;
    // 999 ms gives 0 and is raised to 1, so the cursor stays within 17 (16 + 1) and 36 (16 + 20).
    if (seconds < 2) seconds = 1;
    if (seconds != gGraceSeconds) gTurnTimerServices.playSound(kTickSound);
    gGraceSeconds = seconds;
    gTurnTimerServices.setCursor(kCountdownCursorBase + seconds);
    return true;
}
