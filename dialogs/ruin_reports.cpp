// Stand-in until the ruin reports are built: the notice is not shown.
#include "dialogs/ruin_reports.h"

void ruinDiscoveryOpen(int16_t, const char*) {}
