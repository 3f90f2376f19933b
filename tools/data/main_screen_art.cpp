// The pictures of the main map screen: its backgrounds at the three screen sizes, the command
// buttons and stack slots, the command panel, the number badges, the side shields, the diplomacy
// notice icon, the end-of-turn marks and the small mini-map frame. Their records are in
// data/resources/main_screen.txt; the reading code is mapscreen/map_frame.cpp and main_screen.cpp.
#include <string>

#include "mapscreen/map_sheets.h"
#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"
#include "tools/data/minimap_art.h"

namespace dv3data {
namespace {

constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kWood{0x6c, 0x48, 0x28};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kInk{0x20, 0x1c, 0x18};
constexpr Rgb8 kGrey{0x88, 0x88, 0x8c};
constexpr Rgb8 kParchment{0xd8, 0xc0, 0x90};
constexpr Rgb8 kSide[8] = {{0xc0, 0x1c, 0x14}, {0x20, 0x48, 0xd0}, {0x20, 0xa0, 0x20}, {0xd8, 0xc4, 0x10},
                           {0xe0, 0x6c, 0x10}, {0x8c, 0x30, 0xb4}, {0x10, 0x9c, 0x98}, {0xb0, 0xb4, 0xbc}};

void bevel(Canvas& c, int x, int y, int w, int h, Rgb8 face, int width, bool sunk = false) {
    const Rgb8 light = shade(face, 150), dark = shade(face, 45);
    for (int i = 0; i < width; ++i) {
        c.fill(x + i, y + i, w - 2 * i, 1, sunk ? dark : light);
        c.fill(x + i, y + i, 1, h - 2 * i, sunk ? dark : light);
        c.fill(x + i, y + h - 1 - i, w - 2 * i, 1, sunk ? light : dark);
        c.fill(x + w - 1 - i, y + i, 1, h - 2 * i, sunk ? light : dark);
    }
}

// A textured dark panel sunk into the stone, for the places the screen's controls sit on.
void well(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            c.put(x + i, y + j, shade(kWood, 45 + artNoise((x + i) / 3, (y + j) / 2, 17) / 12));
    bevel(c, x - 2, y - 2, w + 4, h + 4, kStone, 2, true);
}

struct Area {
    int x, y, w, h;
};

// Stone blocks on the right of the map with wells for the mini-map, the buttons, the command
// panel and the stack panel.
bool background(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, int mapW, int mapH,
                std::initializer_list<Area> wells, const char* name) {
    Canvas c(pal, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int row = y / 24, bx = (x + (row % 2) * 24) % 48, by = y % 24;
            int p = 70 + artNoise(x / 2, y / 2, 3) / 10 + artNoise(x / 9, y / 9, 4) / 6;
            if (bx == 0 || by == 0)
                p = 35;
            else if (bx == 1 || by == 1)
                p += 22;
            c.put(x, y, shade(kStone, p));
        }
    c.fill(0, 0, mapW, mapH, shade(kInk, 60));
    bevel(c, mapW, 0, w - mapW, h, shade(kGold, 80), 2);
    if (mapH < h) bevel(c, 0, mapH, mapW, h - mapH, shade(kGold, 80), 2);
    for (const Area& a : wells) well(c, a.x, a.y, a.w, a.h);
    return c.save(out / name);
}

// Seven command buttons: columns of 26 x 19 (Next, Done, Move, Skip, Deselect, Group) with a row
// per state, then End Turn (26 x 39) and the stack slot (48 x 48) below from y 100.
bool commandButtons(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 160, 340);
    const auto face = [&](int x, int y, int w, int hgt, int state) {
        const Rgb8 base = state == 2   ? shade(kStone, 70)
                          : state == 3 ? shade(kStone, 130)
                                       : shade(kStone, 105);
        for (int j = 0; j < hgt; ++j)
            for (int i = 0; i < w; ++i) c.put(x + i, y + j, shade(base, 90 + artNoise(i, j + y, 9) / 20));
        bevel(c, x, y, w, hgt, base, 1, state == 1);
        return state == 2 ? shade(kInk, 250) : state == 3 ? kGold : kInk;
    };
    for (int b = 0; b < 6; ++b)
        for (int s = 0; s < 5; ++s) {
            const int x = b * 26, y = s * 19, d = s == 1 ? 1 : 0;
            const Rgb8 ink = face(x, y, 26, 19, s);
            const int cx = x + 13 + d, cy = y + 9 + d;
            switch (b) {
            case 0: // next: an arrow
                c.polygon({{cx - 6, cy - 4},
                           {cx + 2, cy - 4},
                           {cx + 2, cy - 7},
                           {cx + 7, cy},
                           {cx + 2, cy + 7},
                           {cx + 2, cy + 4},
                           {cx - 6, cy + 4}},
                          ink);
                break;
            case 1: // done: a tick
                c.line(cx - 6, cy, cx - 2, cy + 5, 2, ink);
                c.line(cx - 2, cy + 5, cx + 6, cy - 5, 2, ink);
                break;
            case 2: // move: footsteps
                c.ellipse(cx - 3, cy + 2, 2, 3, ink);
                c.ellipse(cx + 3, cy - 3, 2, 3, ink);
                break;
            case 3: // skip: a double arrow
                c.polygon({{cx - 7, cy - 5}, {cx - 1, cy}, {cx - 7, cy + 5}}, ink);
                c.polygon({{cx, cy - 5}, {cx + 6, cy}, {cx, cy + 5}}, ink);
                break;
            case 4: // deselect: a cross
                c.line(cx - 5, cy - 5, cx + 5, cy + 5, 2, ink);
                c.line(cx - 5, cy + 5, cx + 5, cy - 5, 2, ink);
                break;
            default: // group: three linked rings
                c.frame(cx - 7, cy - 3, 5, 6, ink);
                c.frame(cx - 2, cy - 3, 5, 6, ink);
                c.frame(cx + 3, cy - 3, 5, 6, ink);
                break;
            }
        }
    for (int s = 0; s < 5; ++s) {
        const int y = 100 + s * 39, d = s == 1 ? 1 : 0;
        const Rgb8 ink = face(0, y, 26, 39, s);
        c.polygon({{7 + d, 8 + y + d}, {19 + d, 8 + y + d}, {19 + d, 31 + y + d}, {7 + d, 31 + y + d}}, ink);
        c.fill(9 + d, 10 + y + d, 8, 19, s == 2 ? shade(kGold, 60) : kGold);
    }
    for (int s = 0; s < 5; ++s) {
        const int y = 100 + s * 48;
        c.clear(26, y, 48, 48);
        const Rgb8 edge = s == 3 ? kGold : s == 2 ? shade(kStone, 60) : shade(kStone, 120);
        bevel(c, 26, y, 48, 48, edge, 1, s == 1);
    }
    return c.save(out / "CMDBTNS.BMP");
}

// The picture of a command panel button on a 33 x 32 canvas of its own, lit from the top left: the
// army's banner, the reports' scroll, the city's castle, the hero's helmeted head, the scenario's
// map and the game's gear. Lit buttons show them brighter.
void commandPicture(Canvas& c, int b, bool lit) {
    const int cx = 16, cy = 16, up = lit ? 118 : 100;
    const Rgb8 steel = shade(kGrey, up + 10), gold = shade(kGold, up), paper = shade(kParchment, up);
    const Rgb8 red = shade(kSide[0], up), blue = shade(kSide[1], up), wood = shade(kWood, up + 30);
    switch (b) {
    case 0: // army: a banner on a pole, its cloth in waves
        c.fill(cx - 8, cy - 11, 2, 23, wood);
        c.fill(cx - 8, cy - 11, 1, 23, shade(wood, 130));
        c.disc(cx - 7, cy - 12, 1, gold);
        c.polygon({{cx - 6, cy - 10}, {cx + 9, cy - 8}, {cx + 6, cy - 3}, {cx + 10, cy + 2}, {cx - 6, cy}},
                  red);
        c.polygon({{cx - 6, cy - 10}, {cx + 9, cy - 8}, {cx - 6, cy - 6}}, shade(red, 135));
        c.fill(cx - 2, cy - 6, 4, 4, gold);
        break;
    case 1: // reports: an unrolled scroll with lines of writing
        c.fill(cx - 7, cy - 8, 14, 17, paper);
        c.fill(cx - 7, cy - 8, 3, 17, shade(paper, 120));
        c.ellipse(cx, cy - 9, 9, 2, shade(paper, 85));
        c.ellipse(cx, cy + 9, 9, 2, shade(paper, 85));
        c.fill(cx - 9, cy - 10, 2, 3, wood);
        c.fill(cx + 8, cy + 8, 2, 3, wood);
        for (int k = 0; k < 4; ++k) c.fill(cx - 4, cy - 5 + k * 4, k == 3 ? 5 : 9, 1, shade(kInk, 140));
        break;
    case 2: // city: a castle, a keep between two towers with battlements and a gate
        c.fill(cx - 10, cy - 4, 6, 14, steel);
        c.fill(cx + 4, cy - 4, 6, 14, shade(steel, 80));
        c.fill(cx - 5, cy - 8, 10, 18, shade(steel, 92));
        c.fill(cx - 5, cy - 8, 3, 18, shade(steel, 118));
        for (int k = 0; k < 2; ++k) {
            c.fill(cx - 10 + k * 4, cy - 6, 2, 2, steel);
            c.fill(cx + 4 + k * 4, cy - 6, 2, 2, shade(steel, 80));
            c.fill(cx - 5 + k * 4, cy - 10, 2, 2, shade(steel, 92));
        }
        c.fill(cx + 3, cy - 10, 2, 2, shade(steel, 92));
        c.polygon({{cx, cy - 15}, {cx + 6, cy - 12}, {cx, cy - 10}}, red);
        c.fill(cx, cy - 15, 1, 6, wood);
        c.fill(cx - 2, cy + 3, 4, 7, shade(kInk, 120));
        break;
    case 3: // hero: a head in a helmet with a nose guard and a crest
        c.disc(cx, cy + 2, 6, shade(Rgb8{0xe0, 0xb0, 0x90}, up));
        c.ellipse(cx, cy - 3, 8, 7, steel);
        c.ellipse(cx - 2, cy - 5, 4, 3, shade(steel, 130));
        c.fill(cx - 8, cy - 1, 17, 3, shade(steel, 85));
        c.fill(cx - 1, cy, 2, 7, shade(steel, 85));
        c.fill(cx - 4, cy + 3, 2, 1, kInk);
        c.fill(cx + 3, cy + 3, 2, 1, kInk);
        c.polygon({{cx - 2, cy - 10}, {cx + 2, cy - 10}, {cx + 9, cy - 14}, {cx + 1, cy - 15}}, red);
        c.fill(cx - 5, cy + 8, 11, 3, shade(kSide[0], up - 10));
        break;
    case 4: // scenario: a map sheet with land, sea, a road and a mark
        c.polygon({{cx - 11, cy - 8}, {cx + 10, cy - 10}, {cx + 11, cy + 8}, {cx - 10, cy + 10}}, paper);
        c.polygon({{cx - 11, cy - 8}, {cx - 1, cy - 9}, {cx, cy + 9}, {cx - 10, cy + 10}}, shade(paper, 112));
        c.ellipse(cx + 5, cy + 3, 4, 3, shade(blue, 110));
        c.ellipse(cx - 4, cy - 3, 4, 3, shade(kSide[2], up));
        c.line(cx - 8, cy + 6, cx + 2, cy - 6, 1, wood);
        c.line(cx + 3, cy - 6, cx + 7, cy - 2, 1, red);
        c.line(cx + 7, cy - 6, cx + 3, cy - 2, 1, red);
        break;
    default: // game: a gear with eight teeth round a hub
        for (int k = 0; k < 8; ++k) {
            static constexpr int kTeeth[8][2] = {{0, -9}, {6, -6}, {9, 0},  {6, 6},
                                                 {0, 9},  {-6, 6}, {-9, 0}, {-6, -6}};
            c.fill(cx + kTeeth[k][0] - 2, cy + kTeeth[k][1] - 2, 4, 4,
                   k < 2 || k == 7 ? shade(steel, 120) : steel);
        }
        c.disc(cx, cy, 7, steel);
        c.ellipse(cx - 2, cy - 2, 4, 3, shade(steel, 125));
        c.disc(cx, cy, 3, shade(kInk, 130));
        break;
    }
}

// The command panel: six buttons of 33 x 32 from x 104, rows of 64 (normal, then highlighted).
bool commandPanel(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 203, 128);
    for (int b = 0; b < 6; ++b)
        for (int lit = 0; lit < 2; ++lit) {
            const int x = 104 + (b % 3) * 33, y = (b / 3) * 64 + lit * 32;
            const Rgb8 base = lit ? shade(kWood, 150) : kWood;
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 33; ++i)
                    c.put(x + i, y + j, shade(base, 85 + artNoise(i / 2, j, 31) / 12));
            bevel(c, x, y, 33, 32, base, 2);
            // The picture with its outline and a shadow to the lower right.
            Canvas icon(pal, 33, 32);
            commandPicture(icon, b, lit != 0);
            icon.outline(0, 0, 33, 32, shade(kInk, 80));
            Canvas shadow(pal, 33, 32);
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 33; ++i)
                    if (icon.at(i, j) != kArtTransparent) shadow.put(i, j, shade(base, 55));
            c.blit(shadow, 0, 0, 31, 30, x + 2, y + 2);
            c.blit(icon, 0, 0, 33, 32, x, y);
            bevel(c, x, y, 33, 32, base, 2);
        }
    return c.save(out / "CMDPANEL.BMP");
}

