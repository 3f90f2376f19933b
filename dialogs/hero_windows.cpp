// Stand-in until the hero windows are built: every opener opens nothing.
#include "dialogs/hero_windows.h"

void heroDeedsOpen() {}
void heroLevelsOpen() {}
