#pragma once
// The mini-map's sprites, at the places mapscreen/minimap_sprites.h gives: the side emblems in
// each side's cell of the emblem sheet (bitmap 7) and the markers on the mark sheet (bitmap 56).

#include "tools/data/art_canvas.h"

namespace dv3data {

void drawSideEmblems(Canvas& c, int side, Rgb8 colour);
void drawMiniMapMarkers(Canvas& c);

} // namespace dv3data