// Number badges: backgrounds 32 x 17 at (0, 136) and highlighted (0, 153); the glyphs 0-9, plus,
// minus 11 high from x 32 in both rows.
bool badges(const ArtPalette& pal, const std::filesystem::path& out) {
    constexpr int kX[12] = {32, 43, 51, 61, 71, 82, 92, 102, 112, 122, 132, 142};
    Canvas c(pal, 152, 170);
    for (int row = 0; row < 2; ++row) {
        const int y = 136 + row * 17;
        const Rgb8 base = row ? shade(kGold, 90) : shade(kStone, 60);
        c.fill(0, y, 32, 17, base);
        bevel(c, 0, y, 32, 17, base, 1);
        const Rgb8 ink = row ? kInk : shade(kGold, 130);
        for (int d = 0; d < 10; ++d) c.digit(kX[d] + 2, y + 1, d, 2, ink);
        c.fill(kX[10] + 2, y + 5, 6, 2, ink);
        c.fill(kX[10] + 4, y + 3, 2, 6, ink);
        c.fill(kX[11] + 2, y + 5, 6, 2, ink);
    }
    return c.save(out / "BADGES.BMP");
}

void shieldShape(Canvas& c, int x, int y, int s, Rgb8 f) {
    c.polygon({{x + 2, y + 2}, {x + 24, y + 2}, {x + 24, y + 14}, {x + 13, y + 25}, {x + 2, y + 14}}, f);
    c.polygon({{x + 2, y + 2}, {x + 13, y + 2}, {x + 13, y + 24}, {x + 2, y + 14}}, shade(f, 125));
    c.outline(x, y, 27, 27, shade(f, 30));
    (void)s;
}

