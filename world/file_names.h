#pragma once
// Typed and received game names made into plain file names.

#include <cstddef>

// In place: every character that could leave the folder, name a device or confuse the shell's
// listing (. > < * ? , | \ / % ; : " and control characters) becomes "_". A name that is empty
// afterwards becomes kDefaultFileName. `size` is the buffer's size, at least 2.
void sanitiseFileName(char* name, std::size_t size);

inline constexpr const char* kDefaultFileName = "GAME";
