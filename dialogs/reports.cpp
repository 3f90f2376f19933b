// Stand-in until these reports are built: each opens nothing.
#include "dialogs/reports.h"

void manaReportOpen() {}
void spellsReportOpen() {}
void sitesReportOpen(int16_t, int16_t) {}