// Side shields, 27 x 27, row = side: four animation frames from x 0, the grey shield at x 108.
bool sideShields(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 135, 216);
    for (int s = 0; s < 8; ++s) {
        for (int f = 0; f < 4; ++f) {
            shieldShape(c, f * 27, s * 27, s, kSide[s]);
            if (f > 0) c.disc(f * 27 + 13, s * 27 + 11, f + 1, kGold); // a flashing boss
        }
        shieldShape(c, 108, s * 27, s, kGrey);
    }
    return c.save(out / "BIGSHLD.BMP");
}

// The diplomacy notice: a sealed letter in four frames of 17 x 17.
bool noticeIcon(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 68, 17);
    for (int f = 0; f < 4; ++f) {
        const int x = f * 17;
        c.fill(x, 0, 17, 17, shade(kInk, 100));
        c.fill(x + 2, 4, 13, 9, shade(kGold, 140 - f * 10));
        c.line(x + 2, 4, x + 8, 9, 1, kInk);
        c.line(x + 14, 4, x + 8, 9, 1, kInk);
        c.disc(x + 8, 10, 1 + (f % 2), kSide[0]);
    }
    return c.save(out / "NOTICE.BMP");
}

// Small shields 11 x 14 at ((side mod 3) x 53 + 33, (side / 3) x 37 + 1), with the mini-map's
// city and army emblems below them; the neutral side in grey.
bool smallShields(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 160, 112);
    for (int s = 0; s < 9; ++s) {
        const Rgb8 colour = s < 8 ? kSide[s] : kGrey;
        const int x = s % 3 * 53 + 33, y = s / 3 * 37 + 1;
        c.polygon({{x, y}, {x + 10, y}, {x + 10, y + 7}, {x + 5, y + 13}, {x, y + 7}}, colour);
        c.outline(x, y, 11, 14, shade(colour, 30));
        drawSideEmblems(c, s, colour);
    }
    return c.save(out / "SMSHLD.BMP");
}

