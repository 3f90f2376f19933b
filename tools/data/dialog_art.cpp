// The art of the shared dialogs, drawn here: their stone-framed parchment backgrounds, the progress
// bar, the picture frames, the command icon strip and the mouse pointer sheet. Their bitmap records
// are in data/resources/dialogs.txt; the pointer cells come from the game's own cursor table.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dialogs/cursor_table.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/progress_window.h"
#include "tools/data/art_canvas.h"
#include "tools/data/engine_steps.h"
#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

// Palette ramps (data/palette/palette.txt).
constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kParchment{0xd8, 0xc0, 0x90};
constexpr Rgb8 kInk{0x14, 0x14, 0x14};
constexpr Rgb8 kFire{0xff, 0x40, 0x00};
constexpr Rgb8 kWhite{0xff, 0xff, 0xf8};

// A bevelled stone band of `width` pixels around a rectangle: lit top-left, shadowed bottom-right.
void stoneBand(Canvas& c, int x, int y, int w, int h, int width) {
    for (int i = 0; i < width; ++i) {
        const int t = i * 100 / (width > 1 ? width - 1 : 1);
        const Rgb8 lit = shade(kStone, 150 - t / 3), dark = shade(kStone, 45 + t / 4);
        c.fill(x + i, y + i, w - 2 * i, 1, lit);
        c.fill(x + i, y + i, 1, h - 2 * i, lit);
        c.fill(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        c.fill(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
    c.frame(x, y, w, h, shade(kStone, 30));
}

// Parchment with a faint fibre texture, lighter towards the top left.
void parchment(Canvas& c, int x, int y, int w, int h, int seed) {
    // Light runs from 96 to 115 percent: its palette indices are matched once.
    constexpr int kLow = 96, kHigh = 115;
    uint8_t shades[kHigh - kLow + 1];
    for (int l = kLow; l <= kHigh; ++l) shades[l - kLow] = c.palette().index(shade(kParchment, l));
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int grain = (artNoise(px / 3, py, seed) + artNoise(px, py / 3, seed + 1)) / 2;
            const int light = 100 + (w + h - px - py) * 12 / (w + h) + (grain - 128) / 40;
            c.putIndex(x + px, y + py, shades[std::clamp(light, kLow, kHigh) - kLow]);
        }
}

bool dialogBackground(const ArtPalette& pal, const std::filesystem::path& out, int window, int w, int h) {
    Canvas c(pal, w, h);
    parchment(c, 0, 0, w, h, window);
    stoneBand(c, 0, 0, w, h, 5);
    c.frame(6, 6, w - 12, h - 12, shade(kGold, 90)); // a thin gold line inside the stone
    return c.save(out / ("DLG" + std::to_string(window) + ".BMP"));
}

bool progressBar(const ArtPalette& pal, const std::filesystem::path& out) {
    const int w = kProgressBarWidth, h = kProgressBarHeight;
    Canvas c(pal, w, 2 * h);
    for (int full = 0; full < 2; ++full) {
        const int y0 = full * h;
        stoneBand(c, 0, y0 + 28, w, 24, 3);
        for (int x = 3; x < w - 3; ++x)
            for (int y = 0; y < 18; ++y) {
                const int t = y * 100 / 17;
                const Rgb8 groove = shade(kStone, 40 + t / 5);
                const Rgb8 glow = mix(shade(kGold, 140 - t / 2), kFire, (x * 40 / w) + t / 4);
                c.put(x, y0 + 31 + y, full ? glow : groove);
            }
        if (full) c.fill(3, y0 + 32, w - 6, 1, shade(kWhite, 95)); // the lit rim of the filled bar
    }
    return c.save(out / "PROGRESS.BMP");
}

// A frame whose inside is transparent, with a gold inner edge and a title plate when the top is wide.
bool pictureFrame(const ArtPalette& pal, const std::filesystem::path& out, const FrameShape& s,
                  const char* name) {
    Canvas c(pal, s.nWidth, s.nHeight);
    const int innerW = s.nWidth - 2 * s.nPictureX, innerH = s.nHeight - s.nPictureY - s.nPictureX;
    c.fill(0, 0, s.nWidth, s.nHeight, kStone);
    stoneBand(c, 0, 0, s.nWidth, s.nHeight, s.nPictureX > 4 ? 4 : 3);
    if (s.nPictureY > 10) { // a gold plate in the top band
        c.fill(s.nWidth / 4, 4, s.nWidth / 2, s.nPictureY - 8, kGold);
        c.frame(s.nWidth / 4, 4, s.nWidth / 2, s.nPictureY - 8, shade(kGold, 50));
        c.fill(s.nWidth / 4 + 1, 5, s.nWidth / 2 - 2, 1, shade(kGold, 140));
    }
    c.clear(s.nPictureX, s.nPictureY, innerW, innerH);
    // The inner edge overlaps the picture by one pixel, so a picture's border never shows.
    c.frame(s.nPictureX, s.nPictureY, innerW, innerH, shade(kGold, 80));
    return c.save(out / name);
}

// One glyph per icon: a few strokes that read at 24 x 24.
void iconGlyph(Canvas& c, int x, int y, int icon, Rgb8 ink) {
    const int cx = x + 12, cy = y + 12;
    switch (icon % 8) {
    case 0:
        c.polygon({{cx - 6, cy + 5}, {cx, cy - 6}, {cx + 6, cy + 5}}, ink);
        break;
    case 1:
        c.disc(cx, cy, 6, ink);
        break;
    case 2:
        c.line(cx - 6, cy - 6, cx + 6, cy + 6, 3, ink);
        c.line(cx - 6, cy + 6, cx + 6, cy - 6, 3, ink);
        break;
    case 3:
        c.fill(cx - 6, cy - 6, 12, 12, ink);
        break;
    case 4:
        c.polygon({{cx - 6, cy - 6}, {cx + 6, cy}, {cx - 6, cy + 6}}, ink);
        break;
    case 5:
        c.line(cx - 7, cy, cx + 7, cy, 3, ink);
        c.line(cx, cy - 7, cx, cy + 7, 3, ink);
        break;
    case 6:
        c.ellipse(cx, cy, 7, 4, ink);
        break;
    default:
        c.polygon({{cx, cy - 7}, {cx + 7, cy}, {cx, cy + 7}, {cx - 7, cy}}, ink);
        break;
    }
    c.digit(x + 2, y + 2, icon / 8, 1, ink); // the group, so icons of one shape differ
}

bool iconStrip(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, kIconCount * kIconSize, 3 * kIconSize);
    for (int column = 0; column < kIconCount; ++column)
        for (int row = 0; row < 3; ++row) {
            const int x = column * kIconSize, y = row * kIconSize;
            const Rgb8 ink = row == 2 ? shade(kStone, 70) : row == 1 ? kGold : shade(kParchment, 120);
            iconGlyph(c, x, y, column, ink);
            c.outline(x, y, kIconSize, kIconSize, shade(kInk, 100));
        }
    return c.save(out / "ICONS.BMP");
}

// The ordinary arrow with its tip at (x, y); frame shifts an animated pointer a little.
void arrow(Canvas& c, int x, int y, Rgb8 body) {
    c.polygon({{x, y},
               {x, y + 17},
               {x + 4, y + 13},
               {x + 7, y + 20},
               {x + 10, y + 19},
               {x + 7, y + 12},
               {x + 12, y + 12}},
              body);
    c.outline(x - 1, y - 1, 15, 23, kInk);
}

void pointerCell(Canvas& c, const CursorTypeRec& t, int frame) {
    const int cells = c.width() / kCursorCellWidth;
    const int index = (t.nSourceX / kCursorCellWidth + frame) % cells;
    const int x = index * kCursorCellWidth,
              y = t.nSourceY + (t.nSourceX / kCursorCellWidth + frame) / cells * kCursorCellHeight;
    const int hx = x + t.nHotX, hy = y + t.nHotY;
    if (t.nType == 1 || t.nType == 3) {
        arrow(c, hx, hy, t.nType == 3 ? kGold : kWhite);
        return;
    }
    if (t.nType >= 17) { // the countdown: seconds left
        const int seconds = t.nType - 16;
        c.disc(x + 15, y + 12, 11, shade(kFire, 80));
        c.disc(x + 15, y + 12, 9, kWhite);
        if (seconds >= 10) c.digit(x + 8, y + 5, seconds / 10, 2, kInk);
        c.digit(seconds >= 10 ? x + 16 : x + 12, y + 5, seconds % 10, 2, kInk);
        return;
    }
    // Map actions: a ring round the hot spot with a mark of its own; animated ones pulse.
    const Rgb8 colour = t.nType % 3 == 0 ? kGold : t.nType % 3 == 1 ? shade(kFire, 110) : kWhite;
    const int r = 5 + (t.nFrames > 1 ? frame : 0);
    c.ellipse(hx, hy, r + 2, r + 2, kInk);
    c.ellipse(hx, hy, r, r, colour);
    c.ellipse(hx, hy, r - 2, r - 2, kInk);
    c.clear(hx - r + 3, hy - r + 3, 2 * r - 5, 2 * r - 5);
    c.line(hx - r - 3, hy, hx - r, hy, 1, colour);
    c.line(hx + r, hy, hx + r + 3, hy, 1, colour);
    c.line(hx, hy - r - 3, hx, hy - r, 1, colour);
    c.line(hx, hy + r, hx, hy + r + 3, 1, colour);
    c.digit(x + 26, y + 18, t.nType % 10, 1, colour);
}

bool pointerSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 9 * kCursorCellWidth, 6 * kCursorCellHeight);
    const CursorTypeRec* table = gameCursorTable();
    for (int i = 0; i < kCursorTypes; ++i)
        for (int f = 0; f < table[i].nFrames; ++f) pointerCell(c, table[i], f);
    return c.save(out / "CURSORS.BMP");
}

