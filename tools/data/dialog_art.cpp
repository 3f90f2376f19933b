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

// The colours of one icon row: 0 normal (full colour), 1 highlighted (brighter), 2 disabled (faded
// toward the panel, so it reads as out of reach, never as the stronger one).
struct IconTone {
    int row;
    Rgb8 operator()(Rgb8 c) const {
        return row == 1 ? shade(c, 125) : row == 2 ? mix(c, shade(kParchment, 92), 70) : c;
    }
};

// A picture of each command's act, drawn into a 24 x 24 cell (icon strip columns).
void iconPicture(Canvas& c, int x, int y, int column, IconTone t) {
    const int cx = x + 12, cy = y + 12;
    const Rgb8 steel = t({0x98, 0xa0, 0xac}), gold = t(kGold), wood = t({0x8c, 0x5c, 0x30});
    const Rgb8 red = t({0xc0, 0x28, 0x18}), green = t({0x30, 0x90, 0x28}), blue = t({0x30, 0x58, 0xc8});
    const Rgb8 paper = t(shade(kParchment, 110)), dark = t({0x40, 0x30, 0x28}), fire = t(kFire);
    const auto figure = [&](int fx, int fy, Rgb8 body) { // a soldier: head and tabard
        c.disc(fx, fy - 4, 2, t({0xe0, 0xb0, 0x90}));
        c.polygon({{fx - 3, fy - 1}, {fx + 3, fy - 1}, {fx + 4, fy + 6}, {fx - 4, fy + 6}}, body);
    };
    const auto plusOrMinus = [&](bool plus, Rgb8 col) {
        c.fill(cx + 3, cy + 3, 8, 3, col);
        if (plus) c.fill(cx + 5, cy + 1, 3, 8, col);
    };
    const auto arrow = [&](int x0, int y0, int x1, int y1, Rgb8 col) {
        c.line(x0, y0, x1, y1, 2, col);
        const int dx = x1 > x0 ? -3 : x1 < x0 ? 3 : 0, dy = y1 > y0 ? -3 : y1 < y0 ? 3 : 0;
        c.polygon({{x1, y1}, {x1 + dx - dy, y1 + dy + dx}, {x1 + dx + dy, y1 + dy - dx}}, col);
    };
    switch (column) {
    case 0: // add to the group
        figure(cx - 3, cy - 1, blue);
        plusOrMinus(true, green);
        break;
    case 1: // take out of the group
        figure(cx - 3, cy - 1, blue);
        plusOrMinus(false, red);
        break;
    case 2: // make leader, select: a crown
        c.polygon({{cx - 8, cy + 5},
                   {cx - 8, cy - 4},
                   {cx - 4, cy},
                   {cx, cy - 7},
                   {cx + 4, cy},
                   {cx + 8, cy - 4},
                   {cx + 8, cy + 5}},
                  gold);
        c.fill(cx - 8, cy + 3, 17, 3, shade(gold, 80));
        c.disc(cx, cy + 1, 1, red);
        break;
    case 3: // deselect: a figure struck through
        figure(cx, cy, blue);
        c.line(cx - 7, cy - 7, cx + 7, cy + 7, 2, red);
        break;
    case 4: // group all: three figures side by side in one ring
        c.ellipse(cx, cy + 4, 11, 4, gold);
        c.ellipse(cx, cy + 4, 9, 2, t(shade(kParchment, 90)));
        for (int k = -1; k <= 1; ++k) figure(cx + k * 6, cy - 1, blue);
        break;
    case 5: // split all: figures walking apart
        figure(cx, cy - 2, blue);
        arrow(cx - 4, cy + 6, cx - 10, cy + 6, red);
        arrow(cx + 4, cy + 6, cx + 10, cy + 6, red);
        break;
    case 6: // build: a hammer
        c.line(cx - 6, cy + 8, cx + 3, cy - 1, 2, wood);
        c.polygon({{cx - 1, cy - 7}, {cx + 5, cy - 9}, {cx + 9, cy - 3}, {cx + 3, cy - 1}}, steel);
        break;
    case 7: // a star
        c.polygon({{cx, cy - 9},
                   {cx + 3, cy - 2},
                   {cx + 9, cy - 2},
                   {cx + 4, cy + 2},
                   {cx + 6, cy + 9},
                   {cx, cy + 5},
                   {cx - 6, cy + 9},
                   {cx - 4, cy + 2},
                   {cx - 9, cy - 2},
                   {cx - 3, cy - 2}},
                  gold);
        break;
    case 8: // a compass rose
        c.polygon({{cx, cy - 10}, {cx + 3, cy}, {cx, cy + 10}, {cx - 3, cy}}, steel);
        c.polygon({{cx - 10, cy}, {cx, cy - 3}, {cx + 10, cy}, {cx, cy + 3}}, shade(steel, 80));
        c.polygon({{cx, cy - 10}, {cx + 3, cy}, {cx - 3, cy}}, red);
        break;
    case 9: // a flag
        c.fill(cx - 6, cy - 9, 2, 19, wood);
        c.polygon({{cx - 4, cy - 9}, {cx + 8, cy - 6}, {cx - 4, cy - 2}}, red);
        break;
    case 10: // production: a shield with a sword across
        c.polygon({{cx - 7, cy - 7}, {cx + 7, cy - 7}, {cx + 7, cy + 1}, {cx, cy + 9}, {cx - 7, cy + 1}},
                  blue);
        c.line(cx - 8, cy + 8, cx + 8, cy - 8, 2, steel);
        c.fill(cx - 7, cy + 3, 4, 2, gold);
        break;
    case 11: // vectoring: a path of steps to a flag
        for (int k = 0; k < 3; ++k) c.fill(cx - 9 + k * 5, cy + 7 - k * 4, 3, 2, dark);
        c.fill(cx + 5, cy - 9, 2, 15, wood);
        c.polygon({{cx + 7, cy - 9}, {cx + 11, cy - 7}, {cx + 7, cy - 5}}, red);
        break;
    case 12: // ruin report: a broken column
        c.fill(cx - 4, cy - 4, 8, 13, steel);
        c.polygon({{cx - 4, cy - 4}, {cx + 4, cy - 8}, {cx + 4, cy - 4}}, steel);
        c.fill(cx - 6, cy + 8, 12, 2, shade(steel, 80));
        c.fill(cx + 4, cy + 5, 5, 4, shade(steel, 85));
        break;
    case 13: // sites report: a temple
        c.polygon({{cx - 10, cy - 3}, {cx, cy - 9}, {cx + 10, cy - 3}}, steel);
        for (int k = 0; k < 4; ++k) c.fill(cx - 8 + k * 5, cy - 2, 2, 9, shade(steel, 110));
        c.fill(cx - 10, cy + 7, 21, 2, shade(steel, 80));
        break;
    case 14: // get items: a chest
        c.fill(cx - 8, cy - 2, 17, 10, wood);
        c.ellipse(cx, cy - 3, 8, 4, shade(wood, 120));
        c.fill(cx - 8, cy - 2, 17, 2, gold);
        c.fill(cx - 1, cy, 3, 3, gold);
        break;
    case 15: // map information: a magnifying glass
        c.disc(cx - 2, cy - 2, 6, steel);
        c.disc(cx - 2, cy - 2, 4, t({0xa8, 0xd0, 0xe8}));
        c.line(cx + 3, cy + 3, cx + 8, cy + 8, 3, wood);
        break;
    case 16: // select and group: a crown over figures
        for (int k = -1; k <= 1; k += 2) figure(cx + k * 4, cy + 3, blue);
        c.polygon({{cx - 6, cy - 5},
                   {cx - 6, cy - 10},
                   {cx - 3, cy - 7},
                   {cx, cy - 11},
                   {cx + 3, cy - 7},
                   {cx + 6, cy - 10},
                   {cx + 6, cy - 5}},
                  gold);
        break;
    case 17: // an eye
        c.ellipse(cx, cy, 9, 5, paper);
        c.disc(cx, cy, 3, blue);
        c.disc(cx, cy, 1, dark);
        break;
    case 18: // the stack: three shields overlapping
        for (int k = 0; k < 3; ++k) {
            const int sx = cx - 7 + k * 4, sy = cy - 6 + k * 3;
            const Rgb8 col = k == 0 ? red : k == 1 ? green : blue;
            c.polygon({{sx - 4, sy - 3}, {sx + 4, sy - 3}, {sx + 4, sy + 2}, {sx, sy + 6}, {sx - 4, sy + 2}},
                      col);
        }
        break;
    case 19: // raze: a flame on a ruined wall
        c.fill(cx - 8, cy + 4, 17, 5, steel);
        c.polygon({{cx - 6, cy + 4},
                   {cx - 4, cy - 4},
                   {cx - 1, cy},
                   {cx + 1, cy - 9},
                   {cx + 4, cy - 1},
                   {cx + 6, cy - 5},
                   {cx + 7, cy + 4}},
                  fire);
        c.polygon({{cx - 3, cy + 4}, {cx, cy - 3}, {cx + 4, cy + 4}}, t({0xff, 0xe0, 0x40}));
        break;
    case 20: // vector: an arrow to a target
        c.disc(cx + 5, cy, 5, red);
        c.disc(cx + 5, cy, 3, paper);
        c.disc(cx + 5, cy, 1, red);
        arrow(cx - 10, cy, cx + 3, cy, dark);
        break;
    case 21: // search: a spade in a mound
        c.ellipse(cx, cy + 7, 9, 3, wood);
        c.line(cx + 6, cy - 10, cx, cy + 1, 2, wood);
        c.polygon({{cx - 3, cy}, {cx + 3, cy + 1}, {cx, cy + 7}, {cx - 4, cy + 5}}, steel);
        break;
    case 22: // get a quest: a scroll with a red seal
        c.fill(cx - 7, cy - 7, 14, 14, paper);
        c.ellipse(cx, cy - 8, 8, 2, shade(paper, 85));
        c.ellipse(cx, cy + 7, 8, 2, shade(paper, 85));
        for (int k = 0; k < 3; ++k) c.fill(cx - 4, cy - 4 + k * 3, 8, 1, dark);
        c.disc(cx + 4, cy + 5, 3, red);
        break;
    case 23: // cast a spell: a wand with a spark
        c.line(cx - 8, cy + 8, cx + 2, cy - 2, 2, wood);
        c.polygon({{cx + 5, cy - 10},
                   {cx + 6, cy - 6},
                   {cx + 10, cy - 5},
                   {cx + 6, cy - 4},
                   {cx + 5, cy},
                   {cx + 4, cy - 4},
                   {cx + 4, cy - 6}},
                  t({0x90, 0xd8, 0xff}));
        break;
    default: // view spells: an open book
        c.polygon({{cx - 10, cy - 6}, {cx, cy - 4}, {cx, cy + 8}, {cx - 10, cy + 6}}, paper);
        c.polygon({{cx, cy - 4}, {cx + 10, cy - 6}, {cx + 10, cy + 6}, {cx, cy + 8}}, shade(paper, 90));
        for (int k = 0; k < 3; ++k) {
            c.fill(cx - 8, cy - 2 + k * 3, 6, 1, blue);
            c.fill(cx + 2, cy - 2 + k * 3, 6, 1, blue);
        }
        break;
    }
}

bool iconStrip(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, kIconCount * kIconSize, 3 * kIconSize);
    for (int column = 0; column < kIconCount; ++column)
        for (int row = 0; row < 3; ++row) {
            const int x = column * kIconSize, y = row * kIconSize;
            iconPicture(c, x, y, column, IconTone{row});
            // Dark outlines on the normal and lit icons; the disabled ones keep a soft edge.
            c.outline(x, y, kIconSize, kIconSize, row == 2 ? mix(kInk, kParchment, 55) : shade(kInk, 100));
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
           pictureFrame(palette, out, kLargeFrame, "FRAMEL.BMP") &&
           pictureFrame(palette, out, FrameShape{134, 240, 160, 4, 4}, "VIDFRAME.BMP") &&
           iconStrip(palette, out) && pointerSheet(palette, out) && buildCombatArt(palette, out) &&
           buildArmyWindowArt(palette, out) && buildDiplomacyArt(palette, out) &&
           buildReportArt(palette, out);
}

} // namespace dv3data
