// The colours of the generated art. Art is drawn in RGB and each colour is matched once to the
// nearest entry of the game's palette (entries 10 and 12-245; 11 is the transparent colour), so the
// pictures follow the palette whatever its layout. When the game folder holds no palette yet, a
// neutral stand-in (a colour cube and a grey ramp in 10-245) is used instead.
#pragma once
#include <cstdint>
#include <filesystem>
#include <unordered_map>

#include "platform/display.h"

namespace dv3data {

struct Rgb8 {
    uint8_t r, g, b;
};

inline constexpr uint8_t kArtTransparent = 11;

// A colour scaled towards black (percent < 100) or white (percent > 100).
Rgb8 shade(Rgb8 c, int percent);
// The colour between a and b, `percent` of the way to b.
Rgb8 mix(Rgb8 a, Rgb8 b, int percent);

class ArtPalette {
public:
    // The palette of the game folder ("DRV3.PAL"), else the stand-in.
    explicit ArtPalette(const std::filesystem::path& gameFolder);

    // The game's index nearest to a colour: 10 or 12-245, never the transparent colour.
    uint8_t index(Rgb8 c) const;
    // The 256 colours in 8-bit units, for a picture file's colour table.
    const platform::Rgb* table() const { return colours; }
    bool fromGameFolder() const { return bFromFile; }

private:
    platform::Rgb colours[256] = {};
    mutable std::unordered_map<uint32_t, uint8_t> cache; // by 24-bit colour
    bool bFromFile = false;
};

} // namespace dv3data
