/*
 * Defines the shared shell state: active, with no press recorded yet.
 */
#include "shell/shell_state.h"

uint8_t gAppActive = 1;
int32_t gMouseX = 0, gMouseY = 0;
uint32_t gMouseFlags = 0;
uint32_t gLastPressTime = 0;
bool gHadPress = false;
