// The folder prefix of a file kind: the game installs a callback that turns a kind (and the file's
// name) into a folder ("SCENARIO\Quest\"); every xcFile open with a kind other than 0 asks it.
#pragma once
#include <cstdint>
#include <string>

using xPathCallback = std::string (*)(int32_t kind, const char* fileName);

// Installs the callback; null removes it.
void xSetPathCallback(xPathCallback callback);
xPathCallback xGetPathCallback();

// The callback's prefix for the kind; "" for kind 0 or when no callback is installed.
std::string xGetPathPrefix(int32_t kind, const char* fileName);
