/*
 * Loads the terrain set from disk into gTerrainSet and puts its pictures into numbered bitmaps.
 * loadTerrainSet validates TERRAIN.DAT, copies its names and counts, then reads one record for
 * each named terrain. bindTerrainImages works from gTerrainSet alone, so it can also run without a
 * load before it. The set is filled in place: a record that fails halfway returns 0 with the
 * earlier entries already replaced.
 */
#include "world/terrain_files.h"

#include <algorithm>
#include <string>

#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/scenario_file_records.h"

namespace {

constexpr int32_t kBonusSheet = 56;
constexpr int32_t kBonusScratch = 63;
// Bitmap ids follow on from the table sizes: 22 terrains take 11-32, so the extras start at 33,
// and four overlays take 115-118, just below the special terrain at 119. Enlarging a table would
// run into its neighbour.
constexpr int32_t kFirstTerrainBitmap = 11;
constexpr int32_t kFirstExtraBitmap = 33;
constexpr int32_t kSpecialBitmap = 119;
constexpr int32_t kFirstOverlayBitmap = 115;

template <std::size_t N>
bool loadTerrainRecord(const char (&name)[N], TerrainRec& rec) {
    std::string file;
    if (!typeFileName(file, FieldText(name).c_str(), ".TER", "TERRAIN.DAT")) return false;
    if (!readWholeRecord(file.c_str(), FILE_KIND_TERRAIN, rec))
        return refuseFile("terrain record %s missing or short", file.c_str());
    // Fixed-width fields read from disk may have no terminator, and szImage is later passed on
    // directly as a C string.
    terminateField(rec.szName);
    terminateField(rec.szImage);
    terminateField(rec.szVariant);
    terminateField(rec.szAlias1);
    terminateField(rec.szAlias2);
    return true;
}

// Negative counts are refused as well, since these values become loop bounds over fixed tables.
bool countFits(int16_t count, int max) {
    return count >= 0 && count <= max;
}

// A bonus picture through the scratch bitmap into the bonus sheet.
template <std::size_t N>
void copyBonusPicture(const char (&name)[N], int32_t w, int32_t h, int32_t dx, int32_t dy) {
    // Every bonus picture passes through the same scratch bitmap, so each must be copied out
    // before the next is loaded. A failed load skips the copy.
    if (loadBitmapFile(kBonusScratch, FieldText(name).c_str(), FILE_KIND_TERRAIN_BONUS))
        copyBitmapRect(kBonusScratch, 0, 0, w, h, kBonusSheet, dx, dy);
}

template <std::size_t N>
void bindIfNamed(int32_t id, const char (&name)[N]) {
    if (!fieldEmpty(name)) loadBitmapFile(id, FieldText(name).c_str(), FILE_KIND_TERRAIN);
}

} // namespace

int loadTerrainSet(bool bindImages) {
    TerrainFileRec file;
    if (!readWholeRecord("TERRAIN.DAT", FILE_KIND_SCENARIO, file))
        return refuseFile("TERRAIN.DAT missing or short");
    // Checked before gTerrainSet is touched, so a missing file or bad counts leave the previous
    // set whole.
    if (!countFits(file.nTerrain, kMaxTerrains) || !countFits(file.nExtra, kMaxExtraTerrains) ||
        !countFits(file.nOverlay, kMaxOverlays))
        return refuseFile("TERRAIN.DAT counts %d/%d/%d outside 0-22/0-2/0-4", file.nTerrain, file.nExtra,
                          file.nOverlay);

    TerrainSetRec& set = gTerrainSet;
    for (int i = 0; i < kBonusTerrains; ++i) {
        copyField(set.szBonusTerrain[i], file.szBonusTerrain[i]);
        copyField(set.szBonusText[i], file.szBonusText[i]);
        copyField(set.szIcon[i], file.szIcon[i]);
    }
    set.bWoodsFirst = file.bWoodsFirst;
    set.bWoodsSecond = file.bWoodsSecond;
    set.nTerrain = file.nTerrain;
    set.nExtra = file.nExtra;
    set.nOverlay = file.nOverlay;

    for (int i = 0; i < set.nTerrain; ++i) {
        // An unnamed slot keeps whatever record gTerrainSet already held there.
        if (fieldEmpty(file.szTerrain[i])) continue;
        TerrainRec& terrain = set.Terrain[i];
        if (!loadTerrainRecord(file.szTerrain[i], terrain)) return 0;
        // Class and cost are set after the record is read, because reading it overwrites both. For
        // the two special classes the class decides the move cost, not the .TER file.
        terrain.nClass = file.nClass[i];
        if (terrain.nClass == TERRAIN_COST_ZERO) terrain.nMoveCost = 0;
        if (terrain.nClass == TERRAIN_COST_SEVEN) terrain.nMoveCost = 7;
    }
    // Extras and overlays have no test for an empty name, unlike the terrains above and the
    // special terrain below: each entry within the count must load.
    for (int i = 0; i < set.nExtra; ++i)
        if (!loadTerrainRecord(file.szExtra[i], set.Extra[i])) return 0;
    if (!fieldEmpty(file.szSpecial) && !loadTerrainRecord(file.szSpecial, set.Special)) return 0;
    for (int i = 0; i < set.nOverlay; ++i)
        if (!loadTerrainRecord(file.szOverlay[i], set.Overlay[i])) return 0;

    return bindImages ? bindTerrainImages() : 1;
}

bool bindTerrainImages() {
    const TerrainSetRec& set = gTerrainSet;
    loadBitmapById(kBonusSheet);
    // Pictures fill columns of two, 32 wide and 10 high, starting one column in: i = 1 lands at
    // (32,10). The first column is left for icons 2 and 1.
    for (int i = 0; i < kBonusTerrains; ++i)
        copyBonusPicture(set.szBonusTerrain[i], 32, 10, (i / 2 + 1) * 32, (i % 2) * 10);
    copyBonusPicture(set.szIcon[2], 32, 10, 0, 0);
    copyBonusPicture(set.szIcon[1], 32, 10, 0, 10);
    copyBonusPicture(set.szIcon[0], 48, 24, 96, 0);

    // Also runs on a loaded game's terrain set: keep the counts inside their tables.
    const int terrains = std::clamp<int>(set.nTerrain, 0, kMaxTerrains);
    for (int i = 0; i < terrains; ++i)
        loadBitmapFile(kFirstTerrainBitmap + i, set.Terrain[i].szImage, FILE_KIND_TERRAIN);
    const int extras = std::clamp<int>(set.nExtra, 0, kMaxExtraTerrains);
    for (int i = 0; i < extras; ++i) bindIfNamed(kFirstExtraBitmap + i, set.Extra[i].szImage);
    bindIfNamed(kSpecialBitmap, set.Special.szImage);
    // Goes over the whole overlay table instead of nOverlay; entries without a name are passed
    // over.
    for (int i = 0; i < kMaxOverlays; ++i) bindIfNamed(kFirstOverlayBitmap + i, set.Overlay[i].szImage);
    return true;
}
