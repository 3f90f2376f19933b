// The art of the engine's controls, drawn here: the bitmap button strip (normal, pressed, disabled,
// highlighted and the default button's normal frame, one under the other), the check box and radio
// strips (eight squares: state 0-3, plus 4 when checked; while pressed the box shows the value the
// release gives) and the slider pieces (arrows normal, pressed and disabled; thumbs). Their bitmap
// and picture records are in data/resources/controls.txt.
#include <string>

#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

// Palette ramps (data/palette/palette.txt): stone for faces, gold for highlights, parchment inside.
constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kParchment{0xd8, 0xc0, 0x90};
constexpr Rgb8 kInk{0x14, 0x14, 0x14};
constexpr Rgb8 kGrey{0x80, 0x80, 0x80};

// Button faces, slider arrows and thumbs: 0 normal, 1 pressed, 2 disabled, 3 highlighted.
void drawFace(Canvas& c, int x, int y, int w, int h, int state) {
    const Rgb8 face = state == 2 ? kGrey : state == 3 ? shade(kStone, 120) : kStone;
    const Rgb8 light = shade(face, 150), dark = shade(face, 50);
    const bool sunk = state == 1;
    c.fill(x, y, w, h, sunk ? shade(face, 85) : face);
    for (int i = 0; i < 2; ++i) {
        c.fill(x + i, y + i, w - 2 * i, 1, sunk ? dark : light);
        c.fill(x + i, y + i, 1, h - 2 * i, sunk ? dark : light);
        c.fill(x + i, y + h - 1 - i, w - 2 * i, 1, sunk ? light : dark);
        c.fill(x + w - 1 - i, y + i, 1, h - 2 * i, sunk ? light : dark);
    }
    if (state == 3) c.frame(x, y, w, h, kGold);
}

bool buttonStrip(const ArtPalette& pal, const std::filesystem::path& out) {
    constexpr int w = 100, h = 24;
    Canvas c(pal, w, 5 * h);
    for (int state = 0; state < 4; ++state) drawFace(c, 0, state * h, w, h, state);
    drawFace(c, 0, 4 * h, w, h, 0);
    c.frame(0, 4 * h, w, h, kInk); // the default button: a dark frame around the normal face
    c.frame(1, 4 * h + 1, w - 2, h - 2, kGold);
    return c.save(out / "BUTTON.BMP");
}

// Check boxes (round = false) and radio buttons.
bool markStrip(const ArtPalette& pal, const std::filesystem::path& out, bool round, const char* name) {
    constexpr int s = 16;
    Canvas c(pal, s, 8 * s);
    for (int frame = 0; frame < 8; ++frame) {
        const int state = frame % 4, y = frame * s;
        const bool marked = (frame >= 4) != (state == 1);
        const Rgb8 inside = state == 2 ? kGrey : state == 0 ? kParchment : shade(kParchment, 115);
        if (round) {
            // A metal ring round a dark, empty well; the selected one holds a bright gold bead. An
            // unselected button never shows a filled disc, on dark panels or light ones.
            const int cx = s / 2 - 1, cy = y + s / 2 - 1;
            const Rgb8 rim = state == 2 ? shade(kGrey, 80) : state == 3 ? kGold : shade(kStone, 140);
            c.disc(cx, cy, 7, shade(kStone, 35));
            c.disc(cx, cy, 6, rim);
            c.disc(cx, cy, 4,
                   state == 2   ? shade(kGrey, 45)
                   : state == 1 ? shade(kStone, 45)
                                : shade(kStone, 28));
            if (marked) {
                c.disc(cx, cy, 3, state == 2 ? shade(kGrey, 110) : shade(kGold, 125));
                if (state != 2) c.put(cx - 1, cy - 1, shade(kParchment, 125));
            }
        } else {
            drawFace(c, 0, y, s, s, 1); // a sunk box
            c.fill(2, y + 2, s - 4, s - 4, inside);
            if (marked) {
                const Rgb8 ink = state == 2 ? shade(kGrey, 60) : kInk;
                c.line(4, y + 4, s - 5, y + s - 5, 2, ink);
                c.line(4, y + s - 5, s - 5, y + 4, 2, ink);
            }
        }
    }
    return c.save(out / name);
}

// A triangle in a 16 x 16 square pointing left, right, up or down (0-3).
void drawArrow(Canvas& c, int x, int y, int dir, int state) {
    drawFace(c, x, y, 16, 16, state == 2 ? 0 : state);
    const Rgb8 ink = state == 2 ? shade(kStone, 75) : kInk;
    const int o = state == 1 ? 1 : 0, cx = x + 8 + o, cy = y + 8 + o;
    const std::vector<std::vector<ArtPoint>> shapes = {
        {{cx - 4, cy}, {cx + 2, cy - 5}, {cx + 2, cy + 5}},
        {{cx + 3, cy}, {cx - 3, cy - 5}, {cx - 3, cy + 5}},
        {{cx, cy - 4}, {cx - 5, cy + 2}, {cx + 5, cy + 2}},
        {{cx, cy + 3}, {cx - 5, cy - 3}, {cx + 5, cy - 3}},
    };
    c.polygon(shapes[static_cast<size_t>(dir)], ink);
}

bool sliderPieces(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 96, 52);
    // Row 0: left arrow, then right arrow; row 1: up arrow, then down arrow; normal, pressed, disabled.
    for (int dir = 0; dir < 4; ++dir)
        for (int state = 0; state < 3; ++state)
            drawArrow(c, (dir % 2) * 48 + state * 16, (dir / 2) * 16, dir, state == 2 ? 2 : state);
    drawFace(c, 0, 32, 20, 14, 0);  // the thumb of a horizontal slider
    drawFace(c, 24, 32, 14, 20, 0); // and of a vertical one
    return c.save(out / "SLIDER.BMP");
}

} // namespace

bool buildControlArt(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    const std::filesystem::path out = ctx.out / "ART";
    return buttonStrip(palette, out) && markStrip(palette, out, false, "CHECK.BMP") &&
           markStrip(palette, out, true, "RADIO.BMP") && sliderPieces(palette, out);
}

} // namespace dv3data
