#pragma once
// The start-up window of a network game (window 140): before the main menu, the player picks the
// screen size and the videos, and plays alone or creates or joins a game on the local network. Its
// states and their buttons are in net/connect_states.h.

#include <cstdint>

// The network session's connect callback: keeps both names for the window, which opens with the first
// screen; 0.
int16_t runConnectWindow(char* shortName, char* longName);
// True when the settings asked for the start-up window and it has not yet been left.
bool startupWindowPending();
// Opens the window; `done` runs once play starts (alone, or with the session's player table set).
// Leaving it from its first choice ends the program.
void startupWindowOpen(void (*done)());
