#pragma once
// The cells of every picture sheet the map view paints from: bitmap ids, cell sizes and where
// each cell lies. The data compiler draws the sheets from this same description, so a cell moved
// here moves in the art and in the renderer together.

#include <cstdint>

namespace mapsheet {

inline constexpr int kTile = 48;

// Terrain: 11 + terrain. Terrain 0-10: 8 x 4 tiles by variant (water: four such blocks of wave
// frames one below the other); above 10: 3 x 3 blocks of large texture, six blocks a row; 21
// animates in four rows.
inline constexpr int32_t kTerrainBase = 11;
inline constexpr int kTerrainColumns = 8;
inline constexpr int kTerrainRows = 4;
inline constexpr int kWaterFrames = 4;
inline constexpr int kWaterFramePitch = kTerrainRows * kTile; // 192
inline constexpr int kLastSmallTerrain = 10;
inline constexpr int kAnimatedTerrain = 21;
inline constexpr int kLargeBlocksPerRow = 6;

inline constexpr int32_t kBridgeBase = 33; // 33 + wCity & 15: road (0) and diagonal road (1) sheets
inline constexpr int32_t kCityBase = 41;   // 41 + city picture set 0-3
inline constexpr int32_t kArmyBase = 47;   // 47 + side 0-8: 12 pictures of 48 x 48 a row
inline constexpr int kArmyColumns = 12;
inline constexpr int kHeroPicture = 16; // 16 + 2 x class + female
inline constexpr int kAboardPicture = 15;

// The selected stack's sheet (the leader's unit picture, loaded as the selection's stack bitmap):
// beside the still cell at (1, 161), a column for each facing 0-7 (north, then clockwise) of four
// walking frames, the last also the still figure, and below them the still's blink partner.
inline constexpr int kStackPitch = 49;
inline constexpr int kStackFacings = 8, kStackFrames = 4;
inline constexpr int kStackStillY = 148, kStackBlinkY = 197;
inline constexpr int stackFacingX(int facing) {
    return facing * kStackPitch + 129;
}
inline constexpr int stackFrameY(int frame) {
    return (frame & 3) * kStackPitch + 1;
}
inline constexpr int kStackSheetW = stackFacingX(kStackFacings - 1) + kTile;
inline constexpr int kStackSheetH = kStackBlinkY + kTile;

// Spell sparkle, on the neutral side's army sheet (no heroes there): 8 frames of 30 x 30.
inline constexpr int32_t kSparkleSheet = 55;
inline constexpr int kSparkleX = 336, kSparkleY = 66, kSparkleSize = 30, kSparkleFrames = 8;
inline constexpr int kSparkleDx = 9, kSparkleDy = 12; // on the tile

// Status marks (battle order, blessed, diseased, poisoned, invisible) and the quest mark.
inline constexpr int32_t kMarkSheet = 56;
inline constexpr int kMarkY = 20, kMarkSize = 8, kMarks = 5;
inline constexpr int kQuestMarkX = 60, kQuestMarkW = 8, kQuestMarkH = 9;
inline constexpr int markX(int mark) {
    return mark * kMarkSize;
}

// Edge pieces 0-15: unexplored at (piece & 7, piece >> 3) x 49, fog masks two rows lower.
inline constexpr int32_t kEdgeSheet = 72;
inline constexpr int kEdgePitch = 49;
inline constexpr int kEdgeSheetW = 8 * kEdgePitch, kEdgeSheetH = 4 * kEdgePitch;
// The full corners (NE 1, SE 2, SW 4, NW 8) each piece stands for; piece 15 is unused.
inline constexpr uint8_t kEdgePieceCorners[16] = {13, 9, 11, 2, 4, 12, 10, 15, 14, 6, 7, 1, 8, 3, 5, 0};
inline constexpr int edgeX(int piece) {
    return (piece & 7) * kEdgePitch;
}
inline constexpr int darkEdgeY(int piece) {
    return (piece >> 3) * kEdgePitch;
}
inline constexpr int fogEdgeY(int piece) {
    return ((piece >> 3) + 2) * kEdgePitch;
}

// Ruins: an 84 x 86 picture in 3 x 3 parts over the ruin cell and its neighbours.
inline constexpr int32_t kRuinSheet = 79;
inline constexpr int kRuinTypePitch = 87;
inline constexpr int kRuinPartX[3] = {1, 14, 63};  // in the sheet, from the type's column
inline constexpr int kRuinPartW[3] = {12, 48, 24}; // on the map: 12 left of the cell, 24 right
inline constexpr int kRuinPartY[3] = {0, 19, 68};
inline constexpr int kRuinPartH[3] = {18, 48, 20};
inline constexpr int kRuinRowUnexplored = 1, kRuinRowExplored = 90, kRuinRowOverlay = 179;

// Sites: 48 x 48, column by type, four frames down; razed frames from y 192.
inline constexpr int32_t kSiteSheet = 80;
inline constexpr int kSiteRazedY = 192;

// Item icons: 32 x 32, 8 a row, drawn at (+8, +8).
inline constexpr int32_t kItemSheet = 83;
inline constexpr int kItemSize = 32, kItemColumns = 8, kItemInset = 8;

// Count badges: 95 + side; the badge of count n (1..kBadgeCounts) at x = 18 n - 17.
inline constexpr int32_t kBadgeBase = 95;
inline constexpr int kBadgeSize = 17, kBadgeCounts = 8;
inline constexpr int kBadgeRowPlain = 1, kBadgeRowSelected = 19, kBadgeRowHero = 37,
                     kBadgeRowHeroSelected = 55;
inline constexpr int kFlightMarkY[2] = {73, 79};
inline constexpr int kFlightMarkW = 8, kFlightMarkH = 4;
inline constexpr int badgeX(int count) {
    return 18 * count - 17;
}

inline constexpr int32_t kOverlayBase = 115; // 115 + wOverlay & 7
inline constexpr int32_t kFeatureSheet = 119;

// Path marks: 32 x 32, column code - 1 (+8 beyond this turn's reach), row the incoming direction.
inline constexpr int32_t kPathSheet = 163;
inline constexpr int kPathSize = 32, kPathInset = 8;
inline constexpr int kPathSheetW = 16 * kPathSize, kPathSheetH = 8 * kPathSize;

// The frame over the map view's edges: stone bands (the top one holds the turn-order strip, the
// side shield and the status line), each with a gold rim on its open side. The pixels each band
// and its rim cover, from the view's edge inward; no cell shows through them.
inline constexpr int kFrameTopCover = 49, kFrameSideCover = 8, kFrameBottomCover = 34;
inline constexpr int kFrameRim = 2; // the lit rim; the top band has a shadow line below it

// City parts over the 4 x 4 block of tiles around a city (block pixels 0..191; the city's own
// cells are 48..143 both ways). Level 0 is razed. Every part lies on the city's own cells, so
// what the picture shows as the city is what the rules take as the city: a stack beside the wall
// stands beside the city.
struct CityPart {
    int x, y, w, h;
};
inline constexpr int kCityFirst = 48, kCityEnd = 144; // the city's own cells, both ways
inline constexpr CityPart kCityBody{48, 48, 96, 96};
inline constexpr CityPart kCityUpperWall{48, 48, 96, 24};
inline constexpr CityPart kCityLeftWall{48, 48, 8, 96};
inline constexpr CityPart kCityRightWall{136, 48, 8, 96};
inline constexpr CityPart kCityLowerWall{48, 130, 96, 14};
// Waving where armies stand, clear of the count badges at the cells' top-left corners: on the
// upper wall of the top-left cell, on the top-right tower and on the bottom-right one.
inline constexpr CityPart kCityFlags[3] = {{66, 48, 20, 20}, {124, 48, 20, 20}, {124, 112, 20, 20}};
inline constexpr CityPart kCityEmblem{76, 114, 40, 30}; // over the gate in the lower wall
inline constexpr int kCityBannerY = 48, kCityBannerH = 24;
// The part covers some of piece (tile) 0-15 of the block.
inline constexpr bool cityPartOnPiece(const CityPart& p, int piece) {
    const int px = (piece % 4) * kTile, py = (piece / 4) * kTile;
    return p.x < px + kTile && px < p.x + p.w && p.y < py + kTile && py < p.y + p.h;
}

struct SheetPoint {
    int x, y;
};
inline constexpr SheetPoint cityBodySource(int level) {
    return level == 0 ? SheetPoint{1, 1} : level == 3 ? SheetPoint{467, 326} : SheetPoint{370, 326};
}
inline constexpr SheetPoint cityUpperWallSource(int level) {
    return {157 * level + 1, 98};
}
inline constexpr SheetPoint cityLeftWallSource(int level) {
    return {37 * level + 98, 1};
}
inline constexpr SheetPoint cityRightWallSource(int level) {
    return {43 * level + 246, 1};
}
inline constexpr SheetPoint cityLowerWallSource(int level) {
    return {157 * level + 1, 155};
}
// The banner spans block x [x0, x1) at levels 1-3; its sheet column is block x + shift.
inline constexpr int kCityBannerX0[4] = {0, 83, 76, 73};
inline constexpr int kCityBannerX1[4] = {0, 123, 130, 133};
inline constexpr int kCityBannerShift[4] = {0, -82, -34, 24};
inline constexpr SheetPoint cityBannerSource(int side) { // of block x 0, block y kCityBannerY
    return {(side % 4) * 157, (side / 4) * 57 + 212};
}
inline constexpr SheetPoint cityFlagSource(int level, int flag, int frame) {
    return {63 * level + 355 + 21 * flag, 21 * frame + 1};
}
inline constexpr SheetPoint cityEmblemSource(int side, int frame) {
    return {41 * side + 1, 31 * frame + 326};
}

} // namespace mapsheet
