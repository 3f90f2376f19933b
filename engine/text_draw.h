// The routine beneath every text drawing call: one text in a style and three palette colours, on
// the screen (window coordinates, under the screen access rule with the pointer kept off the text)
// or into a bitmap (bitmap coordinates). Clipped to the surface.
#pragma once
#include <cstdint>

namespace platform {
class FontRaster;
}
class xcBmap;

void xDrawText(const platform::FontRaster* font, int32_t x, int32_t y, const char* text, int16_t colour,
               int16_t outline1, int16_t outline2, uint16_t style, int16_t alignment, xcBmap* bitmap);
