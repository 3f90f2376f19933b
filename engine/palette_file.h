// The palette file ("DRV3.PAL"): 256 colours of red, green, blue in 6-bit units (768 bytes), then
// an optional 256-byte shadow table and an optional 256-byte dim table. Only entries 10-245 of the
// colours are used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kPaletteColourBytes = 768;
constexpr size_t kPaletteFileSize = 1280; // with both tables

struct xcPaletteFile {
    uint8_t byColours[256][3] = {};
    uint8_t byShadow[256] = {};
    uint8_t byDim[256] = {};
};

// A palette file's bytes: true and the whole result, or false when the colours are short or a
// table present is truncated. A missing shadow table reads as all 10, a missing dim table as all 15.
bool xParsePaletteFile(const uint8_t* data, size_t size, xcPaletteFile& out);
// The 1280 bytes of a file with both tables.
std::vector<uint8_t> xEncodePaletteFile(const xcPaletteFile& palette);

// Shadow and dim tables for a palette: each colour darkened (shadow to 1/2, dim to 5/8 of its
// brightness) and matched to the nearest colour among entries 10 and 12-245 with the palette's
// distance. Colour 11 maps to itself, so a remap never makes a pixel transparent.
void xComputeRemapTables(const uint8_t colours[256][3], uint8_t shadow[256], uint8_t dim[256]);
