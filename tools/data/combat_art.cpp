// The combat view's sheet (bitmap 86) and digits (bitmap 87): hit flashes, deaths by blow, missile
// and assassin, each a short animation on a fighter's cell; the last frames show the fallen
// fighter's mark, and the frame shown alone without animations (8 of a blow, 11 of the others) is
// the clearest of them. The cells are the ones rules/combat_replay.h reads.
#include <algorithm>
#include <cmath>

#include "rules/combat_replay.h"
#include "tools/data/art_canvas.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
namespace {

constexpr Rgb8 kFireDark{0x90, 0x20, 0x00};
constexpr Rgb8 kFire{0xe0, 0x6c, 0x10};
constexpr Rgb8 kFlash{0xff, 0xf8, 0xa0};
constexpr int kCombatDigitWidth = 7, kCombatDigitHeight = 9;
constexpr Rgb8 kBlood{0xc0, 0x1c, 0x14};
constexpr Rgb8 kBone{0xe8, 0xe0, 0xc8};
constexpr Rgb8 kBoneDark{0x6c, 0x60, 0x50};
constexpr Rgb8 kSteel{0xb0, 0xb8, 0xc4};
constexpr Rgb8 kWood{0x6a, 0x44, 0x20};
constexpr Rgb8 kShadow{0x28, 0x08, 0x38};
constexpr Rgb8 kInk{0x14, 0x14, 0x14};

// A star of flame: a bright core with `rays` spikes, lit from the top left.
void flash(Canvas& c, int cx, int cy, int r) {
    if (r <= 0) return;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4 + 0.3;
        c.line(cx, cy, cx + static_cast<int>(std::cos(a) * r * 1.3),
               cy + static_cast<int>(std::sin(a) * r * 1.3), 2, kFire);
    }
    c.disc(cx, cy, r * 2 / 3 + 1, kFire);
    c.disc(cx - 1, cy - 1, r / 2, kFlash);
}

// The mark of a fallen fighter: a skull over crossed bones with a dark outline.
void skull(Canvas& c, int x, int y, int w, int h) {
    const int cx = x + w / 2, cy = y + h / 2 - 2;
    c.line(cx - 14, cy + 4, cx + 14, cy + 18, 3, kBoneDark);
    c.line(cx + 14, cy + 4, cx - 14, cy + 18, 3, kBoneDark);
    c.line(cx - 14, cy + 3, cx + 14, cy + 17, 2, kBone);
    c.line(cx + 14, cy + 3, cx - 14, cy + 17, 2, kBone);
    c.ellipse(cx, cy, 11, 10, kBone);
    c.fill(cx - 6, cy + 6, 13, 7, kBone);
    c.ellipse(cx + 3, cy + 3, 7, 6, mix(kBone, kBoneDark, 30)); // the shadowed side, lower right
    c.ellipse(cx - 2, cy - 2, 8, 7, kBone);
    c.disc(cx - 5, cy + 1, 3, kInk);
    c.disc(cx + 5, cy + 1, 3, kInk);
    c.fill(cx - 1, cy + 5, 2, 3, kInk);
    for (int t = -4; t <= 4; t += 3) c.fill(cx + t, cy + 10, 1, 3, kBoneDark);
    c.outline(x, y, w, h, kInk);
}

void slash(Canvas& c, int x, int y, int len) {
    c.line(x + 8, y + 8, x + 8 + len, y + 8 + len, 3, kBlood);
    c.line(x + 7, y + 7, x + 7 + len, y + 7 + len, 1, mix(kBlood, kFlash, 40));
}

void arrow(Canvas& c, int tipX, int tipY) {
    c.line(tipX - 22, tipY, tipX, tipY, 2, kWood);
    c.polygon({{tipX, tipY - 3}, {tipX + 6, tipY}, {tipX, tipY + 3}}, kSteel);
    c.line(tipX - 22, tipY - 3, tipX - 18, tipY, 1, kBlood);
    c.line(tipX - 22, tipY + 3, tipX - 18, tipY, 1, kBlood);
}

