#include "rules/victory.h"

#include <algorithm>

#include "dialogs/common_dialogs.h"
#include "dialogs/event_log.h"
#include "engine/dialog_stack.h"
#include "engine/state_guard.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "rules/turn_notices.h"
#include "rules/turn_sides.h"
#include "world/army_alloc.h"
#include "world/economy.h"
#include "world/history_file.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kSideOutHistory = 17;
constexpr int16_t kVictoryHistory = 18;
constexpr int16_t kSideOutLog = 16;
constexpr int16_t kVictoryLog = 17;
constexpr uint32_t kGameOverList = 46;
constexpr uint8_t kAllied = 0;

// A network machine watches through a beaten side of its own, or it is a player without a side in
// the game: when the game has ended every player with a side has a beaten one, so all machines
// go on alike.
bool watchesHere() {
    bool hasSide = false;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (isBeatenOwnSide(s)) return true;
        hasSide |= isOwnSide(s) && g.Side[s].bInGame;
    }
    return !hasSide;
}

// After the game ended only a network machine that watches goes on.
bool gameOverHere() {
    return g.bGameEnded && (!isNetworkGame() || !watchesHere());
}

void takeOutOfGame(int16_t side) {
    g.Side[side].bAlive = 0;
    for (int16_t a = 1; a < std::min<int16_t>(g.nArmy, kMaxArmies); ++a)
        if (armyInUse(g.Army[a]) && armySide(g.Army[a]) == static_cast<unsigned>(side))
            msgRemoveArmy(a, false);
    recordHistoryEvent(kSideOutHistory, static_cast<uint16_t>(side), 0, "", 0, 0, 0);
    gEventLogPanel.addEvent(kSideOutLog, side, 0, "", -1, -1);
    rebuildMapOccupancy();
    sideEliminatedOpen(side);
}

// Removes the sides that are out of play from an order; each given position at or behind a removed
// entry moves down with it (never below 0). The number removed.
int16_t dropBeaten(int16_t (&order)[8], int16_t* pos, int16_t* nextPos) {
    int16_t removed = 0;
    for (int16_t i = 0; i < 8;) {
        const int16_t s = order[i];
        if (s < 0 || g.Side[s].bAlive) {
            ++i;
            continue;
        }
        std::copy(order + i + 1, order + 8, order + i);
        order[7] = -1;
        ++removed;
        for (int16_t* p : {pos, nextPos})
            if (p && i <= *p && *p > 0) --*p;
    }
    return removed;
}

void announceWinner(int16_t side, const char* text) {
    g.bVictory = 1;
    recordHistoryEvent(kVictoryHistory, static_cast<uint16_t>(side), 0, text, 0, 0, 0);
    gEventLogPanel.addEvent(kVictoryLog, side, 0, text, -1, -1);
}

void endForLostPersons() {
    if (countLivePersonSides() > 0) return;
    g.bGameEnded = 1;
    clearSelectedStack(g.nCurSide);
}

// Cities needed for a surrender and the margin a rival may come within, by surrender mode.
void surrenderNeeds(int cities, int mode, int& needed, int& margin) {
    switch (mode) {
    case 1:
    case 4:
        needed = cities / 2, margin = 10;
        break;
    case 2:
        needed = cities * 2 / 3, margin = 9;
        break;
    case 3:
        needed = cities * 3 / 4, margin = 8;
        break;
    default:
        needed = cities, margin = 10;
    }
}

} // namespace

bool isSideDefeated(uint8_t side) {
    for (int i = 0; i < std::min<int16_t>(g.nCity, kMaxCities); ++i)
        if (g.City[i].nLevel != 0 && g.City[i].nOwner == side) return false;
    return true;
}

