// TERRAIN\DATA\: one ".TER" record and one tile sheet per terrain record; TERRAIN\BONUS\: the bonus
// terrain pictures and icons of every terrain set.
#include "tools/data/art_terrain.h"
#include "tools/data/game_output.h"
#include "tools/data/terrain_sources.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"

namespace dv3data {

// Stops at once when the sources don't read cleanly, since the drawing relies on their checked
// names. After that a failed write only clears ok, and the remaining files are still attempted.
bool buildTerrainFiles(const DataContext& ctx) {
    TerrainSources src;
    if (!readTerrainSources(ctx, src)) return false;
    const ArtPalette palette(ctx.out);
    bool ok = true;
    for (const auto& t : src.terrains) {
        const TerrainLooks looks = looksOf(src, t);
        // The record file takes its name from the record's id, the sheet below from szImage, so
        // the two base names can differ.
        ok = writeRecordFile(kindFile(ctx, FILE_KIND_TERRAIN, t.sFile, "TER"), t.rec) && ok;
        ok = drawTerrainSheet(palette, t, looks)
                 .save(kindFile(ctx, FILE_KIND_TERRAIN, fieldText(t.rec.szImage), "BMP")) &&
             ok;
    }
    for (const auto& s : src.sets)
        for (int i = 0; i < 3; ++i) {
            // The picture borrows the look of an existing terrain; the null test must stay ahead
            // of the dereference.
            const TerrainSource* look = src.find(s.sBonusArt[i]);
            ok = look &&
                 drawBonusPicture(palette, *look)
                     .save(
                         kindFile(ctx, FILE_KIND_TERRAIN_BONUS, fieldText(s.rec.szBonusTerrain[i]), "BMP")) &&
                 ok;
            // An icon depends only on its position 0 to 2, not on the terrain look.
            ok = drawTerrainIcon(palette, i)
                     .save(kindFile(ctx, FILE_KIND_TERRAIN_BONUS, fieldText(s.rec.szIcon[i]), "BMP")) &&
                 ok;
        }
    return ok;
}

} // namespace dv3data
