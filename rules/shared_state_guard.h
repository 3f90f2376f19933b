#pragma once
// The test build's guard over the game's shared state (engine/state_guard.h), over the bytes the
// state hash covers. The tests turn it on for themselves and, through DV3_STATE_GUARD=1 in the
// environment, for the programs they start.

#include <string>

// Null: a fault is printed and the program aborts.
void installSharedStateGuard(void (*fail)(const std::string& message));
// Installs it when DV3_STATE_GUARD is "1" and none is installed; true when a guard is on.
bool installSharedStateGuardIfAsked();
