// Stand-in until fog of war and exploration are built: the map stays as the scenario left it.
#include "mapscreen/fog_of_war.h"

void initExploration() {}
void exploreAround(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void applyExplorationView(int16_t, int16_t) {}
void rebuildFog(int16_t) {}
void clearFogAround(int16_t, int16_t, int16_t) {}
