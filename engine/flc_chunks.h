// The chunk decoders of the FLC reader: each reads only its own chunk's bytes and writes the frame
// through the colour map, clipped to the frame.
#pragma once
#include <cstdint>

struct xcFlicTarget {
    uint8_t* pixels;
    int32_t width, height;
    uint8_t* colourMap; // game palette index of each file colour
    bool takeColours;   // colour chunks apply (the first frame only)
};

// False when the chunk's data ends before what it describes.
bool xDecodeFlicChunk(uint16_t type, const uint8_t* data, uint32_t size, xcFlicTarget& target);
