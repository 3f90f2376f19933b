// Values the sources share: abilities, file names and colours.
#pragma once
#include <string>

#include "tools/data/art_palette.h"
#include "tools/data/source_parser.h"
#include "world/bonus_record.h"

namespace dv3data {

// Abilities are "<code> [value [value2 [name]]]", the code by its name ("leadership", "missiles",
// "spell 1 0 FIREBOLT"); "none" for no ability. The code of an ability name, or -1.
int bonusCodeByName(const std::string& name);
// Reads one ability field; a missing field leaves `out` empty (code 0) unless required.
void readBonus(FieldReader& f, const char* key, BonusRec& out, bool required = false);
// A plain file name of the game: 1 to `longest` letters, digits or "_".
bool plainFileName(const std::string& name, size_t longest = 8);
// "red, green, blue", each 0-255.
Rgb8 readColour(FieldReader& f, const char* key);

} // namespace dv3data
