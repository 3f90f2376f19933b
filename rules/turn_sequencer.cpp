#include "world/turn_sequencer.h"

#include <algorithm>

#include "engine/dice.h"
#include "engine/file.h"
#include "engine/state_guard.h"
#include "platform/clock.h"
#include "rules/neutral_production.h"
#include "rules/turn_sides.h"
#include "rules/turn_view_mode.h"
#include "world/history_file.h"

namespace {

constexpr uint32_t kMinuteMs = 60000;
constexpr uint32_t kTenMinutesMs = 600000;
constexpr int kRandomSwaps = 20;
// Clock values are compared across a wrap of the u32 clock, so a limit must stay below half of it.
constexpr uint32_t kLongestLimitMs = 0x7FFFFFFF;

// A clock value that is never the "none" marker.
uint32_t clockValue(uint32_t ms) {
    return ms == kSequencerNoClock ? ms - 1 : ms;
}

bool notPerson(int16_t side) {
    return !isPersonSide(side);
}

bool anySide(int16_t) {
    return true;
}

bool sideOrNone(int16_t side) {
    return side >= -1 && side < kPlayingSides;
}

bool blockFits(const TurnSequencer& q) {
    bool fits = q.nOrderCount >= 0 && q.nOrderCount <= 8 && q.nNextCount >= 0 && q.nNextCount <= 8 &&
                q.nPos >= -1 && q.nPos < 8 && q.nNextPos >= -1 && q.nNextPos < 8 && sideOrNone(q.nSide) &&
                sideOrNone(q.nNextSide) && sideOrNone(q.nPrevSide);
    for (int i = 0; i < 8; ++i) fits = fits && sideOrNone(q.nOrder[i]) && sideOrNone(q.nNextOrder[i]);
    return fits;
}

// First entry of the list (positions `from` to count - 1) that passes, or -1.
template <typename Pred>
int16_t firstIn(const int16_t (&list)[8], int16_t count, Pred pred, int16_t from = 0) {
    for (int16_t p = std::max<int16_t>(from, 0); p < std::min<int16_t>(count, 8); ++p)
        if (list[p] != -1 && pred(list[p])) return p;
    return -1;
}

// The current side was played by a person when its turn came. Its player may leave during the
// persons' turns (the side passes to the computer); the round then goes on from the persons' turns
// on every machine, also on one that waited at that side.
bool gPersonsTurn = false;

// Where a machine's round stops for the persons' turns: its first own side in the list, else (it
// plays no live side: all of its player's sides are beaten, or he has none) the first side a person
// plays, at which it waits for the persons to end. -1 when no person plays in the list.
int16_t personStop(const int16_t (&list)[8], int16_t count) {
    const int16_t own = firstIn(list, count, isOwnSide);
    return own >= 0 ? own : firstIn(list, count, isPersonSide);
}

} // namespace

bool TurnSequencer::init() {
    bValid = 1;
    nPrevSide = -1;
    bHumanTurnSeen = 0;
    nSide = -1;
    bNewRound = 0;
    nPos = -1;
    dwDeadline = dwLastCheck = kSequencerNoClock;
    bWaiting = 1;
    nTurn = 1;
    nLastTurn = -1;
    if (g.nLimitValue > 0) {
        if (g.nLimitKind == 1) {
            const uint32_t now = platform::msClock();
            const uint64_t limit =
                std::min<uint64_t>(uint64_t{g.nLimitValue} * kTenMinutesMs, kLongestLimitMs);
            dwLastCheck = clockValue(now);
            dwDeadline = clockValue(static_cast<uint32_t>(now + limit));
        } else {
            nLastTurn = static_cast<int16_t>(std::min<uint16_t>(g.nLimitValue, 32767));
        }
    }
    g.nCurSide = -1;
    gPersonsTurn = false;
    buildOrder();
    copyNextOrder();
    buildOrder();
    nextSide();
    const int16_t person = firstIn(nOrder, nOrderCount, isPersonSide);
    g.nViewSide = person >= 0 ? nOrder[person] : nOrder[0];
    return true;
}

bool TurnSequencer::save(xcFile& file) const {
    if (!bValid) return false;
    return file.xWrite(this, sizeof *this) == sizeof *this;
}

bool TurnSequencer::load(xcFile& file) {
    TurnSequencer q{};
    if (file.xRead(&q, sizeof q) != sizeof q || !blockFits(q)) return false;
    *this = q;
    bValid = 1;
    gPersonsTurn = isPersonSide(nSide);
    if (dwLastCheck != kSequencerNoClock && dwDeadline != kSequencerNoClock) {
        const uint32_t now = platform::msClock();
        dwDeadline = clockValue(now + (dwDeadline - dwLastCheck));
        dwLastCheck = clockValue(now);
    }
    return true;
}

void TurnSequencer::setCurrentSide(int16_t side) {
    nSide = side;
    gPersonsTurn = isPersonSide(side);
    buildOrder();
    nextSide();
    updateTurnViewMode();
    nSide = side;
    g.nCurSide = side;
    g.nViewSide = side;
}

