#pragma once
// The main menu.

#include <cstdint>

void mainMenuOpen();
// On the machine whose player index is the sender: leave the session and end the program.
void msgPlayerQuit(int16_t sender);
void msgSideEditMode(int16_t value);
