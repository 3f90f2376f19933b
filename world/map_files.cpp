#include "world/map_files.h"

#include "world/file_folders.h"
#include "world/file_record_io.h"

bool mapHeaderValid(const MapHeaderRec& h) {
    if (h.nWidth <= 0 || h.nWidth > kMapMaxWidth || h.nHeight <= 0 || h.nHeight > kMapMaxHeight) return false;
    if (h.nShift < 0 || h.nShift > 14 || h.nStride != (1 << h.nShift) || h.nStride < h.nWidth) return false;
    return h.nCells == h.nStride * h.nHeight && h.nCells <= kMapMaxCells;
}

bool mapCellsValid(const MapHeaderRec& h, const MapCell* cells, const TerrainSetRec& terrain) {
    for (int y = 0; y < h.nHeight; ++y)
        for (int x = 0; x < h.nWidth; ++x) {
            const MapCell& cell = cells[(y << h.nShift) + x];
            if (static_cast<int>(cellTerrain(cell)) >= terrain.nTerrain) return false;
            if (cellHasOverlay(cell) && static_cast<int>(cellOverlay(cell)) >= terrain.nOverlay) return false;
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
    if (!readExact(file, gMapCell, static_cast<uint32_t>(h.nCells) * sizeof(MapCell)))
        return refuseFile("MAP.DAT holds fewer than %d cells", h.nCells);
    if (!mapCellsValid(h, gMapCell, gTerrainSet))
        return refuseFile("MAP.DAT names terrain or overlay records the terrain set does not hold");
    return 1;
}
