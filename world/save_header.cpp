#include "world/save_header.h"

// No game is in memory at program start: no stored seed can match.
SaveHeaderRec gSaveHeader{{}, {}, SAVE_MODE_SINGLE, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0};