int16_t TurnSequencer::minutesLeft() const {
    if (dwDeadline == kSequencerNoClock || dwLastCheck == kSequencerNoClock) return 0;
    if (platform::msReached(dwLastCheck, dwDeadline)) return 0;
    return static_cast<int16_t>(platform::msElapsed(dwDeadline, dwLastCheck) / kMinuteMs);
}

void TurnSequencer::buildOrder() {
    int16_t n = 0;
    std::fill(std::begin(nNextOrder), std::end(nNextOrder), int16_t{-1});
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (g.Side[s].bAlive) nNextOrder[n++] = s;
    nNextCount = n;
    // Random order only at one machine; with fewer than two sides a swap changes nothing.
    if (optRandomTurnOrder(g.Options) && !isNetworkGame() && n >= 2) {
        for (int i = 0; i < kRandomSwaps; ++i) {
            const int16_t a = xRollDice(1, n, 0xFFFF);
            const int16_t b = xRollDice(1, n, 0xFFFF);
            std::swap(nNextOrder[a], nNextOrder[b]);
        }
    }
    if (isNetworkGame() && n >= 2) {
        // Person sides first, in index order (the list is in index order here: no random order in
        // a network game); the computer sides keep their order behind them.
        std::stable_partition(nNextOrder, nNextOrder + n, isPersonSide);
    }
}

void TurnSequencer::copyNextOrder() {
    std::copy(std::begin(nNextOrder), std::end(nNextOrder), nOrder);
    nOrderCount = nNextCount;
}

void TurnSequencer::nextSide() {
    int16_t p = static_cast<int16_t>(nPos + 1);
    const int16_t(*list)[8] = &nOrder;
    if (p < nOrderCount) {
        bNewRound = 0;
    } else {
        list = &nNextOrder;
        bNewRound = 1;
        p = 0;
    }
    nNextSide = p < 8 ? (*list)[p] : -1;
    nNextPos = p;
    bWaiting = 0;
    if (!isNetworkGame()) return;

    // The scans run over the first nOrderCount places of the list.
    if (nSide == -1) {
        if (const int16_t own = firstIn(*list, nOrderCount, isOwnSide); own >= 0) {
            nNextSide = (*list)[own];
            nNextPos = own;
        } else {
            if (const int16_t stop = personStop(*list, nOrderCount); stop >= 0) {
                nNextSide = (*list)[stop];
                nNextPos = stop;
            }
            bWaiting = 1;
        }
        return;
    }
    if (!isPersonSide(nSide) && !gPersonsTurn) {
        if (nNextSide == -1 || !isPersonSide(nNextSide)) return;
        if (!bNewRound) {
            // A person's side behind a computer side in this round's order (its player left, or
            // the side changed hands): the persons have played, so the next computer side behind
            // this one follows, else the next round. Going back to the own side would replay it.
            const int16_t later = firstIn(nOrder, nOrderCount, notPerson, p);
            if (later >= 0) {
                nNextSide = nOrder[later];
                nNextPos = later;
                return;
            }
        }
    } else if (const int16_t computer = firstIn(nOrder, nOrderCount, notPerson); computer >= 0) {
        // After the persons, this round's computer sides, wherever the order holds them (a side
        // whose player left stays where it was until the next order is built).
        nNextSide = nOrder[computer];
        nNextPos = computer;
        bNewRound = 0;
        return;
    }
    // The round is over on this machine: the next round starts at its stop among the persons.
    // Every machine moves on to the next round here, also one that has no side of its own.
    bNewRound = 1;
    const int16_t stop = personStop(nNextOrder, nOrderCount);
    const int16_t next = stop >= 0 ? stop : firstIn(nNextOrder, nOrderCount, anySide);
    nNextSide = next >= 0 ? nNextOrder[next] : -1;
    nNextPos = next >= 0 ? next : 0;
    // Another player's side is where this machine only waits for the persons to end their turns.
    bWaiting = nNextSide == -1 || (isPersonSide(nNextSide) && !isOwnSide(nNextSide));
}

void TurnSequencer::advance() {
    // Every machine runs the turn loop at the same place of the game's messages.
    const xcSharedStateWriter turnLoop("the turn loop's step to the next side");
    if (nSide != -1 && !bNewRound) {
        nPrevSide = nSide;
        nSide = nNextSide;
        nPos = nNextPos;
        gPersonsTurn = isPersonSide(nSide);
        nextSide();
        return;
    }
    if (nSide != -1) appendHistoryRecord();
    if (bNewRound) {
        copyNextOrder();
        buildOrder();
        bNewRound = 0;
        ++nTurn;
        runNeutralProduction();
        // In a network game the round starts at this machine's stop among the persons as they are
        // now: a side picked when the last round began may have passed to the computer since (its
        // player left), and a computer side's turn is never played before the persons'.
        if (isNetworkGame()) {
            const int16_t stop = personStop(nOrder, nOrderCount);
            const int16_t first = stop >= 0 ? stop : firstIn(nOrder, nOrderCount, anySide);
            if (first >= 0) {
                nNextSide = nOrder[first];
                nNextPos = first;
            }
        }
    }
    nPrevSide = nSide;
    nSide = nNextSide;
    nPos = nNextPos;
    gPersonsTurn = isPersonSide(nSide);
    nextSide();
}
