// Stand-in until building is built: nothing is upgraded or rebuilt.
#include "dialogs/build_city.h"

void msgUpgradeCity(int16_t, int16_t, int16_t) {}
void msgRebuildSite(int16_t, int16_t, int16_t) {}