// The mini-map's frame at 640 x 480: 100 x 125, open inside.
bool miniMapFrame(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 100, 125);
    bevel(c, 0, 0, 100, 125, shade(kGold, 80), 2);
    return c.save(out / "MINIFRM.BMP");
}

// The frame around the map view, drawn whole at the view's size and cut into its four pieces
// (top 84 rows, bottom 40, sides 16 wide): a stone band at the top for the turn-order strip, the
// shield and the status line, a narrower one at the bottom, thin sides; the rest stays open.
bool mapFrame(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, Area strip, Area line,
              const char* const names[4]) {
    namespace ms = mapsheet;
    constexpr int kTop = 84, kBottom = 40, kSide = 16;
    constexpr int kBand = ms::kFrameTopCover - ms::kFrameRim - 1, kEdge = ms::kFrameSideCover - ms::kFrameRim;
    constexpr int kFoot = ms::kFrameBottomCover - ms::kFrameRim; // the bottom band's stone
    Canvas c(pal, w, h);
    const auto stone = [&](int x, int y, int bw, int bh) {
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                const int px = x + i, py = y + j, row = py / 16, bx = (px + (row % 2) * 20) % 40,
                          by = py % 16;
                int p = 72 + artNoise(px / 2, py / 2, 41) / 10 + artNoise(px / 7, py / 7, 42) / 7;
                if (bx == 0 || by == 0)
                    p = 40;
                else if (bx == 1 || by == 1)
                    p += 20;
                c.put(px, py, shade(kStone, p));
            }
    };
    stone(0, 0, w, kBand);
    stone(0, h - kFoot, w, kFoot);
    stone(0, 0, kEdge, h);
    stone(w - kEdge, 0, kEdge, h);
    // A gold rim along the open side of every band, lit from the top left.
    constexpr int kRim = ms::kFrameRim;
    c.fill(kEdge, kBand, w - 2 * kEdge, kRim, shade(kGold, 110));
    c.fill(kEdge, kBand + kRim, w - 2 * kEdge, 1, shade(kGold, 50));
    c.fill(kEdge, h - kFoot - kRim, w - 2 * kEdge, kRim, shade(kGold, 50));
    c.fill(kEdge, kBand, kRim, h - kBand - kFoot, shade(kGold, 110));
    c.fill(w - kEdge - kRim, kBand, kRim, h - kBand - kFoot, shade(kGold, 50));
    bevel(c, 0, 0, w, h, shade(kGold, 80), 2);
    // Light plates under the strip and the status line, whose texts are dark.
    for (const Area& a : {strip, line}) {
        for (int j = 0; j < a.h; ++j)
            for (int i = 0; i < a.w; ++i)
                c.put(a.x + i, a.y + j, shade(kParchment, 88 + artNoise((a.x + i) / 3, j / 2, 43) / 14));
        bevel(c, a.x - 2, a.y - 2, a.w + 4, a.h + 4, shade(kGold, 80), 2, true);
    }
    const Area pieces[4] = {{0, 0, w, kTop},
                            {0, h - kBottom, w, kBottom},
                            {0, kTop, kSide, h - kTop - kBottom},
                            {w - kSide, kTop, kSide, h - kTop - kBottom}};
    for (int k = 0; k < 4; ++k) {
        Canvas piece(pal, pieces[k].w, pieces[k].h);
        piece.blit(c, pieces[k].x, pieces[k].y, pieces[k].w, pieces[k].h, 0, 0);
        if (!piece.save(out / names[k])) return false;
    }
    return true;
}

} // namespace

