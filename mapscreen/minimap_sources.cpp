#include "mapscreen/minimap_sources.h"

CityOwnerHistory gCityOwnerHistory;
uint8_t gReportHistoryMode = 0;
MiniMapEventList gMiniMapEvents;
MiniMapSpellList gMiniMapSpells;
const uint8_t* gMiniMapDeployAreas = nullptr;
