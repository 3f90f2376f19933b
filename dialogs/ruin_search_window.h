#pragma once
// The ruin search window (21): the current side's selected hero searches the ruin he stands on,
// and the window tells the encounter and the prize line by line when the result comes back.

#include <cstdint>

struct RuinSearchRec;

void searchRuinAtStack();
// Window 21 is on top and shows the ruin.
bool ruinSearchShows(uint16_t ruin);
// Tells the search in the window; `hero` is the searcher's name (the loser is gone by now).
void ruinSearchTell(const RuinSearchRec& rec, const char* hero);
// The result is told: the window's OK becomes usable.
void ruinSearchDone();
