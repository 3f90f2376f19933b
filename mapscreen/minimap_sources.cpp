#include "mapscreen/minimap_sources.h"

CityOwnerHistory gCityOwnerHistory;
uint8_t gReportHistoryMode = 0;
MiniMapEventList gMiniMapEvents;
MiniMapSpellList gMiniMapSpells;
uint8_t gMiniMapFilter[3] = {1, 1, 1};
const uint8_t* gMiniMapDeployAreas = nullptr;
