#pragma once
// The main screen's key commands: a key runs the first command bound to it, when available.

#include <cstdint>

// True when the key was taken: a command is bound to it (whether or not it could run), or the
// keyboard is shut during a computer turn of a network game. False leaves the key to the screen.
bool doKeyCommand(uint16_t key);

// Whether the command's condition holds now, and running it (0-71).
bool keyCommandAvailable(int16_t command);
void runKeyCommand(int16_t command);

// What doKeyCommand runs; tests watch it.
extern void (*gKeyCommandRunner)(int16_t command);
