#pragma once
// The Save Game window (44): the saves of the game's kind, the name to save under, Save, Delete
// and Cancel. Save names the game and saves it through saveCurrentGame.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kSaveGameWindow = 44;

extern char gSaveNameBuffer[40]; // the name being edited

// The save listing kind of a game mode (single and campaign, network, e-mail); false for a mode
// that has no folder, which lists and deletes nothing.
bool saveDialogKind(uint16_t mode, uint16_t* kind);

void saveGameOpen(int16_t flag); // flag 1: a save made between campaign scenarios
int16_t saveGameOnEvent(const xcEvent& ev);
