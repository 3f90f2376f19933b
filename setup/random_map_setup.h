#pragma once
// The random map page (main screen 5): the host chooses the values of a random map, every change is
// a message, so every machine holds the same values and writes the same map on Generate.

#include <cstdint>

#include "setup/random_map_params.h"

inline constexpr int32_t kRandomMapScreen = 5;
inline constexpr uint32_t kRandomMapList = 56;

extern RandomMapParams gRandomMapParams;
extern uint8_t gRandomMapBusy;   // the scenario is being written
extern uint8_t gRandomMapHidden; // the values are rolled and not shown; kept between visits

void randomMapSetupOpen();
// Copies the record into the page's controls.
void randomMapSetupShowValues();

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

// The name kept to [A-Za-z0-9_-] and 8 characters, terminated (it becomes a folder name).
void filterRandomMapName(char (&name)[9]);
