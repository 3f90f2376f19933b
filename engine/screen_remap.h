// Remapping the colours of a rectangle through a 256-byte table (the palette's shadow and dim
// tables darken dialogs' surroundings and sprites). Target or destination 0 is the screen (points
// relative to the current dialog), any other value a bitmap id of the bitmap list. Rectangles are
// not clipped: one that is not wholly inside its surface draws nothing.
#pragma once
#include <cstdint>

void xRemapRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* table);
void xShadowRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h);
void xDimRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h);
void xShadowRectScr(int32_t x, int32_t y, int32_t w, int32_t h);
void xDimRectScr(int32_t x, int32_t y, int32_t w, int32_t h);

// Destination pixel = table[source pixel]; with skipTransparent, source pixels of colour 11 leave
// the destination as it is.
void xRemapBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                int32_t dy, bool skipTransparent, const uint8_t* table);
void xShadowBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                 int32_t dy);
void xShadowBlitScr(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);
void xDimBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
              int32_t dy);
void xDimBlitScr(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);

// Wherever the source pixel is not colour 11, destination pixel d becomes table[d]: the source
// only masks.
void xRemapUnderMask(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                     int32_t dy, const uint8_t* table);
void xShadowUnderMask(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                      int32_t dy);
