#pragma once
// The head of a small record file named by a base name that comes from data, saves or peers.

#include <cstdint>

// Letters, digits, '_' and '-', 1 to 8 of them: a name that cannot leave its folder.
bool isPlainBaseName(const char* name);
// Reads the first `size` bytes of "<base>.<extension>" in the folder of the file kind; false when
// the name is not plain, the file does not open or is shorter.
bool readRecordFile(const char* base, const char* extension, int32_t kind, void* out, uint32_t size);
