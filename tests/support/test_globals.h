// The globals a test may leave behind that another one reads. Every fixture that reads them starts
// from here, so that no test's outcome depends on what ran before it in the same process.
#pragma once
#include "engine/event.h"
#include "mapscreen/map_messages.h"
#include "net/state_check.h"
#include "rules/dispatcher.h"
#include "rules/war_window_kit.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

inline void resetTestGlobals() {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    resetHistoryEvents();
    for (SelectionRec& selection : gSelection) selection = SelectionRec{};
    resetRefusalLog();
    setMessageAppliedHook(nullptr);
    setDriverAnswersWindows(false);
    xFlushEvents();     // events a window posted that no loop took
    clearMapMessages(); // lines a window left over the map
    clearChatLines();
    gStateCheck.stop();
}
