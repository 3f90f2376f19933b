#pragma once
// The host's copy of a computer side's own notes to the other machines. The computer player runs on
// the host alone and keeps its side record (g.AiSide) and its hatred row without messages; at the
// end of each computer turn the host sends both, so every machine's saves and autosaves hold the
// real state and a game reloaded anywhere plays on as the host would have.

#include <cstdint>

#include "world/game_messages.h"

inline constexpr int kAiSideStateParts = 2; // the side record, then the hatred row, in two halves

// Half `part` of the side's image (AiSideRec bytes, then the nine hatred words little-endian).
void packAiSideState(int16_t side, uint16_t part, uint8_t (&out)[kAiSideStatePartBytes]);
// Applies a received half; false (nothing changes) for a side or part out of range or a hatred
// above 100.
bool msgAiSideState(int16_t side, uint16_t part, const uint8_t (&bytes)[kAiSideStatePartBytes]);
