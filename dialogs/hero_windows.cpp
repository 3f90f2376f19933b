// Stand-in until the hero windows are built: every opener opens nothing.
#include "dialogs/hero_windows.h"

void heroInventoryOpen() {}
void heroDeedsOpen() {}
void heroLevelsOpen() {}
void itemSaleOpen() {}
