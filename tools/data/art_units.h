// Pictures of army types and hero classes: a 48 x 48 figure at (1, 161), the cell the unit sheets
// take, and the selected stack's sheet of walking frames by facing beside it. Each figure is a
// silhouette of its kind in its side's colour.
#pragma once
#include <string>
#include <vector>

#include "mapscreen/map_sheets.h"
#include "tools/data/art_canvas.h"

namespace dv3data {

enum UnitShape {
    UNIT_MILITIA,
    UNIT_SPEAR,
    UNIT_ARCHER,
    UNIT_CAVALRY,
    UNIT_HEAVY,
    UNIT_ENGINE,
    UNIT_FLYER,
    UNIT_KNIGHT,
    UNIT_WOLF,
    UNIT_BEAR,
    UNIT_GIANT,
    UNIT_WYRM,
    UNIT_SPIRIT,
    UNIT_GOLEM,
    UNIT_TREANT,
    UNIT_GRIFFIN,
    UNIT_SHIP,
    UNIT_HERO_FIGHTER,
    UNIT_HERO_MAGE,
    UNIT_HERO_SCOUT,
    UNIT_HERO_PRIEST,
};

// Shape names as the sources write them, in UnitShape order.
const std::vector<std::string>& unitShapeNames();
// Side colour names as the sources write them: sides 0-7 and the neutral side 8.
const std::vector<std::string>& sideColourNames();
// The middle colour of a side's range of the palette.
Rgb8 sideColour(int side);

inline constexpr int kUnitCell = 48;
inline constexpr int kUnitPictureWidth = mapsheet::kStackSheetW;
inline constexpr int kUnitPictureHeight = mapsheet::kStackSheetH;
inline constexpr int kUnitCellX = 1;
inline constexpr int kUnitCellY = 161;

// The picture of a unit; `female` changes a hero's figure.
Canvas drawUnitPicture(const ArtPalette& palette, UnitShape shape, int side, bool female = false);

} // namespace dv3data
