#pragma once
// Pictures of the scenario's types, by bitmap id in the engine's bitmap list.

#include <cstdint>

// Loads the bitmap as it is defined; false when no bitmap has the id or it does not load.
bool loadBitmapById(int32_t id);
void unloadBitmapById(int32_t id);
// Points the bitmap at a picture file of a file kind (the name must be a plain file name) and
// loads it; false when no bitmap has the id, the name is refused or the picture does not load.
bool loadBitmapFile(int32_t id, const char* name, int32_t kind);
// Points the bitmap at a picture file without loading it (its next use loads it).
bool setBitmapFile(int32_t id, const char* name, int32_t kind);
// Copies a rectangle of one bitmap into another; false when either is missing or nothing was copied.
bool copyBitmapRect(int32_t from, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t to, int32_t dx,
                    int32_t dy);