bool buildMainScreenArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    static const char* const k640[4] = {"FRM640T.BMP", "FRM640B.BMP", "FRM640L.BMP", "FRM640R.BMP"};
    static const char* const k800[4] = {"FRM800T.BMP", "FRM800B.BMP", "FRM800L.BMP", "FRM800R.BMP"};
    static const char* const k1024[4] = {"FRM1024T.BMP", "FRM1024B.BMP", "FRM1024L.BMP", "FRM1024R.BMP"};
    return mapFrame(pal, art, 528, 480, {49, 18, 152, 16}, {350, 18, 140, 16}, k640) &&
           mapFrame(pal, art, 576, 576, {59, 17, 152, 16}, {386, 17, 140, 16}, k800) &&
           mapFrame(pal, art, 816, 768, {110, 16, 152, 16}, {532, 16, 140, 16}, k1024) &&
           background(pal, art, 640, 480, 528, 480,
                      {{534, 4, 100, 125}, {534, 132, 105, 39}, {531, 173, 108, 68}, {531, 244, 105, 233}},
                      "MAIN640.BMP") &&
           background(pal, art, 800, 600, 576, 576,
                      {{588, 20, 200, 250},
                       {634, 274, 108, 39},
                       {635, 314, 108, 68},
                       {585, 383, 204, 134},
                       {587, 523, 201, 68}},
                      "MAIN800.BMP") &&
           background(pal, art, 1024, 768, 816, 768,
                      {{820, 20, 200, 250},
                       {866, 274, 108, 39},
                       {867, 315, 108, 68},
                       {817, 384, 204, 134},
                       {824, 524, 192, 236}},
                      "MAIN1024.BMP") &&
           commandButtons(pal, art) && commandPanel(pal, art) && badges(pal, art) && sideShields(pal, art) &&
           noticeIcon(pal, art) && smallShields(pal, art) && miniMapFrame(pal, art);
}

} // namespace dv3data
