#pragma once
// The strategic map's picture of a random map, drawn from its cells with the colours of TERRCOL.DAT
// into a picture of palette indices: each cell a block of pixels by the remainder rule, shaped by
// its tile, hills shaded by a height field. The speckles and the height noise come from a generator
// of the picture's own, so drawing it (or not, without the file) never moves the game's dice.

#include <cstdint>
#include <vector>

inline constexpr std::size_t kTerrainColourFileSize = 1942;
inline constexpr int kColourKinds = 22;

struct TerrainColourRec {
    uint16_t c[7] = {}; // palette indices; 9 or less is not drawn (but in mode 2)
    int16_t nHeightBase = 0;
    int16_t nRoughness = 0;
    uint8_t nMode = 0;          // 0-8
    uint8_t byPattern[64] = {}; // colour numbers 0-6, entry (px mod 8) + 8 (py mod 8)
};

struct TerrainColours {
    uint16_t nRoad = 0;
    uint16_t nCityMark = 0;
    TerrainColourRec kind[kColourKinds];
    TerrainColourRec forest;
};

// False when the bytes are not a whole TERRCOL.DAT.
bool parseTerrainColours(const std::vector<uint8_t>& bytes, TerrainColours& out);

// A picture of palette indices, row after row.
struct StratPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> pixels;
    uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

// Draws the game's map (gMapHeader, gMapCell, the cities of g) over the picture, whose pixels are
// the base; `seed` starts the private generator (one seed, one picture).
void renderStratPicture(StratPicture& picture, const TerrainColours& colours, uint32_t seed);

// Whether pixel (dx, dy) of a w x h cell lies inside its tile's shape: kind 0 a terrain tile, 1 a
// road tile; and the band (0 outside, 1-3) of a terrain tile's pixel.
bool cellShapeInside(int kind, int dx, int dy, int w, int h, int tile);
int cellShapeBand(int dx, int dy, int w, int h, int tile);
