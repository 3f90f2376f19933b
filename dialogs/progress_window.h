#pragma once
// The progress window (window 47) shown while a game loads.

#include <cstdint>

void progressBegin(const char* title);
void progressSet(const char* text, int16_t percent); // text may be null; a negative percent is ignored
void progressAdvance(int16_t amount);
void progressEnd();
