/*
 * Draws one unit as a small figure and spreads it over a picture: once as a still cell, then as
 * walking frames for each facing. drawShape picks the parts by shape and paints them through a
 * Painter onto a canvas of one cell. drawUnitPicture trims and outlines that figure, copies it,
 * and has pose() shift, mirror or brighten it for the stack's frames. The frames come from the one
 * finished figure, so a change to a shape shows in all of them. The name lists and the colour
 * table are tied to shape and side numbers by position alone.
 */
#include "tools/data/art_units.h"

namespace dv3data {

namespace {

// Materials that look the same on every side; the side's own colour comes in through
// Painter::side.
constexpr Rgb8 kSkin{224, 176, 144};
constexpr Rgb8 kSteel{176, 182, 192};
constexpr Rgb8 kWood{122, 84, 46};
constexpr Rgb8 kHorse{150, 104, 62};
constexpr Rgb8 kOutline{24, 20, 18};

// Draws into a 48 x 48 cell whose top-left corner is (x, y).
struct Painter {
    // The canvas is borrowed and must outlive the painter.
    Canvas& c;
    int x, y;
    Rgb8 side;

    // The four basic calls take cell coordinates and add the origin here, so the composite parts
    // below pass plain cell numbers and must not add x or y again.
    void rect(int l, int t, int w, int h, Rgb8 k) { c.fill(x + l, y + t, w, h, k); }
    void oval(int cx, int cy, int rx, int ry, Rgb8 k) { c.ellipse(x + cx, y + cy, rx, ry, k); }
    void seg(int x0, int y0, int x1, int y1, int t, Rgb8 k) { c.line(x + x0, y + y0, x + x1, y + y1, t, k); }
    // Taken by value because the points are shifted in place before the canvas gets them.
    void poly(std::vector<ArtPoint> p, Rgb8 k) {
        for (auto& q : p) q.x += x, q.y += y;
        c.polygon(p, k);
    }

