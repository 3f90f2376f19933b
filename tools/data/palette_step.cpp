// Builds DRV3.PAL from data/palette/palette.txt: ramps of colours for entries 10-245, the system
// colours and the transparent colour filled in, then the shadow and dim tables computed from them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/palette.h"
#include "engine/palette_file.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"

namespace dv3data {
namespace {

// The length and digit checks come before std::stoi, which would otherwise accept a sign or throw
// on a non-digit. "80ff10" gives 128, 255, 16, and a refused word leaves rgb untouched.
bool parseColour(const std::string& hex, int rgb[3]) {
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    for (size_t k = 0; k < 3; ++k) rgb[k] = std::stoi(hex.substr(2 * k, 2), nullptr, 16);
    return true;
}

} // namespace

bool buildPalette(const DataContext& ctx) {
    const std::string source = (ctx.source / "palette" / "palette.txt").string();
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return false;
    }
    xcPaletteFile pal;
    bool given[256] = {};
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::istringstream words(line);
        std::string keyword, name;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        int first = 0, count = 0;
        std::vector<std::array<int, 3>> stops;
        // The name has to be present for the line to parse, but its text is not used afterwards.
        bool ok = keyword == "ramp" && (words >> first >> count >> name) && count > 0;
        for (std::string hex; ok && words >> hex;) {
            int rgb[3];
            ok = parseColour(hex, rgb);
            stops.push_back({rgb[0], rgb[1], rgb[2]});
        }
        if (!ok || stops.empty()) {
            std::fprintf(stderr, "%s:%d: expected 'ramp FIRST COUNT NAME RRGGBB...'\n", source.c_str(),
                         lineNo);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const int e = first + i;
            // Entries 0-9, 246-255 and the transparent one are refused because they are filled in
            // below. `given` spans all lines, so overlapping ramps are caught too.
            if (e < 10 || e > 245 || e == xk_TRANSPARENT || given[e]) {
                std::fprintf(stderr, "%s:%d: entry %d is %s\n", source.c_str(), lineNo, e,
                             given[e] ? "given twice" : "not the game's to set");
                return false;
            }
            given[e] = true;
            // Position along the ramp, blended between its two nearest stops.
            const double t = count == 1 ? 0.0 : static_cast<double>(i) / (count - 1) * (stops.size() - 1);
            // With 5 entries over 3 stops, i = 3 gives t = 1.5: a = 1, b = 2, f = 0.5, halfway
            // between the last two stops. The last entry has t = 2, where b is held at the last
            // stop and f is 0.
            const size_t a = std::min(static_cast<size_t>(t), stops.size() - 1),
                         b = std::min(a + 1, stops.size() - 1);
            const double f = t - static_cast<double>(a);
            for (int k = 0; k < 3; ++k) {
                const double v = stops[a][k] + (stops[b][k] - stops[a][k]) * f;
                // Rounded to a whole 8-bit value first, then cut to the six bits the palette
                // stores: 200 becomes 50, 255 becomes 63.
                pal.byColours[e][k] = static_cast<uint8_t>(std::lround(v) >> 2);
            }
        }
    }
    // Checked only after the whole source is read, since the ramps may come in any order.
    for (int e = 10; e < 246; ++e)
        if (!given[e] && e != xk_TRANSPARENT) {
            std::fprintf(stderr, "%s: entry %d is not given\n", source.c_str(), e);
            return false;
        }
    // The twenty system colours are split over both ends: 0-9 keep their number, 10-19 go to
    // 246-255.
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 3; ++k) pal.byColours[i < 10 ? i : i + 236][k] = kSystemColours[i][k] >> 2;
    pal.byColours[xk_TRANSPARENT][0] = 63;
    pal.byColours[xk_TRANSPARENT][1] = 0;
    pal.byColours[xk_TRANSPARENT][2] = 63;
    // Needs the finished colours, so it follows the ramps, the system colours and the transparent
    // entry.
    xComputeRemapTables(pal.byColours, pal.byShadow, pal.byDim);
    return writeGameFile(ctx.out / "DRV3.PAL", xEncodePaletteFile(pal));
}

} // namespace dv3data
