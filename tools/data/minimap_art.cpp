/*
 * Paints the mini-map's small pictures onto the caller's canvas, taking the place and size of each
 * from the minisprite lookups. Local helpers draw the shapes that several sprites share, and the
 * two public functions call them and add the detail that tells one sprite from another. Later
 * strokes cover earlier ones, so the order of calls within a sprite matters. Nothing is remembered
 * between calls.
 */
#include "tools/data/minimap_art.h"

#include "mapscreen/minimap_sprites.h"

namespace dv3data {
namespace {

namespace ms = minisprite;

constexpr Rgb8 kInk{24, 18, 14};
constexpr Rgb8 kGold{226, 182, 52};
constexpr Rgb8 kWhite{236, 232, 220};
constexpr Rgb8 kStone{150, 146, 138};
constexpr Rgb8 kRed{200, 44, 32};
constexpr Rgb8 kGreen{70, 170, 60};
constexpr Rgb8 kBlue{70, 120, 230};
// Indexed by mana kind less one, as the kinds count from 1.
constexpr Rgb8 kMana[3] = {{240, 240, 255}, {150, 150, 160}, {70, 30, 90}};

// A lit square with a dark rim: light from the top left.
void plate(Canvas& c, ms::Sprite s, Rgb8 face) {
    c.fill(s.x, s.y, s.w, s.h, shade(face, 60));
    c.fill(s.x, s.y, s.w - 1, s.h - 1, shade(face, 140));
    c.fill(s.x + 1, s.y + 1, s.w - 2, s.h - 2, face);
    c.outline(s.x, s.y, s.w, s.h, kInk);
}

// A pin pointing down at its anchor: a disc on a stem.
void pin(Canvas& c, ms::Sprite s, Rgb8 head) {
    const int cx = s.x + s.w / 2;
    c.line(cx, s.y + s.h / 2, 2 + s.x, s.y + s.h - 1, 1, kInk);
    // The ink disc has a radius one pixel larger than the head drawn over it, which leaves a dark
    // rim.
    c.disc(cx, s.y + s.h / 2 - 1, s.w / 2 - 1, kInk);
    c.disc(cx, s.y + s.h / 2 - 1, s.w / 2 - 2, head);
    c.put(cx - 1, s.y + s.h / 2 - 3, shade(head, 160));
}

// Three discs from large to small leave a coloured band: a sprite 12 wide gives radii 5, 4 and 2.
// The innermost radius is held at 0 in narrow sprites.
void ring(Canvas& c, ms::Sprite s, Rgb8 colour) {
    const int cx = s.x + s.w / 2, cy = s.y + s.h / 2, r = s.w / 2 - 1;
    c.disc(cx, cy, r, kInk);
    c.disc(cx, cy, r - 1, colour);
    c.disc(cx, cy, r - 3 > 0 ? r - 3 : 0, kInk);
}

void star(Canvas& c, ms::Sprite s, Rgb8 colour) {
    // The tips lie r from the centre and the inner corners q along both axes: 10 wide gives r 4
    // and q 1. Were q 0, the inner corners would all fall on the centre.
    const int cx = s.x + s.w / 2, cy = s.y + s.h / 2, r = s.w / 2 - 1, q = r / 3 > 0 ? r / 3 : 1;
    c.polygon({{cx, cy - r},
               {cx + q, cy - q},
               {cx + r, cy},
               {cx + q, cy + q},
               {cx, cy + r},
               {cx - q, cy + q},
               {cx - r, cy},
               {cx - q, cy - q}},
              colour);
    c.put(cx, cy, kWhite);
}

void swords(Canvas& c, ms::Sprite s, Rgb8 colour) {
    c.line(s.x + 1, s.y + 1, s.x + s.w - 2, s.y + s.h - 2, s.w > 16 ? 2 : 1, colour);
    c.line(s.x + s.w - 2, s.y + 1, s.x + 1, s.y + s.h - 2, s.w > 16 ? 2 : 1, colour);
    // Drawn last, so that it covers the point where the two blades cross.
    c.fill(s.x + s.w / 2 - 1, s.y + s.h / 2 - 1, 3, 3, kInk);
}

} // namespace

void drawSideEmblems(Canvas& c, int side, Rgb8 colour) {
    const ms::Sprite city = ms::cityEmblem(side), army = ms::armyEmblem(side);
    plate(c, city, colour);
    c.fill(city.x + 3, city.y + 2, 2, 4, shade(colour, 150)); // a tower
    // A small shield, outlined in its own darkest shade.
    const int ax = army.x, ay = army.y;
    // The offsets are fixed, not scaled to the sprite: the shield spans 8 across and 9 down. The
    // second polygon lies inside this one, which stays visible as the rim.
    c.polygon({{ax, ay}, {ax + 8, ay}, {ax + 8, ay + 5}, {ax + 4, ay + 9}, {ax, ay + 5}}, shade(colour, 30));
    c.polygon({{ax + 1, ay + 1}, {ax + 7, ay + 1}, {ax + 7, ay + 5}, {ax + 4, ay + 8}, {ax + 1, ay + 5}},
              colour);
    c.fill(ax + 2, ay + 2, 5, 1, shade(colour, 160));
}

void drawMiniMapMarkers(Canvas& c) {
    plate(c, ms::kRazedCity, kStone);
    c.line(ms::kRazedCity.x + 1, ms::kRazedCity.y + 1, ms::kRazedCity.x + 6, ms::kRazedCity.y + 6, 1, kInk);
    pin(c, ms::stackMarker(true), kGold);
    pin(c, ms::stackMarker(false), kWhite);
    ring(c, ms::kPlaceMarker, kRed);
    c.fill(ms::smallRuin(true).x, ms::smallRuin(true).y, 3, 3, kWhite);
    c.fill(ms::smallRuin(false).x, ms::smallRuin(false).y, 3, 3, kInk);
    c.put(ms::smallRuin(false).x + 1, ms::smallRuin(false).y + 1, kGold);
    const Rgb8 ruinRows[3] = {kStone, kGold, kBlue};
    for (int row = 0; row < 3; ++row)
        for (bool chosen : {false, true}) {
            const ms::Sprite s = ms::ruin(row, chosen);
            plate(c, s, chosen ? kWhite : ruinRows[row]);
            c.fill(s.x + 3, s.y + 2, 4, 6, kInk); // a tower's door
        }
    const Rgb8 siteKinds[3] = {kGreen, kBlue, kRed};
    for (int kind = 0; kind < 3; ++kind)
        for (bool chosen : {false, true}) {
            const ms::Sprite s = ms::site(kind, chosen);
            plate(c, s, chosen ? kWhite : siteKinds[kind]);
            c.polygon({{s.x + 2, s.y + 7}, {s.x + 5, s.y + 2}, {s.x + 8, s.y + 7}}, kInk);
        }
    for (bool producing : {false, true})
        for (bool chosen : {false, true})
            for (ms::Vector v : {ms::kNeither, ms::kSends, ms::kReceives}) {
                const ms::Sprite s = ms::production(producing, chosen, v);
                plate(c, s, producing ? kGreen : kStone);
                // Must follow plate, whose ink outline runs round the same rectangle.
                if (chosen) c.outline(s.x, s.y, s.w, s.h, kGold);
                // An arrowhead pointing right stands for sending and a square for receiving;
                // kNeither leaves the plate bare.
                if (v == ms::kSends)
                    c.polygon({{s.x + 3, s.y + 2}, {s.x + 7, s.y + 5}, {s.x + 3, s.y + 8}}, kInk);
                if (v == ms::kReceives) c.fill(s.x + 3, s.y + 3, 4, 4, kInk);
            }
    for (bool chosen : {false, true}) {
        star(c, ms::spell(chosen), chosen ? kGold : kBlue);
        swords(c, ms::battle(chosen), chosen ? kRed : kWhite);
    }
    for (int kind = 1; kind <= 3; ++kind)
        for (int amount = 1; amount <= 4; ++amount) {
            // The disc is sized by the sprite's width, so amounts differ in size only as their
            // rectangles do.
            const ms::Sprite s = ms::mana(amount, kind);
            c.disc(s.x + s.w / 2, s.y + s.h / 2, s.w / 2, kInk);
            c.disc(s.x + s.w / 2, s.y + s.h / 2, s.w / 2 - 1, kMana[kind - 1]);
            c.put(s.x + s.w / 2 - 2, s.y + s.h / 2 - 2, kWhite);
        }
}

} // namespace dv3data
