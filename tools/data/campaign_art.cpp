// The campaign page's backdrops at the three screen sizes: an old map on parchment inside a stone
// frame, a dotted road running past the marks of the campaign's battles.
#include <filesystem>

#include "tools/data/art_canvas.h"
#include "tools/data/art_palette.h"
#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kInk{0x5c, 0x40, 0x28};
constexpr Rgb8 kBlood{0xa0, 0x24, 0x18};

// A crossed-swords mark: the place of one scenario.
void battleMark(Canvas& c, int x, int y) {
    c.disc(x, y, 13, shade(kParchment, 80));
    c.line(x - 8, y - 8, x + 8, y + 8, 2, kBlood);
    c.line(x + 8, y - 8, x - 8, y + 8, 2, kBlood);
    c.fill(x - 10, y + 6, 5, 2, kInk);
    c.fill(x + 6, y + 6, 5, 2, kInk);
}

// Hills drawn as the old map makers did: little arcs of ink.
void hills(Canvas& c, int x, int y, int count) {
    for (int i = 0; i < count; ++i) {
        const int hx = x + i * 14, hy = y + (i % 2) * 6;
        c.line(hx, hy + 6, hx + 6, hy, 1, kInk);
        c.line(hx + 6, hy, hx + 12, hy + 6, 1, kInk);
    }
}

bool campaignBackdrop(const ArtPalette& pal, const std::filesystem::path& out, int w, int h,
                      const char* name) {
    Canvas c(pal, w, h);
    parchment(c, 0, 0, w, h, 140 + w);
    bevel(c, 0, 0, w, h, kStone, 10);
    c.frame(12, 12, w - 24, h - 24, shade(kGold, 90));
    const int ox = (w - 640) / 2, oy = (h - 480) / 2;
    hills(c, ox + 70, oy + 120, 6);
    hills(c, ox + 420, oy + 330, 7);
    hills(c, ox + 300, oy + 90, 4);
    const ArtPoint stops[] = {
        {ox + 90, oy + 400}, {ox + 250, oy + 300}, {ox + 400, oy + 220}, {ox + 560, oy + 110}};
    for (int i = 0; i + 1 < 4; ++i)
        for (int t = 0; t < 20; t += 2) { // a dotted road between two stops
            const int x0 = stops[i].x + (stops[i + 1].x - stops[i].x) * t / 20;
            const int y0 = stops[i].y + (stops[i + 1].y - stops[i].y) * t / 20;
            c.disc(x0, y0, 2, kInk);
        }
    for (const ArtPoint& p : stops) battleMark(c, p.x, p.y);
    c.fill(ox + 200, oy + 16, 240, 36, shade(kParchment, 88)); // under the title
    c.frame(ox + 200, oy + 16, 240, 36, shade(kGold, 70));
    return c.save(out / name);
}

} // namespace

bool buildCampaignArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    return campaignBackdrop(pal, art, 640, 480, "CAMP640.BMP") &&
           campaignBackdrop(pal, art, 800, 600, "CAMP800.BMP") &&
           campaignBackdrop(pal, art, 1024, 768, "CAMP1024.BMP");
}

} // namespace dv3data
