#pragma once
// The production report's pages: the arrivals of this turn, five to a page.

#include <cstdint>
#include <string>

struct ArrivalRec;

inline constexpr int kProductionRows = 5;

// (n - 1) / 5 + 1 pages, at least 1.
int16_t productionPages(int16_t entries);
// The line of an arrival from text group 117; empty when its first city names no city of the game
// (the entry comes from a save) or its status is unknown.
std::string productionLineText(const ArrivalRec& a);
