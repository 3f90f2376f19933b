#pragma once
// The text files an e-mail game leaves for its players: lines of at most 80 characters, each ended
// by CR LF, the file replaced whole.

#include <string>
#include <vector>

inline constexpr std::size_t kMailLineMax = 80;

// False when the file could not be written (the old one, if any, is kept).
bool writeMailTextFile(const char* path, const std::vector<std::string>& lines);
