// The frame style the dialogs share: stone and gold bevels lit from the top left, parchment faces.
#pragma once
#include <filesystem>

#include "tools/data/art_canvas.h"

namespace dv3data {

inline constexpr Rgb8 kStone{0x70, 0x78, 0x84};
inline constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
inline constexpr Rgb8 kParchment{0xd8, 0xc0, 0x90};

// A lit top-left and shadowed bottom-right edge of `width` pixels (sunk: the other way round).
void bevel(Canvas& c, int x, int y, int w, int h, Rgb8 face, int width, bool sunk = false);
// Noise-textured parchment over a rectangle.
void parchment(Canvas& c, int x, int y, int w, int h, int seed);
// A dialog's background: parchment in a stone bevel with a gold inner line and a rule under the
// title row at ruleY (negative: none).
void drawDialogPanel(Canvas& c, int ruleY = 34);
// The sunk stone frame of a 128 x 160 picture: 142 x 168 with the picture at (7, 4).
void pictureSlot(Canvas& c, int x, int y);
bool dialogPanel(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const char* name);

} // namespace dv3data
