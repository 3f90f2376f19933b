// The credits: data/credits/credits.txt -> DATA\CREDITS.TXT (the game's character set, CR LF), and
// the heading's banner PICTS\CHEADING (300 x 50) drawn here.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/data/art_canvas.h"
#include "tools/data/art_panels.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

constexpr size_t kMaxLine = 255; // the game reads no more of a line
constexpr int kBannerW = 300, kBannerH = 50;

bool creditLines(const std::filesystem::path& path, std::vector<std::string>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return false;
    }
    std::string line, text;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!gameTextFromUtf8(line, text) || text.size() > kMaxLine) {
            std::cerr << path.string() << ":" << n << ": not a line of at most " << kMaxLine
                      << " characters of the game's character set\n";
            return false;
        }
        out.push_back(text);
    }
    return true;
}

// A gold ribbon with folded ends on a stone bar, lit from the top left; the heading's text goes
// over its middle.
bool headingBanner(const ArtPalette& pal, const std::filesystem::path& path) {
    Canvas c(pal, kBannerW, kBannerH);
    c.polygon({{0, 12}, {34, 12}, {34, 44}, {0, 44}, {12, 28}}, shade(kGold, 60));
    c.polygon({{kBannerW - 1, 12},
               {kBannerW - 35, 12},
               {kBannerW - 35, 44},
               {kBannerW - 1, 44},
               {kBannerW - 13, 28}},
              shade(kGold, 60));
    c.fill(24, 4, kBannerW - 48, 40, kGold);
    bevel(c, 24, 4, kBannerW - 48, 40, kGold, 3);
    c.frame(30, 9, kBannerW - 60, 30, shade(kGold, 140));
    c.outline(24, 4, kBannerW - 48, 40, shade(kStone, 25));
    return c.save(path);
}

} // namespace

bool buildCredits(const DataContext& ctx) {
    std::vector<std::string> lines;
    return creditLines(ctx.source / "credits" / "credits.txt", lines) &&
           writeCrLfText(kindFolder(ctx, 0) / "DATA" / "CREDITS.TXT", lines) &&
           headingBanner(ArtPalette(ctx.out), ctx.out / "PICTS" / "CHEADING.BMP");
}

} // namespace dv3data
