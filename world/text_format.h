#pragma once
// Texts of the text table that take one number: the pattern is never used as a printf format.

#include <cstddef>

// Copies the pattern with its first "%d" (or "%i", "%u") replaced by the number and "%%" by "%";
// any other "%" stays as it is. Always terminated.
void formatWithNumber(char* out, std::size_t size, const char* pattern, long value);
