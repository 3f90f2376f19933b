// Records of the resource container's font table (chunk 1) and media catalogue (chunk 3); record 0
// of each is unused. The bitmap directory and picture table records are declared with their lists
// (engine/bitmap_list.h, engine/pictures.h), the window templates in engine/window_template.h.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct xcFontRec {
    int32_t nId;
    char szFace[32]; // NUL-terminated
    int32_t nHeight; // character height in pixels
};
struct xcMediaRec {
    int32_t nId;
    char szName[32];   // without extension; for CD audio the track number
    int32_t nLocation; // file kind
    int32_t nPreload;
    int32_t nLoop;
    int32_t nKind; // 0 MIDI, 1 WAV, 2 CD audio, 3 AVI, 4 FLC
};
#pragma pack(pop)
static_assert(sizeof(xcFontRec) == 40 && offsetof(xcFontRec, nHeight) == 36);
static_assert(sizeof(xcMediaRec) == 52 && offsetof(xcMediaRec, nLocation) == 36 &&
              offsetof(xcMediaRec, nKind) == 48);
