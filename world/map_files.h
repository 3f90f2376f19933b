#pragma once
// MAP.DAT of the scenario: the map header and the cells.

#include "world/map_records.h"

// True when the header describes a map the cell table can hold: 0 < width <= 128,
// 0 < height <= 160, stride = 1 << shift, stride >= width, cells = stride x height <= 20,480.
// The save game reader checks a stored header with it too.
bool mapHeaderValid(const MapHeaderRec& header);
// True when every cell of the map names terrain and overlay records the terrain set holds.
bool mapCellsValid(const MapHeaderRec& header, const MapCell* cells, const TerrainSetRec& terrain);

// 1, or 0 when the file is missing or short, its header is not valid or a cell names a terrain or
// overlay record the terrain set does not hold (the terrain set is loaded first).
int loadMapFile();