struct Background {
    int window, w, h;
};

const SourceField* field(const SourceRecord& r, const char* key) {
    for (const SourceField& f : r.fields)
        if (f.key == key) return &f;
    return nullptr;
}

int number(const SourceField* f) {
    return f ? std::atoi(f->value.c_str()) : 0;
}

// Every window template whose bitmap is named "ART\DLG<window>" in the resources has a background
// of its own, at the template's size: the size is written once, in the template.
bool templateBackgrounds(const DataContext& ctx, std::vector<Background>& out) {
    std::vector<SourceFile> windows, resources;
    if (!readSourceFolder(ctx.source, ctx.source / "windows", windows) ||
        !readSourceFolder(ctx.source, ctx.source / "resources", resources))
        return false;
    std::map<int, std::string> bitmapNames;
    for (const SourceFile& f : resources)
        for (const SourceRecord& r : f.records)
            if (const SourceField* name = field(r, "name"); r.kind == "bitmap" && name)
                bitmapNames[std::atoi(r.id.c_str())] = name->value;
    for (const SourceFile& f : windows)
        for (const SourceRecord& r : f.records) {
            if (r.kind != "dialog") continue;
            const int window = std::atoi(r.id.c_str()), bitmap = number(field(r, "bitmap"));
            const auto name = bitmapNames.find(bitmap);
            if (name == bitmapNames.end() || name->second != "ART\\DLG" + std::to_string(window)) continue;
            const int w = number(field(r, "width")), h = number(field(r, "height"));
            if (w <= 0 || h <= 0 || w > 1024 || h > 768) {
                reportSourceError(f.name, r.nLine, "a background needs a width and height within the screen");
                return false;
            }
            out.push_back({window, w, h});
        }
    return true;
}

} // namespace

bool buildDialogArt(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    const std::filesystem::path out = ctx.out / "ART";
    std::vector<Background> backgrounds;
    if (!templateBackgrounds(ctx, backgrounds)) return false;
    for (const Background& b : backgrounds)
        if (!dialogBackground(palette, out, b.window, b.w, b.h)) return false;
    return progressBar(palette, out) && pictureFrame(palette, out, kSmallFrame, "FRAMES.BMP") &&
           pictureFrame(palette, out, kLargeFrame, "FRAMEL.BMP") && iconStrip(palette, out) &&
           pointerSheet(palette, out) && buildCombatArt(palette, out) && buildArmyWindowArt(palette, out) &&
           buildDiplomacyArt(palette, out) && buildReportArt(palette, out);
}

} // namespace dv3data
