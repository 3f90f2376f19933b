#pragma once
// Play by e-mail: the moving side's password and the turn registry counters.

#include <cstdint>

void storePbemPassword(); // the password typed in the password window, into g.szPassword
// Counter A (which 0) or B (1) of a side of an e-mail game in the turn registry.
uint16_t readEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which);
void bumpEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which);
void noteHumanSideCount(); // remembers the number of live person sides
// The number of live person sides differs from the one remembered.
bool humanSideCountChanged();