bool TurnSequencer::removeDefeatedSides() {
    // Every machine runs the turn loop at the same place of the game's messages.
    const xcSharedStateWriter turnLoop("the turn loop's removal of beaten sides");
    if (gameOverHere()) return false;
    int16_t out = 0;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!isLiveSide(s) || !isSideDefeated(static_cast<uint8_t>(s))) continue;
        takeOutOfGame(s);
        ++out;
    }
    if (out == 0) return false;
    // Each count falls by what left its own order, so it never counts an empty entry.
    int16_t pos = nPos, nextPos = nNextPos;
    nOrderCount = static_cast<int16_t>(std::max(0, nOrderCount - dropBeaten(nOrder, &pos, &nextPos)));
    nNextCount = static_cast<int16_t>(std::max(0, nNextCount - dropBeaten(nNextOrder, nullptr, nullptr)));
    nPos = pos;
    nNextPos = nextPos;
    nextSide();
    return true;
}

int16_t TurnSequencer::checkGameLimits() {
    if (dwLastCheck != kSequencerNoClock && dwDeadline != kSequencerNoClock &&
        platform::msReached(dwLastCheck, dwDeadline)) {
        endForLostPersons();
        return 1;
    }
    if (nLastTurn != -1 && nTurn > nLastTurn) {
        endForLostPersons();
        return 2;
    }
    return 0;
}

bool TurnSequencer::checkVictory() {
    // Every machine runs the turn loop at the same place of the game's messages.
    const xcSharedStateWriter turnLoop("the turn loop's check of the game's end");
    if (gameOverHere()) return false;
    dwLastCheck = platform::msClock();
    if (dwLastCheck == kSequencerNoClock) --dwLastCheck;
    if (checkGameLimits() != 0) {
        g.bVictory = 1;
        return true;
    }
    countCitiesPerSide();
    int16_t live[kPlayingSides];
    int nLive = 0, inGame = 0;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (isLiveSide(s)) live[nLive++] = s;
        inGame += g.Side[s].bInGame != 0;
    }
    if (nLive == 0) {
        messageBoxOpen(kEverybodyGone, nullptr);
        g.bSurrenderDone = 1;
        g.bGameEnded = 1;
        if (gNet.nLocalPlayer == 0) postNewGame();
        return true;
    }
    if (isNetworkGame() && countLivePersonSides() == 0) {
        if (gDialogStack.xGetCurrentId() != kGameOverList) g.bVictory = 1;
        return false;
    }
    if (nLive == 1) {
        if (gSideCities[live[0]] >= g.nCity / 2) {
            announceWinner(live[0], kTotalVictory);
            return false;
        }
        if (inGame <= 1) return false;
    }
    const DiplomacyRec& row = g.Diplomacy[live[0]];
    for (int i = 1; i < nLive; ++i)
        if (row.nState[live[i]] != kAllied) return false;
    for (int i = 0; i < nLive; ++i) announceWinner(live[i], kAlliedVictory);
    return false;
}

bool checkSurrenderOffer() {
    if (g.bGameEnded || g.bVictory || g.bSurrenderOffer || g.bSurrenderDone || isNetworkGame()) return false;
    int16_t person = -1;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!isLiveSide(s) || !isPersonSide(s)) continue;
        if (person >= 0) return false;
        person = s;
    }
    if (person < 0 || g.nSurrenderMode == 0) return false;
    int standing = 0;
    for (int i = 0; i < std::min<int16_t>(g.nCity, kMaxCities); ++i) standing += g.City[i].nLevel > 0;
    int needed = 0, margin = 0;
    surrenderNeeds(standing, g.nSurrenderMode, needed, margin);
    countCitiesPerSide();
    if (gSideCities[person] < needed) return false;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (s == person || !isLiveSide(s) || gSideCities[s] <= needed - margin) continue;
        if (g.nSurrenderMode == 4 || g.Diplomacy[person].nState[s] != kAllied) return false;
    }
    for (int i = 0; i < std::clamp<int16_t>(g.nSurrenderCities, 0, 8); ++i) {
        const int16_t c = g.nSurrenderCity[i];
        if (c >= 0 && c < kMaxCities && g.City[c].nLevel > 0 && g.City[c].nOwner != person) return false;
    }
    for (int i = 0; i < std::clamp<int16_t>(g.nSurrenderSides, 0, 8); ++i) {
        const int16_t s = g.nSurrenderSideList[i];
        if (s != person && isLiveSide(s)) return false;
    }
    g.nSurrenderSide = static_cast<uint16_t>(person);
    g.bSurrenderOffer = 1;
    return true;
}
