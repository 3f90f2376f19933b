// Writes a RIFF WAVE file image: the data compiler's sounds and the tests' fixtures.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/wav_reader.h"

// "RIFF" size "WAVE", a "fmt " chunk (16 bytes for PCM, else 18 + the extra bytes) and the "data"
// chunk, padded to an even size.
std::vector<uint8_t> xWriteWav(const xWaveFormat& format, const uint8_t* data, uint32_t size);

// The format of PCM at this rate, channel count and sample size.
xWaveFormat xPcmFormat(uint32_t rate, uint16_t channels, uint16_t bits);
