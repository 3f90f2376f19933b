#pragma once
// The data drive: the drive letter of the game's data disc, from which music, campaign files and
// videos may come when they are not installed in the working folder.

#include <cstdint>

extern char gDataDrive;         // default 'E'
extern uint8_t gDataDriveReady; // the drive was searched for

// The first CD-ROM, network or fixed drive holding the marker "\D3.DAT", else E; always true.
bool findDataDrive(char* letter);
// Runs findDataDrive into gDataDrive and notes that the search ran; once at start-up.
void locateDataDrive();
