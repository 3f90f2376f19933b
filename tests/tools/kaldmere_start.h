// The first scenario's start as the script generator sees it: its map, where its 21 cities stand,
// each side's two cities, the cell of its first hero's stack and a ruin near him.
#pragma once
#include "tests/tools/random_script.h"

inline lockstep::ScriptWorld kaldmereStart() {
    lockstep::ScriptWorld w;
    w.width = 64;
    w.height = 80;
    w.cities = {{14, 14}, {22, 22}, {9, 28},  {50, 18}, {55, 5},  {40, 27}, {8, 50},
                {18, 41}, {13, 63}, {52, 66}, {41, 56}, {57, 74}, {28, 40}, {38, 40},
                {22, 31}, {36, 31}, {29, 12}, {26, 58}, {36, 70}, {50, 40}, {37, 5}};
    w.sides = {{0, {9, 10}, {52, 66}, {47, 61}},
               {1, {6, 7}, {8, 50}, {11, 45}},
               {2, {0, 1}, {22, 22}, {-1, -1}},
               {3, {3, 4}, {50, 18}, {-1, -1}}};
    return w;
}
