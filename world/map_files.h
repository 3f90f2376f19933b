#pragma once
// MAP.DAT of the scenario: the map header and the cells.

#include <string>

#include "world/map_records.h"

// True when the header describes a map the cell table can hold: 0 < width <= 128,
// 0 < height <= 160, stride = 1 << shift, stride >= width, cells = stride x height <= 20,480.
// The save game reader checks a stored header with it too.
bool mapHeaderValid(const MapHeaderRec& header);
// True when every cell of the map (width x height; the stride's padding is no part of it) names
// terrain and overlay records the terrain set holds, a feature kind of 0-5 and an owner of 0-8 (a
// city cell's own owner too). Else false with the first bad cell in `why`. The scenario loader and
// the save game reader hold maps to this one rule.
bool mapCellsValid(const MapHeaderRec& header, const MapCell* cells, const TerrainSetRec& terrain,
                   std::string& why);

// 1, or 0 when the file is missing or short, its header is not valid or a cell breaks the rule of
// mapCellsValid (the terrain set is loaded first).
int loadMapFile();
