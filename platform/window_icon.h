// The window icon's picture, for the displays (inside platform/ only).
#pragma once
#include <SDL.h>

#include <string>

namespace platform {

// An 8-bit BMP with colour 11 transparent, at most 256 x 256; null when the file is not one.
SDL_Surface* loadIconSurface(const std::string& hostPath);

} // namespace platform
