// Pictures of the terrain set: tile sheets of 48 x 48 tiles (8 columns, 4 rows; water four such
// sheets of wave frames one below the other), the road sheets, the forest overlay, the landmark
// sheet, and the small bonus terrain pictures and icons.
#pragma once
#include "tools/data/art_canvas.h"
#include "tools/data/terrain_sources.h"

namespace dv3data {

inline constexpr int kTileSize = 48;
inline constexpr int kSheetColumns = 8;
inline constexpr int kSheetRows = 4;
inline constexpr int kWaterFrames = 4;

// What a sheet's tiles stand on: `base` is the plain ground the edges of every other kind show (the
// set's land record, whose own sheet has no edges); `ground` the texture under the kind's own
// pictures (itself, or for peaks the hills they rise from, so the two meet without a seam). The map
// view fills a sea's shore from the land beside it, so the sea's sheet leaves it transparent unless
// `bShoreGround` asks for the base ground there (for pictures drawn from the sheet alone).
struct TerrainLooks {
    const TerrainSource* base;
    const TerrainSource* ground;
    bool bShoreGround = false;
};

// The looks of a record among the others of data/terrain/.
TerrainLooks looksOf(const TerrainSources& all, const TerrainSource& terrain);

// The sheet of a terrain record, of the size its art needs.
Canvas drawTerrainSheet(const ArtPalette& palette, const TerrainSource& terrain, const TerrainLooks& looks);
// A 32 x 10 bonus terrain picture in the look of a terrain record.
Canvas drawBonusPicture(const ArtPalette& palette, const TerrainSource& terrain);
// Icon 0 is 48 x 24, icons 1 and 2 are 32 x 10.
Canvas drawTerrainIcon(const ArtPalette& palette, int icon);

} // namespace dv3data
