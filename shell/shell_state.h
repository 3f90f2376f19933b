// State the shell's application, frame and view share.
#pragma once
#include <cstdint>

extern uint8_t gAppActive;       // the program is the active application (1 at start)
extern int32_t gMouseX, gMouseY; // last mouse point, window (= screen) coordinates
// Flags of the last mouse message (1 left, 2 right, 4 shift, 8 control); the key handlers set and
// clear the shift and control bits too.
extern uint32_t gMouseFlags;
extern uint32_t gLastPressTime; // millisecond clock of the last left press
extern bool gHadPress;          // a left press happened before (the first one is never a double click)
