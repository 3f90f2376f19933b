#pragma once
// The map renderer's frame counters and settings, and the passes MapView::render runs: build the
// tile cache, decide which tiles to repaint, paint them, copy the result to the screen.

#include <cstdint>

class MapView;

extern int16_t gFrameDiv3;    // render count modulo 3
extern int16_t gWaterFrame;   // 0..3
extern int16_t gMoveAnimStep; // pixels a stack slides per frame (6)
extern bool gWaterAnimation;  // the player's water animation preference (on)

inline constexpr int kMaxDirtyTiles = 49; // the 50th turns a frame into a full repaint
inline constexpr uint32_t kArmyPlacementId = 13;

// The frame's passes, in the order render runs them.
void buildTileCache(MapView& view);
void markDirtyTiles(MapView& view);
void paintTiles(MapView& view); // map_paint.cpp

// Whether the tile at cache index i is repainted this frame.
bool tileIsDirty(const MapView& view, int index);
void setTileDirty(MapView& view, int index);
