#pragma once
// How videos play on this machine: VIDEO.INI in the working folder.

#include <cstdint>

enum : int16_t { kVideoNone = 0, kVideoLow = 1, kVideoFull = 2 };

// The first character of VIDEO.INI's first line: '0' no videos, '1' the low-resolution "lo_" files,
// anything else or no file full videos; a file without any line gives no videos.
int16_t readVideoIni();
