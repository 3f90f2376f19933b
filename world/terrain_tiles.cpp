/*
 * Maps neighbour masks and positions to tile numbers, and tile numbers back to the shape they
 * show. The functions keep no state, so the same cell gets the same picture on every run.
 * completeCorners reduces eight neighbours to four corners, and the corner, channel, river and
 * land choices build on it. The reverse look-ups search the same tables or formulas, so a change
 * to one direction must suit the other.
 */
#include "world/terrain_tiles.h"

namespace {

// By corner mask (NE 1, SE 2, SW 4, NW 8).
constexpr int8_t kTableA[16] = {24, 16, 0, 8, 2, 29, 1, 15, 18, 17, 28, 7, 10, 6, 14, 9};
// A second picture for the same corners. Indexes 5 and 10, the two diagonal pairs, have the same
// tile in both tables.
constexpr int8_t kTableB[16] = {25, 19, 3, 11, 5, 29, 4, 31, 21, 20, 28, 23, 13, 22, 30, 12};

constexpr uint8_t kPatternP[84] = {0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1,
                                   1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0,
                                   1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0,
                                   0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1};

// By orthogonal mask (N 1, E 2, S 4, W 8).
constexpr int8_t kRoadTile[16] = {0, 26, 25, 16, 27, 2, 8, 6, 24, 17, 1, 3, 9, 5, 4, 0};

bool has(uint8_t mask, int bit) {
    return (mask >> bit) & 1;
}

} // namespace

// A corner counts only when the diagonal neighbour and both orthogonal ones beside it are set:
// mask 7 (N, NE, E) gives CORNER_NE, while NE alone gives nothing.
uint8_t completeCorners(uint8_t m) {
    uint8_t c = 0;
    if (has(m, 0) && has(m, 1) && has(m, 2)) c |= CORNER_NE;
    if (has(m, 2) && has(m, 3) && has(m, 4)) c |= CORNER_SE;
    if (has(m, 4) && has(m, 5) && has(m, 6)) c |= CORNER_SW;
    if (has(m, 6) && has(m, 7) && has(m, 0)) c |= CORNER_NW;
    return c;
}

int cornerTile(uint8_t neighbourMask, bool tableB) {
    // Mask 220 is E, SE, S, W and NW. It would complete the south-east corner, but is drawn as
    // having none: tile 24 or 25 instead of 0 or 3.
    const uint8_t corners = neighbourMask == 220 ? 0 : completeCorners(neighbourMask);
    return tableB ? kTableB[corners] : kTableA[corners];
}

bool cornerTableB(int x, int y) {
    // Coordinates must not be negative, since % keeps the sign and would index before the table.
    return kPatternP[(17 * x + 3 * y) % 84] != 0;
}

int plainTile(int x, int y) {
    // Nine of the 96 remainders give a variant and the rest tile 0: (3,0) gives 9 and so tile 1,
    // (1,1) gives 20 and so tile 0.
    switch ((3 * x + 17 * y) % 96) {
    case 9:
    case 62:
    case 69:
    case 78:
        return 1;
    case 18:
    case 26:
    case 43:
        return 2;
    case 22:
    case 82:
        return 3;
    default:
        return 0;
    }
}

int scatterTile(int x, int y) {
    // Unsigned arithmetic makes the overflow wrap in a defined way, so the pattern is the same on
    // every platform.
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return static_cast<int>((h >> 13) & 7);
}

// The answer is unambiguous because no tile stands for two corner masks across the tables. Tiles
// found in neither read as fully surrounded, 15.
uint8_t cornersOfTile(int tile) {
    if (tile == 26 || tile == 27) return 15;
    for (uint8_t c = 0; c < 16; ++c)
        if (kTableA[c] == tile || kTableB[c] == tile) return c;
    return 15;
}

