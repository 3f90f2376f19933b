#pragma once
// TERRAIN.DAT of the scenario and the "%s.TER" terrain records it names: the terrain set.

// 1 or 0 (missing or short files, counts past their tables); with bindImages it ends with
// bindTerrainImages.
int loadTerrainSet(bool bindImages);
// Binds the terrain set's pictures to their bitmaps; always true.
bool bindTerrainImages();
