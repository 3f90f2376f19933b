#pragma once
// The test build's guard over the game's shared state (engine/state_guard.h), over the bytes the
// state hash covers. The tests turn it on for themselves and, through DV3_STATE_GUARD=1 in the
// environment, for the programs they start.

#include <string>

// Null: a fault is printed and the program aborts.
void installSharedStateGuard(void (*fail)(const std::string& message));
// Installs it when DV3_STATE_GUARD is "1" or "2" and none is installed; true when a guard is on.
bool installSharedStateGuardIfAsked();
// "2" guards the computer player's turn too. It posts every decision as a message, but a guarded
// turn takes a copy of the state around each of them, which makes a long game many times slower.
bool sharedStateGuardCoversComputerPlayer();
