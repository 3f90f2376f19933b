// Stand-in until the reports are built: every report opens nothing.
#include "dialogs/reports.h"

void armyReportOpen() {}
void cityReportOpen() {}
void goldReportOpen() {}
void killsReportOpen() {}
void productionReportOpen() {}
void eventsReportOpen() {}
void manaReportOpen() {}
void spellsReportOpen() {}
void sitesReportOpen(int16_t, int16_t) {}
void rankingOpen() {}
