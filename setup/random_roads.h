#pragma once
// Bridges over narrow rivers and the roads between the cities of a random map, found with the
// game's path finder. The search's preparation overwrites parts of g (armies, side 0's controller,
// the hidden-map option, city owners): the game is loaded afresh from the written files after it.

#include "setup/terrain_generator.h"

// Nothing when the terrain set of the scenario does not load.
void shapeRandomTerrain(const TerrainCategories& categories);
