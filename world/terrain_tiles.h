// The tile tables: which tile of a terrain, forest or road sheet a neighbourhood stands for. The
// sheets hold 32 tiles of 48 x 48 (8 columns, 4 rows); the tiler chooses by these tables and the
// art draws each tile from their inverses.
#pragma once
#include <cstdint>

// Corner bits of a tile: the corner is "complete" when the three cells around it (and the cell
// itself) are of one family.
enum : uint8_t { CORNER_NE = 1, CORNER_SE = 2, CORNER_SW = 4, CORNER_NW = 8 };

// The two corners on each edge: N, E, S, W.
inline constexpr uint8_t kEdgeCorners[4] = {CORNER_NW | CORNER_NE, CORNER_NE | CORNER_SE,
                                            CORNER_SE | CORNER_SW, CORNER_SW | CORNER_NW};

// Neighbour bits: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW.
uint8_t completeCorners(uint8_t neighbourMask);
// The tile for a set of complete corners, from table A or B; the mask with exactly E, SE, S, W and
// NW set takes the "none" tile.
int cornerTile(uint8_t neighbourMask, bool tableB);
// Table A or B at a cell: a fixed pattern of the position.
bool cornerTableB(int x, int y);
// Tile of a plain (class 0) terrain: one of 0-3 by a fixed pattern of the position.
int plainTile(int x, int y);
// Tile of a plain cell of our own maps: one of 0-7 by a fixed hash of the position, so the ground
// does not repeat one picture (the random maps' pattern leaves most cells on tile 0).
int scatterTile(int x, int y);
// The complete corners a corner tile stands for (the lanes 26 and 27 count as whole tiles).
uint8_t cornersOfTile(int tile);

// Tiles 26 and 27, which the corner rule never gives: a straight lane across the cell, north-south
// and east-west. On water a one-cell channel, for a cell with no complete corner whose water
// neighbours are just those two; on the forest a road's clearing through the inside of a wood.
inline constexpr int kLaneNorthSouth = 26;
inline constexpr int kLaneEastWest = 27;
// The channel tile of a water cell, or -1.
int channelTile(uint8_t neighbourMask);

// A river kind's own sheet: a channel one cell wide that runs from the tile's middle to the middle
// of each edge toward another river cell (arms: 1 N, 2 E, 4 S, 8 W), and the corner water of the
// sea it flows into. Tiles 0-15: no complete corner, by arms (0 a pond, one arm a spring, two a
// straight run or a bend); 16-19: the mouth on a straight coast, one arm and the two corners across
// from it; 20-27: the mouth at a coast's inner corner, one complete corner and one arm along an edge
// that corner does not touch; 28-31: two more straight runs each way (28, 29 north-south; 30, 31
// east-west) with the same banks at their edges, so a long river does not repeat one picture.
struct RiverShape {
    uint8_t nCorners; // complete corners, as `completeCorners`
    uint8_t nArms;
};
inline constexpr int kRiverTiles = 32;
// The tile of a river cell at (x, y) from its water neighbours (river and sea) and its river arms;
// -1 for a shape the sheet does not hold (a river wider than one cell, or one that meets the sea
// away from a coast's corner water).
int riverTile(uint8_t waterMask, uint8_t arms, int x, int y);
RiverShape riverShape(int tile);

// Land kinds other than the base ground keep tiles 0-3 as plain variants and give tiles 8-22 to the
// edge where they meet other ground: tile 8 + the complete corners, the rest showing the base.
inline constexpr int kLandEdgeFirst = 8;
int landTile(uint8_t neighbourMask, int x, int y);
// The complete corners a land tile stands for (15 for a plain one).
uint8_t cornersOfLandTile(int tile);

// Road tile by the orthogonal road neighbours (bits: 1 N, 2 E, 4 S, 8 W).
int roadTile(uint8_t orthogonalMask);
// Road arms of a plain road tile (the same bits); bridges are 28 (east-west) and 29 (north-south).
uint8_t roadArms(int tile);
inline constexpr int kBridgeEastWest = 28;
inline constexpr int kBridgeNorthSouth = 29;
