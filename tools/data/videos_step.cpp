// The game's own animation and video, drawn by code: VIDEO\EMBLEM.FLC, a gold star turning in a
// stone frame, and VIDEO\DAWN.AVI, the sun rising over hills with a bird crossing and a swelling
// chord.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/avi_writer.h"
#include "engine/flc_writer.h"
#include "tools/data/art_canvas.h"
#include "tools/data/art_palette.h"
#include "tools/data/art_panels.h"
#include "tools/data/game_output.h"
#include "world/file_folders.h"

namespace dv3data {
namespace {

constexpr double kPi = 3.14159265358979;

// A 4 x 4 ordered dither threshold 0-15.
int bayer(int x, int y) {
    // Masking with 3 repeats the table every four pixels in both directions, so any coordinate is
    // a valid index.
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// Rows from `top` to `bottom` colour, dithered between neighbouring steps.
void gradient(Canvas& c, int x0, int y0, int w, int h, Rgb8 top, Rgb8 bottom) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The threshold adds 0 to 90 hundredths of a row, so neighbouring pixels round to
            // different percentages and hide the banding. With h 108, row 10 gives 9 percent, but
            // 10 percent where the threshold is 14 or 15.
            const int pct = (y * 100 + bayer(x, y) * 6) / std::max(h, 1);
            c.put(x0 + x, y0 + y, mix(top, bottom, std::min(pct, 100)));
        }
}

// Stone border lit from the top left, a dark night panel inside.
void stoneFrame(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.fill(0, 0, w, h, kStone);
    // Painted from the back forwards: the dark bottom and right strips come after the light ones
    // and so win the corners they share.
    c.fill(0, 0, w, 2, shade(kStone, 140));
    c.fill(0, 0, 2, h, shade(kStone, 140));
    c.fill(0, h - 2, w, 2, shade(kStone, 55));
    c.fill(w - 2, 0, 2, h, shade(kStone, 55));
    // The panel starts 6 pixels in, and the frame drawn next at 5 rings it exactly; change both
    // offsets together.
    gradient(c, 6, 6, w - 12, h - 12, Rgb8{0x04, 0x10, 0x3a}, Rgb8{0x1c, 0x4c, 0x9c});
    c.frame(5, 5, w - 10, h - 10, shade(kStone, 45));
}

// Sixteen corners, 22.5 degrees apart, alternate between the outer and inner radius and make an
// eight-pointed star. With turn 0 and outer 40 around (80, 60), the first corner is (120, 60).
std::vector<ArtPoint> star(double cx, double cy, double outer, double inner, double turn) {
    std::vector<ArtPoint> pts;
    for (int i = 0; i < 16; ++i) {
        const double a = turn + i * kPi / 8, r = (i & 1) ? inner : outer;
        pts.push_back({static_cast<int>(std::lround(cx + r * std::cos(a))),
                       static_cast<int>(std::lround(cy + r * std::sin(a)))});
    }
    return pts;
}

std::vector<uint8_t> emblemFrame(const ArtPalette& pal, int frame, int frames) {
    Canvas c(pal, 160, 120);
    stoneFrame(c);
    // Eight equal points look the same after 45 degrees, so 12 frames advance 3.75 degrees each
    // and a frame 12 would equal frame 0. Changing the number of points in star() means changing
    // this angle too.
    const double turn = frame * (kPi / 4) / frames; // an eighth of a turn: the loop is seamless
    // The layers go from back to front: a shadow 4 pixels down and right, then ever smaller and
    // brighter stars shifted up and left, which gives a raised look under light from the top left.
    auto shadow = star(84, 64, 40, 16, turn);
    c.polygon(shadow, Rgb8{0x0c, 0x0c, 0x28});
    c.polygon(star(80, 60, 40, 16, turn), shade(kGold, 70));
    c.polygon(star(79, 59, 34, 12, turn), kGold);
    c.polygon(star(78, 58, 22, 8, turn), shade(kGold, 135));
    c.disc(80, 60, 6, shade(kGold, 160));
    c.outline(6, 6, 148, 108, shade(kGold, 35));
    return c.pixels();
}

bool buildEmblem(const DataContext& ctx, const ArtPalette& pal) {
    constexpr int frames = 12;
    xcFlicContent content;
    content.nWidth = 160;
    content.nHeight = 120;
    content.nSpeed = 100;
    uint8_t colours[256][3];
    for (int i = 0; i < 256; ++i)
        colours[i][0] = pal.table()[i].r, colours[i][1] = pal.table()[i].g, colours[i][2] = pal.table()[i].b;
    // All pictures are drawn before any is packed, because each delta needs its predecessor and
    // the ring needs both the last and the first.
    std::vector<std::vector<uint8_t>> pictures;
    pictures.reserve(frames);
    for (int f = 0; f < frames; ++f) pictures.push_back(emblemFrame(pal, f, frames));
    // Only the first frame carries the palette and a whole picture; the later ones hold just the
    // changes from the frame before, so they make sense only when played in order.
    content.frames.push_back(
        {xFlicColourChunk(colours, 0, 256), xFlicByteRunChunk(pictures[0].data(), 160, 120)});
    for (int f = 1; f < frames; ++f)
        content.frames.push_back({xFlicDeltaChunk(pictures[f - 1].data(), pictures[f].data(), 160, 120)});
    // The ring frame leads from the last picture back to the first, so a loop can go on without
    // unpacking the whole first frame again.
    content.ring = {xFlicDeltaChunk(pictures.back().data(), pictures[0].data(), 160, 120)};
    return writeGameFile(kindFile(ctx, FILE_KIND_VIDEO, "EMBLEM", "FLC"), xWriteFlic(content));
}

std::vector<uint8_t> dawnFrame(const ArtPalette& pal, int frame, int frames) {
    constexpr int w = 320, h = 200;
    Canvas c(pal, w, h);
    // Progress of the sunrise in percent: 0 on the first frame, 100 on the last, 51 on frame 15 of
    // 30. It needs at least two frames.
    const int t = frame * 100 / (frames - 1);
    // Night blue above, the glow of the dawn at the horizon.
    gradient(c, 0, 0, w, 90, mix(Rgb8{0x04, 0x10, 0x3a}, Rgb8{0x1c, 0x4c, 0x9c}, t),
             mix(Rgb8{0x1c, 0x4c, 0x9c}, Rgb8{0x70, 0xb4, 0xe8}, t));
    // The lower sky starts with the colour the upper one ends in, so no seam shows at row 90. It
    // reaches row 139, and the far hills begin at row 140 or higher, which leaves no gap.
    gradient(c, 0, 90, w, 50, mix(Rgb8{0x1c, 0x4c, 0x9c}, Rgb8{0x70, 0xb4, 0xe8}, t),
             mix(Rgb8{0x8c, 0x40, 0x20}, Rgb8{0xf0, 0xdc, 0xa0}, t));
    // The sun climbs from row 150 to row 60. It must be drawn before the hills, which hide it at
    // the start.
    const int sunY = 150 - t * 90 / 100;
    c.disc(200, sunY, 22, mix(Rgb8{0xe0, 0x60, 0x20}, Rgb8{0xff, 0xe0, 0x80}, t));
    c.disc(196, sunY - 4, 14, mix(Rgb8{0xf0, 0x90, 0x40}, Rgb8{0xff, 0xf8, 0xc0}, t));
    // Far hills in cool shade, near hills lit from the left.
    const Rgb8 far = mix(Rgb8{0x18, 0x20, 0x30}, Rgb8{0x40, 0x60, 0x58}, t);
    const Rgb8 near = mix(Rgb8{0x10, 0x20, 0x08}, Rgb8{0x3c, 0x7a, 0x1c}, t);
    for (int x = 0; x < w; ++x) {
        const int farTop = 120 + static_cast<int>(14 * std::sin(x / 37.0) + 6 * std::sin(x / 13.0));
        const int nearTop = 150 + static_cast<int>(16 * std::sin(x / 55.0 + 1.3) + 4 * std::sin(x / 9.0));
        for (int y = farTop; y < h; ++y) c.put(x, y, far);
        // The cosine follows the slope of the broad wave in nearTop. Where it is negative the
        // ground rises to the right, so it faces left and gets brighter.
        const double slope = std::cos(x / 55.0 + 1.3);
        for (int y = nearTop; y < h; ++y) {
            // Light falls by one for every three rows below the crest, and the dither adds -8 to
            // 7. A threshold of 8 gives 125 at a crest with slope -1, and 65 thirty rows down with
            // slope 1.
            const int lit = 100 + static_cast<int>(slope * -25) - (y - nearTop) / 3 + (bayer(x, y) - 8);
            c.put(x, y, shade(near, std::clamp(lit, 50, 130)));
        }
    }
    // A bird crossing, its wings beating.
    const int bx = -20 + frame * 360 / frames, by = 60 + static_cast<int>(8 * std::sin(frame / 3.0));
    // The wing tips change sides every two frames: 4 pixels below the body, then 6 above it.
    const int wing = (frame & 2) ? -6 : 4;
    const Rgb8 bird{0x18, 0x10, 0x20};
    c.line(bx - 10, by + wing, bx, by, 2, bird);
    c.line(bx, by, bx + 10, by + wing, 2, bird);
    return c.pixels();
}

std::vector<int16_t> dawnChord(int rate, int samples) {
    const double notes[] = {220.0, 277.18, 329.63, 440.0};
    std::vector<int16_t> out(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // The volume swells over the first 1.5 seconds and fades out over the last 0.4;
        // multiplying the two ramps lets them overlap in a short sound.
        const double s = static_cast<double>(i) / rate,
                     env = std::min(1.0, s / 1.5) * std::min(1.0, (samples - i) / (0.4 * rate));
        double v = 0;
        // The two lowest notes sound from the start, the third joins after 1 second and the fourth
        // after 1.5.
        for (int k = 0; k < 4; ++k)
            v += std::sin(2 * kPi * notes[k] * s) * (k < 2 || s > 0.5 * k ? 1.0 : 0.0);
        // Four sines at full volume reach at most 4 * 5000 = 20000, which fits 16 bits; more notes
        // or a larger factor must stay below 32767.
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * env * 5000));
    }
    return out;
}

bool buildDawn(const DataContext& ctx, const ArtPalette& pal) {
    constexpr int frames = 30;
    xcAviContent content;
    content.width = 320;
    content.height = 200;
    content.framesPerSecond = 10;
    content.colours = pal.table();
    for (int f = 0; f < frames; ++f) content.frames.push_back(dawnFrame(pal, f, frames));
    // The sound lasts as long as the picture: 30 frames at 10 per second ask for three seconds of
    // samples. The frame rate must be set before this line.
    content.sound = dawnChord(content.soundRate, content.soundRate * frames / content.framesPerSecond);
    return writeGameFile(kindFile(ctx, FILE_KIND_VIDEO, "DAWN", "AVI"), xWriteAvi(content));
}

} // namespace

bool buildVideos(const DataContext& ctx) {
    // Both videos share one palette, made from the game folder being built.
    const ArtPalette palette(ctx.out);
    return buildEmblem(ctx, palette) && buildDawn(ctx, palette);
}

} // namespace dv3data