void dagger(Canvas& c, int cx, int tipY) {
    c.polygon({{cx - 2, tipY - 16}, {cx + 2, tipY - 16}, {cx, tipY}}, kSteel);
    c.fill(cx - 5, tipY - 18, 11, 2, kWood);
    c.fill(cx - 1, tipY - 24, 3, 6, kWood);
}

void smoke(Canvas& c, int x, int y, int w, int h, int amount, int seed) {
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int dx = px - w / 2, dy = py - h / 2;
            const int d = dx * dx + dy * dy;
            if (d > amount * amount) continue;
            if (artNoise(px / 2, py / 2, seed) < 150) continue;
            if (((px + py) & 1) == 0) c.put(x + px, y + py, kShadow);
        }
}

void hitFrames(Canvas& c) {
    constexpr int kRadius[kCombatHitFrames] = {5, 11, 16, 12, 6};
    for (int k = 0; k < kCombatHitFrames; ++k) {
        const int x = 48 + k * 48;
        flash(c, x + 24, 24, kRadius[k]);
        c.outline(x, 0, 48, 48, kFireDark);
    }
}

void deathFrames(Canvas& c, CombatAnimKind kind) {
    const int y = 48 + (kind - COMBAT_ANIM_DEATH) * kFighterCellHeight;
    const int w = kFighterCellWidth, h = kFighterCellHeight;
    const int last = kind == COMBAT_ANIM_DEATH ? 8 : 11; // the frame shown without animations
    for (int k = 0; k < kCombatDeathFrames; ++k) {
        const int x = k * w;
        const int lead = kind == COMBAT_ANIM_DEATH ? 5 : 7; // frames of the blow itself
        if (k < lead) {
            if (kind == COMBAT_ANIM_DEATH) slash(c, x, y, 6 + k * 6);
            if (kind == COMBAT_ANIM_MISSILE_DEATH) arrow(c, x + 8 + k * 4, y + h / 2);
            if (kind == COMBAT_ANIM_ASSASSINATION) {
                smoke(c, x, y, w, h, 6 + k * 3, k);
                dagger(c, x + w / 2, y + 18 + k * 4);
            }
            continue;
        }
        if (kind == COMBAT_ANIM_ASSASSINATION) smoke(c, x, y, w, h, std::max(4, 24 - (k - lead) * 3), k);
        skull(c, x, y, w, h);
        if (kind == COMBAT_ANIM_MISSILE_DEATH) arrow(c, x + w / 2 + 6, y + h / 2 - 4);
        if (kind == COMBAT_ANIM_ASSASSINATION) dagger(c, x + w / 2 + 12, y + h / 2 + 6);
        if (kind == COMBAT_ANIM_DEATH && k <= last) slash(c, x + 4, y + 4, 24);
    }
}

} // namespace

bool buildCombatArt(const ArtPalette& palette, const std::filesystem::path& out) {
    Canvas sheet(palette, kCombatSheetWidth, kCombatSheetHeight);
    hitFrames(sheet);
    for (CombatAnimKind k : {COMBAT_ANIM_DEATH, COMBAT_ANIM_MISSILE_DEATH, COMBAT_ANIM_ASSASSINATION})
        deathFrames(sheet, k);
    // Digits in cells of 7 x 9: a 5 x 7 glyph in light gold ringed in black, readable on any ground.
    static constexpr uint8_t kGlyphs[10][7] = {
        {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
        {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
        {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
        {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
        {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}};
    Canvas digits(palette, 10 * kCombatDigitWidth, kCombatDigitHeight);
    for (int d = 0; d < 10; ++d) {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kGlyphs[d][row] & (0x10 >> col))
                    digits.put(d * kCombatDigitWidth + 1 + col, 1 + row, kFlash);
        digits.outline(d * kCombatDigitWidth, 0, kCombatDigitWidth, kCombatDigitHeight, kInk);
    }
    return sheet.save(out / "COMBAT.BMP") && digits.save(out / "CMBDIGIT.BMP");
}

} // namespace dv3data