int channelTile(uint8_t m) {
    // Any complete corner means open water instead of a channel. Diagonal neighbours are otherwise
    // ignored; exactly two opposite sides must be set, as in mask 17 for north-south.
    if (completeCorners(m) != 0) return -1;
    const uint8_t orthogonal = m & (1 | 4 | 16 | 64);
    return orthogonal == (1 | 16) ? kLaneNorthSouth : orthogonal == (4 | 64) ? kLaneEastWest : -1;
}

namespace {

// Orthogonal arms (1 N, 2 E, 4 S, 8 W) and the corners clockwise from the north-east.
constexpr uint8_t kArmN = 1, kArmE = 2, kArmS = 4, kArmW = 8;
constexpr uint8_t kArms[4] = {kArmN, kArmE, kArmS, kArmW};
constexpr uint8_t kCorners[4] = {CORNER_NE, CORNER_SE, CORNER_SW, CORNER_NW};

constexpr int kRiverStraight[2] = {kArmN | kArmS, kArmE | kArmW};
constexpr int kRiverMoreStraight = 28;

constexpr RiverShape riverShapeAt(int tile) {
    // The first 16 tiles have no corners, and their number is the arm mask itself.
    if (tile < 16) return {0, static_cast<uint8_t>(tile)};
    if (tile >= kRiverMoreStraight)
        return {0, static_cast<uint8_t>(kRiverStraight[(tile - kRiverMoreStraight) / 2])};
    if (tile < 20) { // the arm, and across from it the sea's two corners
        const int arm = tile - 16;
        return {kEdgeCorners[(arm + 2) % 4], kArms[arm]};
    }
    // A corner, then the arm along the first or the second edge it does not touch, clockwise.
    const int corner = (tile - 20) / 2, which = (tile - 20) % 2;
    // Tile 23 gives corner 1 (south-east) and which 1, so the arm is (1 + 2 + 1) % 4 = 0, north.
    const int arm = (corner + 2 + which) % 4;
    return {kCorners[corner], kArms[arm]};
}

} // namespace

int riverTile(uint8_t waterMask, uint8_t arms, int x, int y) {
    const uint8_t corners = completeCorners(waterMask);
    // The search stops before tile 28 because the tiles from there on repeat the straight shapes 5
    // and 10. A remainder of 0 keeps the base tile; for north-south, 1 gives 28 and 2 gives 29.
    for (int tile = 0; tile < kRiverMoreStraight; ++tile) {
        const RiverShape s = riverShapeAt(tile);
        if (s.nCorners != corners || s.nArms != (arms & 15)) continue;
        for (int k = 0; k < 2; ++k) // a straight run takes one of its three pictures by position
            if (corners == 0 && s.nArms == kRiverStraight[k] && scatterTile(x, y) % 3 != 0)
                return kRiverMoreStraight + 2 * k + scatterTile(x, y) % 3 - 1;
        return tile;
    }
    return -1;
}

RiverShape riverShape(int tile) {
    return tile >= 0 && tile < kRiverTiles ? riverShapeAt(tile) : RiverShape{0, 0};
}

// Only ground complete at all four corners is scattered; the other 15 combinations each have an
// edge tile, so corners 3 gives kLandEdgeFirst + 3.
int landTile(uint8_t m, int x, int y) {
    const uint8_t corners = completeCorners(m);
    return corners == 15 ? scatterTile(x, y) : kLandEdgeFirst + corners;
}

uint8_t cornersOfLandTile(int tile) {
    return tile >= kLandEdgeFirst && tile < kLandEdgeFirst + 15 ? uint8_t(tile - kLandEdgeFirst) : 15;
}

int roadTile(uint8_t orthogonalMask) {
    return kRoadTile[orthogonalMask & 15];
}

uint8_t roadArms(int tile) {
    if (tile == kBridgeEastWest || tile == 30) return 2 | 8;
    if (tile == kBridgeNorthSouth || tile == 31) return 1 | 4;
    // Masks 0 and 15 are left out because both map to tile 0, so a road cell without neighbours
    // reads back as a crossing.
    for (uint8_t m = 1; m < 15; ++m)
        if (kRoadTile[m] == tile) return m;
    return 15; // tile 0 and the tiles no road takes: a crossing
}
