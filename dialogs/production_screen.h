#pragma once
// The city production screen.

#include <cstdint>

// The current side's city nearest (x, y) (negative: the middle of the view); its close resumes
// the turn start at stage 1000 when bResume is set.
void productionOpen(int16_t x, int16_t y, int16_t bResume);
// The city builds the army type slot (-1: nothing).
void msgCityProduction(int16_t city, int16_t slot);
void productionOnCityChanged(int16_t city);
