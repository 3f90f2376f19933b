#pragma once
// Sections of small text files: a header line in brackets ("[RULES]") followed by lines up to the
// next header. Shared by the name rules and the surrender rules.

#include <cstddef>
#include <cstdint>

class xcTextFile;

inline constexpr int kSectionLineMax = 255;

// One line of at most `max` characters into `buffer` (max + 1 bytes): CR LF, LF and a trailing CR
// are removed, and the rest of a longer line is passed over so that it never counts as a line of
// its own. -1 at the end of the file.
int32_t readTextLine(xcTextFile& file, char* buffer, int32_t max);

// Rewinds and reads up to the line equal to `header` (whole line, ASCII case ignored); true when
// found, the file then lies after it.
bool findTextSection(xcTextFile& file, const char* header);
// Non-empty lines from the current position up to a line starting with "[" or the end of the file.
int countSectionLines(xcTextFile& file);
// The n-th (0 first) non-empty line of the current section into out (cut to size); out stays
// empty when there is none.
void getSectionLine(xcTextFile& file, int n, char* out, std::size_t size);
