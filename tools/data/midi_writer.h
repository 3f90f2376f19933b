// A standard MIDI file (format 1) of a piece: a tempo track, then one track per part.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/data/music_score.h"

namespace dv3data {

std::vector<uint8_t> writeMidiFile(const Score& score);

} // namespace dv3data
