// A small built-in face for messages that must show when the game's own fonts cannot be read (a
// start-up error): printable ASCII from a 5x7 dot table, each dot drawn `scale` pixels square. Other
// characters are drawn as '?'.
#pragma once
#include <memory>

#include "platform/font_raster.h"

namespace platform {

std::unique_ptr<FontRaster> messageFont(int scale);

} // namespace platform
