// Stand-in until these reports are built: each opens nothing.
#include "dialogs/reports.h"

void manaReportOpen() {}
