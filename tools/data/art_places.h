// Pictures of places and marks: city sheets, ruin and site pictures, and side flags (count badges).
#pragma once
#include <string>
#include <vector>

#include "tools/data/art_canvas.h"

namespace dv3data {

// City sheet of a city set: bodies, walls of the four levels, banners of sides 0-7, flags and
// emblems, laid out as the map view takes them.
inline constexpr int kCitySheetWidth = 640;
inline constexpr int kCitySheetHeight = 452;
Canvas drawCitySheet(const ArtPalette& palette, Rgb8 stone, Rgb8 roof);

// Ruin picture: three 86 x 88 frames at x = 1, 88 and 175 (y = 1): unexplored, explored, and the
// parts drawn in front of armies. The ruin's cell is (13, 19)-(60, 66) of each frame.
enum RuinArt { RUIN_TOMB, RUIN_TOWER, RUIN_TEMPLE, RUIN_CAVE, RUIN_CIRCLE, RUIN_KEEP };
const std::vector<std::string>& ruinArtNames();
inline constexpr int kRuinPictureWidth = 262;
inline constexpr int kRuinPictureHeight = 90;
inline constexpr int kRuinFrameX[3] = {1, 88, 175};
Canvas drawRuinPicture(const ArtPalette& palette, RuinArt art, Rgb8 colour);

// Site picture: two strips of four 48 x 48 frames, standing at x = 0 and razed at x = 48.
enum SiteArt {
    SITE_PORT,
    SITE_SHRINE,
    SITE_TOWER,
    SITE_MINE,
    SITE_FORGE,
    SITE_STABLE,
    SITE_LIBRARY,
    SITE_GROVE
};
const std::vector<std::string>& siteArtNames();
inline constexpr int kSitePictureWidth = 96;
inline constexpr int kSitePictureHeight = 192;
Canvas drawSitePicture(const ArtPalette& palette, SiteArt art, Rgb8 colour);

// Side flag: 17 x 17 count badges for counts 1-8 at x = 18 n - 17 in rows y = 1 (plain), 19
// (selected), 37 (with a hero) and 55 (selected, with a hero); flight marks 8 x 4 at (0, 73), (0, 79).
inline constexpr int kFlagPictureWidth = 145;
inline constexpr int kFlagPictureHeight = 84;
Canvas drawFlagPicture(const ArtPalette& palette, int side);

} // namespace dv3data
