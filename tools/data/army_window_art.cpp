// The army windows' pieces (bitmaps 1150 and 1151): the 48 x 48 slots an army picture stands on, one
// a side at rest (pictures 34-41), the empty slot (42) and the slots of selected armies (43-50),
// and the four move-kind marks (pictures 55-58): woods, hills, both, flight.
#include "tools/data/art_canvas.h"
#include "tools/data/art_units.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
namespace {

constexpr int kSlot = 48;
constexpr int kSlotPictures = 17; // 34-50
constexpr int kMarkW = 24, kMarkH = 20;
constexpr Rgb8 kStone{0x56, 0x5c, 0x66};
constexpr Rgb8 kGold{0xc8, 0x98, 0x20};
constexpr Rgb8 kLeaf{0x2c, 0x7a, 0x2c};
constexpr Rgb8 kBark{0x6a, 0x44, 0x20};
constexpr Rgb8 kHill{0x8c, 0x74, 0x4c};
constexpr Rgb8 kFeather{0xf0, 0xf0, 0xe8};
constexpr Rgb8 kInk{0x18, 0x16, 0x14};

// A recessed slot: a dark floor lit from the top left towards the side's colour, a bevel that is
// shadowed at the top left (the slot sinks in) and a gold rim when the army is selected.
void slot(Canvas& c, int x, int tint, bool selected, bool empty) {
    const Rgb8 base =
        empty ? shade(kStone, 60) : mix(shade(kStone, 70), sideColour(tint), selected ? 45 : 30);
    for (int py = 0; py < kSlot; ++py)
        for (int px = 0; px < kSlot; ++px) {
            const int grain = (artNoise(px / 2, py / 2, 41 + tint) - 128) / 24;
            const int light = (selected ? 120 : 100) + (kSlot * 2 - px - py) * 18 / (kSlot * 2) + grain;
            c.put(x + px, py, shade(base, light));
        }
    c.fill(x, 0, kSlot, 1, shade(base, 35));
    c.fill(x, 0, 1, kSlot, shade(base, 35));
    c.fill(x, kSlot - 1, kSlot, 1, shade(base, 150));
    c.fill(x + kSlot - 1, 0, 1, kSlot, shade(base, 150));
    if (selected) {
        c.frame(x + 1, 1, kSlot - 2, kSlot - 2, kGold);
        c.frame(x + 2, 2, kSlot - 4, kSlot - 4, shade(kGold, 70));
    }
    if (empty) { // a faint cross in the empty place
        c.line(x + 18, 18, x + 29, 29, 1, shade(base, 80));
        c.line(x + 29, 18, x + 18, 29, 1, shade(base, 80));
    }
}

bool slotSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, kSlotPictures * kSlot, kSlot);
    for (int k = 0; k < kSlotPictures; ++k) {
        if (k < 8)
            slot(c, k * kSlot, k, false, false);
        else if (k == 8)
            slot(c, k * kSlot, 8, false, true);
        else
            slot(c, k * kSlot, k - 9, true, false);
    }
    return c.save(out / "ARMYSLOT.BMP");
}

void tree(Canvas& c, int cx, int base) {
    c.fill(cx - 1, base - 5, 3, 5, kBark);
    c.polygon({{cx - 6, base - 4}, {cx, base - 16}, {cx + 6, base - 4}}, kLeaf);
    c.polygon({{cx - 4, base - 9}, {cx, base - 17}, {cx + 1, base - 9}}, shade(kLeaf, 140));
}

void hill(Canvas& c, int cx, int base, int r) {
    c.ellipse(cx, base, r, r * 2 / 3, kHill);
    c.ellipse(cx - r / 3, base - r / 4, r / 2, r / 3, shade(kHill, 135));
    c.clear(cx - r - 1, base + 1, 2 * r + 3, r);
}

void wing(Canvas& c, int x0, int y0) {
    c.polygon({{x0 + 2, y0 + 12},
               {x0 + 12, y0 + 4},
               {x0 + 22, y0 + 2},
               {x0 + 16, y0 + 9},
               {x0 + 20, y0 + 9},
               {x0 + 12, y0 + 14},
               {x0 + 15, y0 + 14},
               {x0 + 6, y0 + 17}},
              kFeather);
    c.line(x0 + 5, y0 + 13, x0 + 17, y0 + 5, 1, shade(kFeather, 60));
}

bool moveKindMarks(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 4 * kMarkW, kMarkH);
    tree(c, 12, 19);
    hill(c, kMarkW + 12, 17, 9);
    hill(c, 2 * kMarkW + 15, 17, 7);
    tree(c, 2 * kMarkW + 7, 19);
    wing(c, 3 * kMarkW, 0);
    for (int k = 0; k < 4; ++k) c.outline(k * kMarkW, 0, kMarkW, kMarkH, kInk);
    return c.save(out / "MOVEKIND.BMP");
}

} // namespace

bool buildArmyWindowArt(const ArtPalette& palette, const std::filesystem::path& out) {
    return slotSheet(palette, out) && moveKindMarks(palette, out);
}

} // namespace dv3data
