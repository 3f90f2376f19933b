#pragma once
// The data drive: the drive letter of the game's data disc, from which music, campaign files and
// videos may come when they are not installed in the working folder.

#include <cstdint>

extern char gDataDrive;         // default 'E'
extern uint8_t gDataDriveReady; // the drive was searched for
