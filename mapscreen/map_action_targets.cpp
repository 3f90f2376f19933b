// Stand-in until these windows are built: every opener does nothing.
#include "mapscreen/map_action_targets.h"

void siteReportOpen(int16_t, int16_t) {}
