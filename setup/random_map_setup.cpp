// Stand-in until random maps are built: the messages change nothing.
#include "setup/random_map_setup.h"

void msgOpenRandomMap() {}
void msgRandomMapCancel() {}
void msgGenerateRandomMap() {}
void msgRandomMapName(const char*) {}
void msgRandomMapSeed(uint16_t) {}
void msgRandomMapTerrain(uint16_t) {}
void msgRandomMapSize(uint16_t) {}
void msgRandomMapCities(uint16_t) {}
void msgRandomMapRuins(uint16_t) {}
void msgRandomMapSites(uint16_t) {}
void msgRandomMapLayout(uint16_t) {}
void msgRandomMapProgress(uint16_t) {}
void msgRandomMapPreview(uint16_t) {}
void msgRandomMapHidden(uint16_t) {}
