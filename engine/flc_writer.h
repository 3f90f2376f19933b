// Builds FLC files with the chunks the engine decodes: the data compiler writes the game's
// animations with it, and tests build their files with it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/flc_format.h"

struct xcFlicChunk {
    uint16_t nType;
    std::vector<uint8_t> data; // after the 6-byte chunk header
};
using xcFlicFrame = std::vector<xcFlicChunk>;

// Colours first .. first + count - 1 (8-bit components) in one packet.
xcFlicChunk xFlicColourChunk(const uint8_t (*rgb)[3], int32_t first, int32_t count);
xcFlicChunk xFlicByteRunChunk(const uint8_t* pixels, int32_t width, int32_t height);
// The change from `previous` to `pixels`: rows that stay are skipped, runs of one repeated pair are
// packed, an odd width's last pixel goes by its own opcode.
xcFlicChunk xFlicDeltaChunk(const uint8_t* previous, const uint8_t* pixels, int32_t width, int32_t height);
xcFlicChunk xFlicCopyChunk(const uint8_t* pixels, int32_t width, int32_t height);
xcFlicChunk xFlicBlackChunk();

struct xcFlicContent {
    int32_t nWidth = 320, nHeight = 200;
    uint32_t nSpeed = 100; // milliseconds per frame
    std::vector<xcFlicFrame> frames;
    xcFlicFrame ring;               // after the counted frames; not counted
    bool bZeroFrame2Offset = false; // leave the frame-2 offset for the reader to compute
};
// The whole file.
std::vector<uint8_t> xWriteFlic(const xcFlicContent& content);
