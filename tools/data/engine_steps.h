// The steps of the data compiler that build what the engine's controls and texts read besides the
// resource container: the fonts and their face map, the text table and the controls' art.
#pragma once
#include "tools/data/art_palette.h"
#include "tools/data/data_step.h"

namespace dv3data {

bool buildFonts(const DataContext& ctx);      // FONTS\*.TTF, their licences and FONTS\FACES.TXT
bool buildTexts(const DataContext& ctx);      // VORNTEXT.TEX
bool buildControlArt(const DataContext& ctx); // ART\BUTTON.BMP, CHECK.BMP, RADIO.BMP, SLIDER.BMP
bool buildMapArt(const DataContext& ctx);     // ART\EDGES.BMP, PATHS.BMP, MARKS.BMP, ARMYNEUT.BMP, ITEMS.BMP
// ART\DLG*.BMP, PROGRESS.BMP, FRAMES.BMP, FRAMEL.BMP, ICONS.BMP, CURSORS.BMP
bool buildDialogArt(const DataContext& ctx);
// ART\COMBAT.BMP and CMBDIGIT.BMP (part of the dialog art)
bool buildCombatArt(const ArtPalette& palette, const std::filesystem::path& out);
// ART\ARMYSLOT.BMP and MOVEKIND.BMP (part of the dialog art)
bool buildArmyWindowArt(const ArtPalette& palette, const std::filesystem::path& out);
// ART\DIPLOMARK.BMP and the diplomacy windows' DIPLO83, DIPLO84 and DIPLO85 (part of the dialog art)
bool buildDiplomacyArt(const ArtPalette& palette, const std::filesystem::path& out);
// ART\REPMARK.BMP, the reports' turn marker (part of the dialog art)
bool buildReportArt(const ArtPalette& palette, const std::filesystem::path& out);
// These in that order (after the palette, which the art is matched to).
bool buildEngineData(const DataContext& ctx);

} // namespace dv3data