    // A standing figure centred on column cx: legs, body in the side's colour, head.
    void person(int cx, int top, Rgb8 body, bool robe = false) {
        // Both forms end at top + 34, so a robed and a legged figure stand on the same row: 42 for
        // top 8.
        if (robe)
            poly({{cx - 6, top + 8}, {cx + 6, top + 8}, {cx + 9, top + 34}, {cx - 9, top + 34}}, body);
        else {
            // The legs start at top + 22 and the body ends at top + 23, so painting the body
            // afterwards hides the joint.
            seg(cx - 3, top + 22, cx - 5, top + 34, 3, shade(body, 60));
            seg(cx + 3, top + 22, cx + 5, top + 34, 3, shade(body, 60));
            poly({{cx - 6, top + 8}, {cx + 6, top + 8}, {cx + 5, top + 23}, {cx - 5, top + 23}}, body);
        }
        oval(cx, top + 4, 4, 4, kSkin);
    }
    // A hero's sex at a glance: long hair over the shoulders, or a beard.
    void gender(int cx, int top, bool female) {
        // Call this after the body and any hat, since it paints over them. For top 8 the long hair
        // hangs down to row 22, and the beard is centred on row 16, the chin of the head that
        // person() drew.
        const Rgb8 hair{124, 72, 32};
        if (female) {
            rect(cx - 4, top - 1, 9, 2, hair);
            seg(cx - 4, top + 1, cx - 6, top + 14, 2, hair);
            seg(cx + 4, top + 1, cx + 6, top + 14, 2, hair);
        } else {
            oval(cx, top + 8, 3, 2, shade(hair, 70));
        }
    }
    // Covers rows top - 1 to top + 2 and leaves the lower face open. It has to follow person() and
    // take the same cx and top.
    void helmet(int cx, int top, Rgb8 k) { rect(cx - 4, top - 1, 9, 4, k); }
    // With left 4 and top 22, as the riders use it, the horse reaches from about column 1 at the
    // tail to 44 at the muzzle, and its hooves end near row 46, above the last row that
    // drawUnitPicture clears.
    void horse(int left, int top, Rgb8 k) {
        oval(left + 16, top + 10, 14, 7, k);
        seg(left + 5, top + 14, left + 4, top + 24, 3, shade(k, 75));
        seg(left + 11, top + 15, left + 11, top + 24, 3, shade(k, 75));
        seg(left + 21, top + 15, left + 22, top + 24, 3, shade(k, 75));
        seg(left + 27, top + 14, left + 29, top + 24, 3, shade(k, 75));
        poly({{left + 27, top + 6}, {left + 36, top - 4}, {left + 40, top}, {left + 32, top + 10}}, k);
        seg(left, top + 6, left - 3, top + 16, 2, shade(k, 50));
    }
    // The tips reach 22 columns to either side, so cx has to lie between 22 and 25 to keep both
    // inside the cell. Bodies are painted after the wings and so lie in front of them.
    void wings(int cx, int cy, Rgb8 k) {
        poly({{cx, cy}, {cx - 20, cy - 14}, {cx - 16, cy - 2}, {cx - 22, cy + 2}}, k);
        poly({{cx, cy}, {cx + 20, cy - 14}, {cx + 16, cy - 2}, {cx + 22, cy + 2}}, k);
    }
    void banner(int px, int top, int len) {
        seg(px, top, px, top + len, 2, kWood);
        poly({{px + 1, top}, {px + 11, top + 3}, {px + 1, top + 7}}, side);
    }
};

// Paint order is depth: a later part covers an earlier one. Every case uses the side's colour or a
// shade of it somewhere, even where the body has a material of its own, and a new shape needs the
// same to show its side. Figures with a front face right, because pose() mirrors them for the
// west. A shape without a case leaves the canvas untouched.
void drawShape(Painter& p, UnitShape shape, bool female) {
    const Rgb8 s = p.side, dark = shade(s, 60), light = shade(s, 135);
    switch (shape) {
    case UNIT_MILITIA:
        p.person(22, 10, s);
        p.seg(28, 20, 36, 10, 3, kWood);
        p.oval(36, 10, 3, 3, kWood);
        break;
    case UNIT_SPEAR:
        p.person(22, 10, s);
        p.helmet(22, 10, kSteel);
        p.seg(31, 4, 31, 44, 2, kWood);
        p.poly({{29, 6}, {31, 0}, {33, 6}}, kSteel);
        p.oval(15, 26, 5, 7, dark);
        break;
    case UNIT_ARCHER:
        p.person(20, 10, s);
        p.seg(30, 8, 34, 24, 2, kWood);
        p.seg(34, 24, 30, 40, 2, kWood);
        p.seg(30, 8, 30, 40, 1, Rgb8{230, 230, 220});
        p.seg(22, 22, 32, 22, 1, kWood);
        p.rect(12, 16, 4, 12, kWood);
        break;
    case UNIT_CAVALRY:
        // The horse goes first so that the rider sits in front of it; his legs end at row 38 on
        // its flank, and the cloth in the side's colour then covers their upper part.
        p.horse(4, 22, kHorse);
        p.person(18, 4, s);
        p.seg(20, 18, 44, 10, 2, kWood);
        p.rect(8, 26, 14, 6, s);
        break;
    case UNIT_HEAVY:
        // The body is plain steel here, so the shield has to carry the side's colour.
        p.person(20, 10, kSteel);
        p.helmet(20, 10, shade(kSteel, 80));
        p.poly({{8, 18}, {20, 18}, {20, 32}, {14, 38}, {8, 32}}, s);
        p.rect(12, 22, 4, 8, light);
        p.seg(28, 30, 38, 12, 3, kSteel);
        break;
    case UNIT_ENGINE:
        p.rect(6, 30, 36, 6, kWood);
        p.oval(12, 38, 5, 5, shade(kWood, 70));
        p.oval(36, 38, 5, 5, shade(kWood, 70));
        p.seg(14, 30, 34, 8, 3, kWood);
        p.oval(34, 7, 5, 4, Rgb8{120, 116, 110});
        p.rect(18, 24, 12, 6, s);
        break;
    case UNIT_FLYER:
        p.wings(24, 24, shade(s, 85));
        p.oval(24, 26, 8, 5, Rgb8{200, 190, 170});
        p.poly({{30, 22}, {40, 18}, {32, 26}}, Rgb8{230, 200, 60});
        p.person(24, 8, s);
        break;
    case UNIT_KNIGHT:
        p.horse(4, 22, shade(kSteel, 90));
        p.rect(8, 26, 16, 7, s);
        p.person(18, 4, kSteel);
        p.oval(18, 2, 3, 3, s);
        p.banner(28, 2, 20);
        break;
    case UNIT_WOLF:
        p.oval(22, 28, 14, 7, Rgb8{120, 118, 112});
        p.poly({{32, 22}, {44, 24}, {40, 30}, {32, 30}}, Rgb8{120, 118, 112});
        p.poly({{34, 22}, {36, 16}, {38, 22}}, Rgb8{120, 118, 112});
        // The legs stand seven columns apart, at 12, 19, 26 and 33, each foot one column further
        // back.
        for (int k = 0; k < 4; ++k) p.seg(12 + k * 7, 32, 11 + k * 7, 42, 3, Rgb8{96, 94, 90});
        p.seg(8, 26, 2, 20, 3, Rgb8{120, 118, 112});
        p.rect(26, 24, 4, 8, s);
        break;
    case UNIT_BEAR:
        p.oval(22, 28, 16, 11, Rgb8{104, 70, 40});
        p.oval(37, 20, 7, 6, Rgb8{104, 70, 40});
        p.oval(36, 14, 2, 2, Rgb8{80, 52, 30});
        for (int k = 0; k < 2; ++k) p.rect(10 + k * 20, 36, 6, 8, Rgb8{84, 56, 32});
        p.rect(18, 18, 10, 4, s);
        break;
    case UNIT_GIANT:
        p.seg(18, 30, 16, 46, 5, shade(s, 60));
        p.seg(28, 30, 30, 46, 5, shade(s, 60));
        p.poly({{12, 10}, {34, 10}, {32, 32}, {14, 32}}, s);
        p.oval(23, 6, 6, 6, kSkin);
        p.seg(34, 14, 42, 34, 5, kWood);
        p.seg(12, 14, 6, 30, 4, kSkin);
        break;
    case UNIT_WYRM:
        p.wings(24, 18, dark);
        p.oval(24, 26, 11, 7, s);
        p.seg(14, 30, 4, 42, 4, s);
        p.poly({{32, 22}, {44, 14}, {46, 20}, {36, 28}}, s);
        p.oval(44, 16, 2, 2, Rgb8{250, 220, 60});
        p.rect(18, 32, 3, 8, dark);
        p.rect(28, 32, 3, 8, dark);
        break;
    case UNIT_SPIRIT:
        p.poly({{14, 40}, {18, 16}, {24, 8}, {30, 16}, {34, 40}, {28, 34}, {24, 42}, {20, 34}}, light);
        p.oval(24, 14, 6, 6, shade(light, 120));
        p.rect(20, 13, 2, 2, dark);
        p.rect(26, 13, 2, 2, dark);
        break;
    case UNIT_GOLEM:
        p.rect(14, 12, 20, 20, Rgb8{138, 132, 124});
        p.rect(18, 4, 12, 9, Rgb8{150, 144, 134});
        p.rect(8, 14, 6, 16, Rgb8{124, 118, 110});
        p.rect(34, 14, 6, 16, Rgb8{124, 118, 110});
        p.rect(15, 32, 7, 12, Rgb8{124, 118, 110});
        p.rect(26, 32, 7, 12, Rgb8{124, 118, 110});
        p.rect(20, 7, 3, 2, s);
        p.rect(25, 7, 3, 2, s);
        p.rect(18, 18, 12, 4, s);
        break;
    case UNIT_TREANT:
        p.rect(18, 18, 12, 26, kWood);
        p.oval(24, 14, 15, 11, Rgb8{52, 120, 48});
        p.seg(18, 24, 8, 16, 3, kWood);
        p.seg(30, 24, 40, 18, 3, kWood);
        p.rect(20, 26, 3, 3, Rgb8{250, 230, 120});
        p.rect(26, 26, 3, 3, Rgb8{250, 230, 120});
        p.rect(18, 36, 12, 3, s);
        break;
    case UNIT_GRIFFIN:
        p.wings(22, 20, Rgb8{206, 168, 96});
        p.oval(22, 28, 12, 7, Rgb8{196, 150, 80});
        p.poly({{30, 22}, {40, 16}, {46, 20}, {38, 26}}, Rgb8{232, 226, 210});
        // The beak's tip lies on column 48, one past the cell, so the canvas has to accept points
        // beyond its edge.
        p.poly({{44, 19}, {48, 22}, {43, 22}}, Rgb8{230, 190, 50});
        p.seg(14, 32, 12, 42, 3, Rgb8{160, 120, 60});
        p.seg(28, 32, 30, 42, 3, Rgb8{160, 120, 60});
        p.rect(18, 24, 8, 4, s);
        break;
    case UNIT_SHIP:
        p.poly({{4, 30}, {44, 30}, {38, 40}, {10, 40}}, kWood);
        p.seg(24, 4, 24, 30, 2, shade(kWood, 70));
        p.poly({{25, 6}, {40, 26}, {25, 26}}, Rgb8{236, 230, 210});
        p.poly({{23, 8}, {10, 26}, {23, 26}}, s);
        p.poly({{24, 3}, {32, 5}, {24, 7}}, s);
        p.rect(6, 41, 36, 2, Rgb8{70, 120, 190});
        break;
    case UNIT_HERO_FIGHTER:
        // The robe replaces the legs for a female fighter only; mage and priest wear it for either
        // sex, and the mounted scout never does.
        p.person(22, 8, s, female);
        p.oval(22, 13, 7, 4, light); // cloak collar
        p.seg(30, 18, 40, 4, 3, kSteel);
        p.rect(36, 14, 8, 2, Rgb8{220, 180, 60});
        p.poly({{10, 18}, {18, 18}, {18, 30}, {14, 34}, {10, 30}}, kSteel);
        if (female)
            p.seg(18, 6, 16, 18, 3, Rgb8{150, 70, 30});
        else
            p.rect(18, 6, 9, 3, Rgb8{220, 180, 60});
        p.gender(22, 8, female);
        break;
    case UNIT_HERO_MAGE:
        p.person(22, 8, s, true);
        p.poly({{16, 8}, {22, -2}, {28, 8}}, dark);
        p.seg(32, 6, 32, 44, 2, kWood);
        p.oval(32, 5, 3, 3, Rgb8{120, 220, 250});
        if (female)
            p.seg(18, 8, 15, 22, 3, Rgb8{230, 210, 120});
        else
            p.poly({{20, 14}, {24, 14}, {22, 22}}, Rgb8{230, 230, 230});
        p.gender(22, 8, female);
        break;
    case UNIT_HERO_SCOUT:
        p.horse(4, 22, Rgb8{90, 70, 50});
        p.person(18, 4, s, false);
        p.seg(26, 8, 30, 20, 2, kWood);
        p.seg(26, 8, 26, 20, 1, Rgb8{230, 230, 220});
        p.rect(8, 26, 12, 5, dark);
        if (female)
            p.seg(15, 4, 12, 14, 3, Rgb8{60, 40, 30});
        else
            p.poly({{13, 2}, {18, -2}, {23, 2}}, Rgb8{70, 110, 50});
        p.gender(18, 4, female);
        break;
    case UNIT_HERO_PRIEST:
        p.person(22, 8, Rgb8{236, 232, 220}, true);
        p.rect(19, 16, 7, 18, s);
        p.seg(32, 10, 32, 44, 2, Rgb8{220, 180, 60});
        p.rect(28, 12, 9, 2, Rgb8{220, 180, 60});
        if (female)
            p.poly({{17, 2}, {27, 2}, {28, 14}, {16, 14}}, light);
        else
            p.oval(22, 2, 5, 2, Rgb8{220, 180, 60});
        p.gender(22, 8, female);
        break;
    }
}

} // namespace

// A name's position is its UnitShape value: "ship" at 16 is UNIT_SHIP and "fighter" at 17 is
// UNIT_HERO_FIGHTER. A new shape goes to the same place in the enum and in this list.
const std::vector<std::string>& unitShapeNames() {
    static const std::vector<std::string> names = {
        "militia", "spear",   "archer", "cavalry", "heavy", "engine", "flyer",
        "knight",  "wolf",    "bear",   "giant",   "wyrm",  "spirit", "golem",
        "treant",  "griffin", "ship",   "fighter", "mage",  "scout",  "priest"};
    return names;
}

// Positions match the table in sideColour: "teal" is 6 and stands for {16, 156, 152} there.
const std::vector<std::string>& sideColourNames() {
    static const std::vector<std::string> names = {"red",    "blue", "green", "yellow", "orange",
                                                   "purple", "teal", "white", "neutral"};
    return names;
}

Rgb8 sideColour(int side) {
    // The middle of each side's range in the palette; the neutral side is stone grey.
    static constexpr Rgb8 kColours[9] = {{192, 28, 20},  {32, 72, 208},   {32, 160, 32},
                                         {216, 196, 16}, {224, 108, 16},  {140, 48, 180},
                                         {16, 156, 152}, {176, 180, 188}, {112, 120, 132}};
    // A side outside 0-8, such as -1, gets the neutral colour instead of an index past the table.
    return kColours[side >= 0 && side < 9 ? side : 8];
}

namespace {

// These are the shapes to which drawShape gives wings. A new winged shape has to be added here
// too, or it bobs by one pixel like the walkers.
bool fliesByWings(UnitShape shape) {
    return shape == UNIT_FLYER || shape == UNIT_WYRM || shape == UNIT_GRIFFIN;
}

// One pose of the figure into a cell of the picture: mirrored for the west facings, the body
// raised by `bob` pixels and the legs (the lowest rows) moved `stride` pixels along the facing.
void pose(Canvas& pic, const Canvas& figure, int x, int y, bool mirror, int bob, int stride, bool lit) {
    // The first leg row, counted in the figure. The test below uses v + bob, not v, so the cut
    // stays at the same place of the body however far it is raised.
    constexpr int kLegs = 36;
    for (int v = 0; v < kUnitCell; ++v)
        for (int u = 0; u < kUnitCell; ++u) {
            // Works backwards, from a cell pixel to the figure pixel it shows. With bob 2, cell
            // row 0 shows figure row 2. With stride 1, cell column 10 takes leg column 9, a move
            // to the right; mirrored it takes 47 - 10 - 1 = 36, which would otherwise stand at
            // column 11, a move to the left. The source may fall just outside the figure: column
            // 47 with stride -1 asks for 48.
            const int su = (mirror ? kUnitCell - 1 - u : u) - (v + bob >= kLegs ? stride : 0);
            const uint8_t k = figure.at(su, v + bob);
            if (k == kArtTransparent) continue;
            if (!lit) {
                // Figure and picture are made with the same palette, so the index can be copied as
                // it is; the lit copy needs real colours to mix.
                pic.putIndex(x + u, y + v, k);
                continue;
            }
            const platform::Rgb c = pic.palette().table()[k];
            pic.put(x + u, y + v, mix(Rgb8{c.r, c.g, c.b}, Rgb8{255, 250, 230}, 40));
        }
}

} // namespace

Canvas drawUnitPicture(const ArtPalette& palette, UnitShape shape, int side, bool female) {
    Canvas figure(palette, kUnitCell, kUnitCell);
    Painter p{figure, 0, 0, sideColour(side)};
    drawShape(p, shape, female);
    // Keep room for the outline inside the cell.
    figure.clear(0, kUnitCell - 1, kUnitCell, 1);
    // Both edges are cleared before outline() runs; clearing them afterwards would cut away the
    // outline itself.
    figure.clear(kUnitCell - 1, 0, 1, kUnitCell);
    figure.outline(0, 0, kUnitCell, kUnitCell, kOutline);

    Canvas pic(palette, kUnitPictureWidth, kUnitPictureHeight);
    pic.blit(figure, 0, 0, kUnitCell, kUnitCell, kUnitCellX, kUnitCellY);
    // The stack's sheet: walking frames step and bob (fliers beat up two pixels); frames 1 and 3
    // stand still, and 3 blinks with a lit copy of itself.
    const int lift = fliesByWings(shape) ? 2 : 1;
    for (int facing = 0; facing < mapsheet::kStackFacings; ++facing) {
        // Facings below 5 show the figure as drawn, the others its mirror image.
        const bool west = facing >= 5;
        const int x = mapsheet::stackFacingX(facing);
        for (int frame = 0; frame < mapsheet::kStackFrames; ++frame) {
            const bool step = frame % 2 == 0;
            // Frame 0 puts the legs one pixel forward and frame 2 one pixel back, both with the
            // body raised by lift.
            pose(pic, figure, x, mapsheet::stackFrameY(frame), west, step ? lift : 0,
                 step ? (frame == 0 ? 1 : -1) : 0, false);
        }
        // The lit copy has a place of its own below each facing's column position, so it is drawn
        // once per facing, outside the frame loop.
        pose(pic, figure, x, mapsheet::kStackBlinkY, west, 0, 0, true);
    }
    return pic;
}

} // namespace dv3data
