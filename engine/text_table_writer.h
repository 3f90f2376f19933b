// Builds the bytes of a text table file ("VORNTEXT.TEX") from groups of text variants; the reader
// is xcTextTable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// groups[g][v] is variant v of group g. False when there is no group, a group has more than 32767
// variants, a text holds a NUL or the table outgrows 32-bit offsets.
bool xBuildTextTable(const std::vector<std::vector<std::string>>& groups, std::vector<uint8_t>& bytes);
