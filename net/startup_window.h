#pragma once
// Stand-in for the multiplayer start-up window until it exists: a settings file that asks for a
// network game is answered with a notice, and the game runs alone.

#include <cstdint>

// The network session's connect callback. Tells the player that joining from the window program
// comes later and leaves the session single-player; 0 (the game goes on alone).
int16_t runConnectWindow(char* shortName, char* longName);
