// Stand-in until the diplomacy windows are built: the openers open nothing.
#include "dialogs/diplomacy_panel.h"

void diplomacyOpen() {}
void diplomacyOverviewOpen() {}
void diplomacyPanelChanged(int16_t, int16_t) {}
void drawDiplomacyGrid(int16_t, int16_t) {}
