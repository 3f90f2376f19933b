/*
 * Holds the state of one terrain run and the dice, geometry and cell-writing helpers that the
 * generator's steps share. The helpers read the work block and the map size from globals, so both
 * must be set, and dir8 filled, before a step runs; plotPreview alone tests for a null block.
 * Class and forest changes go into the block first and are then plotted when the preview is on.
 */
#include "setup/terrain_work.h"

#include <algorithm>
#include <cstdlib>

#include "engine/dice.h"
#include "engine/draw.h"

TerrainWork* gTerrainWork = nullptr;
int gTerrainWidth = 0;
int gTerrainHeight = 0;
TerrainPoint gPreviewOrigin{0, 0};
TerrainPoint gPreviewScreen{0, 0};

namespace {
// Preview colour of each class; -1 is not plotted.
constexpr int16_t kClassColour[6] = {167, -1, 51, 165, 22, 165};
constexpr int16_t kForestColour = 51;

void plotPreview(int x, int y, int16_t colour) {
    if (gTerrainWork == nullptr || gTerrainWork->bPreview == 0 || colour < 0) return;
    xPlot(gPreviewScreen.x + gPreviewOrigin.x + 48 + x, gPreviewScreen.y + gPreviewOrigin.y + 173 + y,
          colour);
}
} // namespace

int rollTerrain(int count, int sides, int add) {
    // The add crosses as an unsigned 16-bit value, so -1 is passed as 65535.
    return xRollDice(static_cast<int16_t>(count), static_cast<int16_t>(sides), static_cast<uint16_t>(add));
}

TerrainPoint directionTowards(TerrainPoint a, TerrainPoint b) {
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    if (dx == 0 && dy == 0) return {0, 0};
    if (dx == 0) return {0, static_cast<int16_t>(dy > 0 ? 1 : -1)};
    if (dy == 0) return {static_cast<int16_t>(dx > 0 ? 1 : -1), 0};
    // The slope limits are the tangents of 22.5 and 67.5 degrees, which give each of the eight
    // directions an equal sector. From (0, 0), the point (10, 3) has slope 0.3 and gives (1, 0),
    // while (10, 5) has 0.5 and gives (1, 1). The zero tests above keep dx from dividing by zero.
    const double s = static_cast<double>(dy) / static_cast<double>(dx);
    if (dx > 0) {
        if (s >= 2.414) return {0, 1};
        if (s >= 0.414) return {1, 1};
        if (s >= -0.414) return {1, 0};
        if (s >= -2.414) return {1, -1};
        return {0, -1};
    }
    if (s >= 2.414) return {0, -1};
    if (s >= 0.414) return {-1, -1};
    if (s >= -0.414) return {-1, 0};
    if (s >= -2.414) return {-1, 1};
    return {0, 1};
}

int dirIndex(TerrainPoint d) {
    for (int i = 0; i < 8; ++i) {
        if (gTerrainWork->dir8[i] == d) return i;
    }
    return -1;
}

int chebyshevDistance(TerrainPoint a, TerrainPoint b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

TerrainPoint clampPoint(TerrainPoint p, int x0, int y0, int w, int h) {
    const int loX = std::max(x0, 0);
    const int loY = std::max(y0, 0);
    // The upper bounds are exclusive: x0 = 10 with w = 5 keeps x in 10..14. A negative size means
    // the map's edge; any other size is not cut to the map, so the region must fit inside it.
    const int hiX = w < 0 ? gTerrainWidth : x0 + w;
    const int hiY = h < 0 ? gTerrainHeight : y0 + h;
    int x = p.x;
    int y = p.y;
    if (x <= loX) x = loX;
    if (x >= hiX) x = hiX - 1;
    if (y <= loY) y = loY;
    if (y >= hiY) y = hiY - 1;
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

TerrainPoint clampToMap(TerrainPoint p) {
    return clampPoint(p, -1, -1, -1, -1);
}

TerrainPoint turnDirection(TerrainPoint d) {
    const int i = dirIndex(d);
    const int r = rollTerrain(1, 5, 0) + i - 2;
    // r can be negative: index 0 with a roll of 1 gives -1, and % keeps the sign, so adding 8
    // brings it to 7.
    return gTerrainWork->dir8[((r % 8) + 8) % 8];
}

int borderSide(TerrainPoint p) {
    // A corner belongs to two sides and the first test wins, so (0, 0) gives 3.
    if (p.x == 0) return 3;
    if (p.y == 0) return 0;
    if (p.x == gTerrainWidth - 1) return 1;
    if (p.y == gTerrainHeight - 1) return 2;
    return -1;
}

bool touchesClass(int x, int y, int c) {
    for (const TerrainPoint d : gTerrainWork->dir8) {
        const int nx = x + d.x;
        const int ny = y + d.y;
        if (nx < 0 || ny < 0 || nx >= gTerrainWidth || ny >= gTerrainHeight) continue;
        if (gTerrainWork->byClass[nx][ny] == c) return true;
    }
    return false;
}

TerrainPoint jitterPoint(TerrainPoint p, int j, bool snap, TerrainRegion region) {
    int x = p.x;
    int y = p.y;
    const int sx = rollTerrain(1, 3, 0) - 2;
    // The distance is rolled even when the sign is 0, and r even without snap, so the number of
    // rolls does not depend on the outcome.
    x += sx * rollTerrain(1, j, 0);
    const int sy = rollTerrain(1, 3, 0) - 2;
    y += sy * rollTerrain(1, j, 0);
    const int r = rollTerrain(1, 100, 0);
    if (r < 30 && snap) {
        const int left = x;
        const int top = y;
        const int right = gTerrainWidth - 1 - x;
        const int bottom = gTerrainHeight - 1 - y;
        // The point snaps to the nearest edge; a tie between left and top puts it in the corner.
        // The region clamp comes last and can pull it off the edge again.
        const int least = std::min({left, top, right, bottom});
        if (left == least) x = 0;
        if (top == least) y = 0;
        if (right == least) x = gTerrainWidth - 1;
        if (bottom == least) y = gTerrainHeight - 1;
    }
    return clampPoint({static_cast<int16_t>(x), static_cast<int16_t>(y)}, region.x, region.y, region.w,
                      region.h);
}

uint8_t terrainClassAt(TerrainPoint p) {
    return gTerrainWork->byClass[p.x][p.y];
}

void setTerrainClass(int x, int y, uint8_t c) {
    gTerrainWork->byClass[x][y] = c;
    plotPreview(x, y, c < 6 ? kClassColour[c] : -1);
}

void setTerrainForest(int x, int y) {
    gTerrainWork->byForest[x][y] = 1;
    plotPreview(x, y, kForestColour);
}
