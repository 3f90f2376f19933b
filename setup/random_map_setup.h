#pragma once
// The random map setup page and its messages.

#include <cstdint>

void msgOpenRandomMap();
void msgRandomMapCancel();
void msgGenerateRandomMap();
void msgRandomMapName(const char* name); // char[9]
void msgRandomMapSeed(uint16_t seed);
void msgRandomMapTerrain(uint16_t terrain);
void msgRandomMapSize(uint16_t size);
void msgRandomMapCities(uint16_t count);
void msgRandomMapRuins(uint16_t count);
void msgRandomMapSites(uint16_t count);
void msgRandomMapLayout(uint16_t layout);
void msgRandomMapProgress(uint16_t percent);
void msgRandomMapPreview(uint16_t flag);
void msgRandomMapHidden(uint16_t flag);
