/*
 * Reads MAP.DAT into gMapHeader and gMapCell and checks both. The header is read and checked
 * first, since its numbers decide how many cells are read and how they are indexed. The cells are
 * then checked against gTerrainSet. Both reads go straight into the globals, so a failed load can
 * leave them partly replaced.
 */
#include "world/map_files.h"

#include "world/file_folders.h"
#include "world/file_record_io.h"

bool mapHeaderValid(const MapHeaderRec& h) {
    if (h.nWidth <= 0 || h.nWidth > kMapMaxWidth || h.nHeight <= 0 || h.nHeight > kMapMaxHeight) return false;
    // The shift is bounded before it is used, and 14 is the largest whose stride, 16,384, fits an
    // int16_t. A map 100 wide needs at least shift 7, stride 128.
    if (h.nShift < 0 || h.nShift > 14 || h.nStride != (1 << h.nShift) || h.nStride < h.nWidth) return false;
    return h.nCells == h.nStride * h.nHeight && h.nCells <= kMapMaxCells;
}

namespace {

// Returns the first fault as the end of a sentence, or null. The overlay index counts only where
// the overlay flag is set, and kNoOwner itself is a valid owner.
const char* cellFault(const MapCell& cell, const TerrainSetRec& terrain) {
    if (static_cast<int>(cellTerrain(cell)) >= terrain.nTerrain)
        return "names a terrain the terrain set lacks";
    if (cellHasOverlay(cell) && static_cast<int>(cellOverlay(cell)) >= terrain.nOverlay)
        return "names an overlay the terrain set lacks";
    if (cellFeature(cell) > FEATURE_OTHER) return "has an unknown feature kind";
    if (cellOwner(cell) > kNoOwner) return "has an owner past the sides";
    if (cellFeature(cell) == FEATURE_CITY && cityCellOwner(cell) > kNoOwner)
        return "is a city cell with an owner past the sides";
    return nullptr;
}

} // namespace

bool mapCellsValid(const MapHeaderRec& h, const MapCell* cells, const TerrainSetRec& terrain,
                   std::string& why) {
    // Rows start at y << nShift: with shift 7, cell (5, 2) is entry 261.
    for (int y = 0; y < h.nHeight; ++y)
        for (int x = 0; x < h.nWidth; ++x)
            if (const char* fault = cellFault(cells[(y << h.nShift) + x], terrain)) {
                why = "map cell " + std::to_string(x) + ", " + std::to_string(y) + " " + fault;
                return false;
            }
    return true;
}

int loadMapFile() {
    xcFile file;
    if (!file.xOpen("MAP.DAT", xcFile::kRead, FILE_KIND_SCENARIO)) return refuseFile("MAP.DAT missing");
    if (!readRecord(file, gMapHeader)) return refuseFile("MAP.DAT header short");
    const MapHeaderRec& h = gMapHeader;
    if (!mapHeaderValid(h))
        return refuseFile(
            "MAP.DAT header %d x %d, stride %d, shift %d, %d cells does not fit 128 x 160, 20,480 cells",
            h.nWidth, h.nHeight, h.nStride, h.nShift, h.nCells);
    // The checked header caps nCells at the size of gMapCell, so this read cannot run past the
    // table.
    if (!readExact(file, gMapCell, static_cast<uint32_t>(h.nCells) * sizeof(MapCell)))
        return refuseFile("MAP.DAT holds fewer than %d cells", h.nCells);
    std::string why;
    if (!mapCellsValid(h, gMapCell, gTerrainSet, why)) return refuseFile("MAP.DAT: %s", why.c_str());
    return 1;
}
