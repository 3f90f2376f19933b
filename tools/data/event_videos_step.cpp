// The narrator's event videos, drawn by code and written as Smacker files: VIDEO\<event>.SMK for
// every event and variant the game plays, and the half-size "lo_" ones. Each is a short scene in
// the game's palette: a sky, hills, and the event's motif moving, over a short phrase of three
// notes, bright for good news and low for bad.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/smk_writer.h"
#include "tools/data/art_canvas.h"
#include "tools/data/art_palette.h"
#include "tools/data/art_panels.h"
#include "tools/data/game_output.h"
#include "world/file_folders.h"

namespace dv3data {

namespace {

// The size of the full videos; the "lo_" ones are half of it.
constexpr int kEventVideoWidth = 240, kEventVideoHeight = 160;

// 24 frames of 80 ms make 1920 ms. scenePhrase derives its length from the same two values, so
// sound and picture stay equally long if either changes.
constexpr int kFrames = 24, kMsPerFrame = 80;
constexpr int kSoundRate = 11025;

// motif() has a case for each of these and no default, so a value added without its case would
// leave a scene of sky and hills only.
enum class Motif {
    Towers,
    Coins,
    EmptyChest,
    Hero,
    FallenSword,
    Flames,
    Banners,
    Key,
    Moon,
    Crown,
    Rain,
    Sunset,
    Hourglass
};

struct EventScene {
    const char* pattern; // printf pattern of the file's base name, or a plain name
    // Variants count from 0, so 3 gives 0, 1 and 2; both 0 and 1 draw variant 0 alone.
    int variants;        // 0: no variant
    Motif motif;
    Rgb8 skyTop, skyLow;
    bool glad; // the phrase rises in a major key; otherwise it falls in a minor one, lower
};

// A row with more than one variant needs %d in its pattern, or its variants would overwrite one
// another. GOLD%d with 4 gives GOLD0 to GOLD3, each with a lo_ twin.
const EventScene kScenes[] = {
    {"GOT10_%d", 3, Motif::Towers, {0x30, 0x60, 0xb0}, {0xa0, 0xc8, 0xe8}, true},
    {"GOT20_%d", 3, Motif::Towers, {0x30, 0x60, 0xb0}, {0xa0, 0xc8, 0xe8}, true},
    {"GOT30_%d", 4, Motif::Towers, {0x40, 0x50, 0xa0}, {0xe0, 0xc0, 0x90}, true},
    {"GOT35_%d", 2, Motif::Towers, {0x50, 0x40, 0x90}, {0xf0, 0xd0, 0x80}, true},
    {"GOLD%d", 4, Motif::Coins, {0x20, 0x30, 0x60}, {0x90, 0x70, 0x40}, true},
    {"NGOLD%d", 6, Motif::EmptyChest, {0x20, 0x20, 0x30}, {0x50, 0x48, 0x50}, false},
    {"HERO%d", 3, Motif::Hero, {0x40, 0x70, 0xc0}, {0xd0, 0xd8, 0xe0}, true},
    {"NHERO%d", 3, Motif::FallenSword, {0x30, 0x30, 0x48}, {0x80, 0x70, 0x78}, false},
    {"LCITY%d", 3, Motif::Flames, {0x30, 0x10, 0x10}, {0xa0, 0x40, 0x20}, false},
    {"ENEMY%d", 3, Motif::Banners, {0x40, 0x20, 0x30}, {0xb0, 0x80, 0x70}, false},
    {"KEY", 0, Motif::Key, {0x10, 0x10, 0x28}, {0x30, 0x28, 0x50}, true},
    {"RANDOM%d", 7, Motif::Moon, {0x04, 0x08, 0x28}, {0x20, 0x30, 0x60}, true},
    {"WIN%d", 2, Motif::Crown, {0x50, 0x70, 0xd0}, {0xf8, 0xe0, 0x90}, true},
    {"LOST%d", 2, Motif::Rain, {0x28, 0x2c, 0x34}, {0x60, 0x64, 0x6c}, false},
    {"BYE", 0, Motif::Sunset, {0x30, 0x20, 0x60}, {0xf0, 0x90, 0x40}, false},
    {"TURN80", 0, Motif::Hourglass, {0x20, 0x28, 0x50}, {0x80, 0x78, 0x90}, true},
};

constexpr Rgb8 kGoldTone{0xe0, 0xb0, 0x30}, kStoneTone{0x80, 0x84, 0x90}, kRed{0xc0, 0x28, 0x18};
constexpr Rgb8 kDark{0x18, 0x14, 0x18}, kSkin{0xe0, 0xb0, 0x90}, kSteel{0xc0, 0xc8, 0xd0};

// Everything in units of a 240 x 160 scene, scaled to the video's size.
struct Scaled {
    Canvas& c;
    int s; // percent
    // Integer division drops the fraction: at 50 percent 5 becomes 2 and 1 becomes 0, which is why
    // sizes, unlike positions, are held to at least 1.
    int v(int n) const { return n * s / 100; }
    void fill(int x, int y, int w, int h, Rgb8 col) const {
        c.fill(v(x), v(y), std::max(1, v(w)), std::max(1, v(h)), col);
    }
    void disc(int x, int y, int r, Rgb8 col) const { c.disc(v(x), v(y), std::max(1, v(r)), col); }
    void line(int x0, int y0, int x1, int y1, int t, Rgb8 col) const {
        c.line(v(x0), v(y0), v(x1), v(y1), std::max(1, v(t)), col);
    }
    void polygon(std::vector<ArtPoint> pts, Rgb8 col) const {
        for (ArtPoint& p : pts) p = {v(p.x), v(p.y)};
        c.polygon(pts, col);
    }
};

// The legs end 16 below y, so y = 114 puts the feet at 130, about level with the hills' crest.
void figure(const Scaled& s, int x, int y, Rgb8 body) {
    s.disc(x, y - 22, 5, kSkin);
    s.polygon({{x - 7, y - 16}, {x + 7, y - 16}, {x + 9, y + 4}, {x - 9, y + 4}}, body);
    s.fill(x - 6, y + 4, 4, 12, kDark);
    s.fill(x + 2, y + 4, 4, 12, kDark);
}

// Draws one frame of the motif over what the canvas already holds. Positions follow from the
// variant and frame number alone, with no stored state or random numbers, so the full and
// half-size videos move alike.
void motif(const Scaled& s, Motif m, int variant, int f) {
    // Dividing by kFrames - 1 lets the last frame reach exactly 100: 23 * 100 / 23.
    const int t = f * 100 / (kFrames - 1); // 0 to 100 over the video
    switch (m) {
    case Motif::Towers:
        for (int i = 0; i <= variant + 1; ++i) {
            // Tower i stops growing once t reaches 100 - i * 10, so later towers stay lower: the
            // first ends with its top at 60, the third at 120 - 80 * 60 / 100 = 72.
            const int x = 40 + i * 44, top = 120 - std::min(t, 100 - i * 10) * 60 / 100;
            s.fill(x, top, 26, 130 - top, kStoneTone);
            for (int k = 0; k < 3; ++k) s.fill(x + k * 10, top - 6, 6, 6, kStoneTone);
            s.line(x + 13, top - 6, x + 13, top - 24, 2, kDark);
            s.fill(x + 14, top - 24, 12, 8, i % 2 ? kRed : kGoldTone);
        }
        break;
    case Motif::Coins:
        for (int i = 0; i < 8; ++i) {
            // The remainder sends a coin back to the top, and the minimum holds it at its resting
            // height of 118, 112 or 106 until then. i * 37 staggers the coins.
            const int y = std::min(20 + (t * 3 + i * 37 + variant * 11) % 160, 118 - (i % 3) * 6);
            s.disc(60 + i * 17, y, 7, kGoldTone);
            s.disc(58 + i * 17, y - 2, 3, shade(kGoldTone, 140));
        }
        break;
    case Motif::EmptyChest:
        s.fill(80, 96, 80, 34, {0x70, 0x44, 0x20});
        s.polygon({{80, 96}, {160, 96}, {150 - t / 4, 70}, {90 - t / 4, 70}}, {0x8c, 0x5c, 0x30});
        s.disc(170 + t * (variant + 1) / 3, 126, 5, kGoldTone);
        break;
    case Motif::Hero:
        figure(s, 20 + t * (140 + variant * 10) / 100, 114, variant == 1 ? kRed : Rgb8{0x30, 0x58, 0xc8});
        s.line(30 + t * (140 + variant * 10) / 100, 96, 36 + t * (140 + variant * 10) / 100, 70, 3, kSteel);
        break;
    case Motif::FallenSword:
        s.fill(104, 80, 30, 50, kStoneTone);
        s.disc(119, 80, 15, kStoneTone);
        s.line(60, 128 - variant * 2, 100, 124, 3, shade(kSteel, 100 - t / 3));
        break;
    case Motif::Flames:
        s.fill(90, 60, 60, 70, shade(kStoneTone, 70));
        for (int i = 0; i < 5; ++i) {
            // 7 and 24 share no factor, so over 24 frames a flame takes each height from 20 to 43
            // once, in a jumping order that flickers.
            const int h = 20 + ((f * 7 + i * 13 + variant * 5) % 24);
            s.polygon({{92 + i * 12, 60}, {104 + i * 12, 60}, {98 + i * 12, 60 - h}},
                      i % 2 ? kRed : kGoldTone);
        }
        break;
    case Motif::Banners:
        for (int i = 0; i <= variant + 1; ++i) {
            // The figures all start at 250, beyond the right edge, and a higher i walks more
            // slowly: they end at 100, 130, 160 and so on.
            const int x = 250 - t * (150 - i * 30) / 100;
            figure(s, x, 118, kRed);
            s.line(x + 10, 120, x + 10, 70, 2, kDark);
            s.fill(x + 11, 70, 14, 10, kRed);
        }
        break;
    case Motif::Key: {
        const double a = t * 3.14159 / 100;
        s.disc(120, 70, 18, kGoldTone);
        s.disc(120, 70, 8, kDark);
        s.line(120, 70, 120 + static_cast<int>(50 * std::cos(a)), 70 + static_cast<int>(50 * std::sin(a)), 5,
               kGoldTone);
        break;
    }
    case Motif::Moon:
        s.disc(20 + t * 2, 40 + variant * 4, 14, {0xf0, 0xf0, 0xd8});
        // This dark disc, 6 to the right and 4 higher, leaves a crescent of the moon, so it must
        // come second and move at the same pace.
        s.disc(26 + t * 2, 36 + variant * 4, 12, mix(kDark, Rgb8{0x20, 0x30, 0x60}, 60));
        break;
    case Motif::Crown: {
        const int y = 110 - t * 60 / 100;
        s.polygon(
            {{90, y}, {150, y}, {156, y - 34}, {138, y - 16}, {120, y - 40}, {102, y - 16}, {84, y - 34}},
            kGoldTone);
        s.disc(120, y - 40, 4, variant ? kRed : Rgb8{0x30, 0x58, 0xc8});
        break;
    }
    case Motif::Rain:
        s.line(110, 130, 110 + variant * 6, 70, 3, kDark);
        s.polygon({{110 + variant * 6, 70}, {140, 80 + t / 5}, {112, 92}}, shade(kRed, 60));
        for (int i = 0; i < 30; ++i) {
            // 53 shares no factor with 240, so the 30 drops stand in different columns; each falls
            // 12 a frame and starts again from the top past 140.
            const int x = (i * 53) % 240, y = (i * 31 + f * 12) % 140;
            s.line(x, y, x - 2, y + 8, 1, {0x90, 0x98, 0xb0});
        }
        break;
    case Motif::Sunset:
        s.disc(120, 80 + t / 2, 22, {0xff, 0x90, 0x30});
        break;
    case Motif::Hourglass:
        s.polygon({{100, 40}, {140, 40}, {122, 80}, {140, 120}, {100, 120}, {118, 80}}, {0xd0, 0xc8, 0xb8});
        // The upper sand's tip rises by the same amount, up to 28, as the heap below grows, so the
        // sand seems to run through.
        s.polygon({{106, 46}, {134, 46}, {120, 46 + 30 - t * 28 / 100}}, kGoldTone);
        s.polygon({{106, 116}, {134, 116}, {120, 116 - t * 28 / 100}}, kGoldTone);
        s.fill(96, 36, 48, 5, {0x70, 0x44, 0x20});
        s.fill(96, 120, 48, 5, {0x70, 0x44, 0x20});
        break;
    }
}

// Paints from back to front, sky, hills, then motif, since each covers the one before. The scale
// is taken from the width alone, so h must keep the 240 x 160 proportion.
std::vector<uint8_t> sceneFrame(const ArtPalette& pal, const EventScene& e, int variant, int f, int w,
                                int h) {
    Canvas c(pal, w, h);
    const Scaled s{c, w * 100 / kEventVideoWidth};
    for (int y = 0; y < h; ++y) c.fill(0, y, w, 1, mix(e.skyTop, e.skyLow, y * 100 / std::max(1, h - 1)));
    for (int x = 0; x < kEventVideoWidth; x += 4) {
        // The crest runs between 120 and 132, and the variant shifts the wave sideways by 40 units
        // a step.
        const int top = 126 + static_cast<int>(6 * std::sin((x + variant * 40) / 23.0));
        s.fill(x, top, 4, 160 - top, shade(Rgb8{0x3c, 0x7a, 0x1c}, 80 + (x % 24) / 2));
    }
    motif(s, e.motif, variant, f);
    return c.pixels();
}

// Three notes over the video's length, each struck and fading, as 8-bit unsigned samples.
platform::SmkSound scenePhrase(const EventScene& e, int variant) {
    // Semitones above the root, one entry per note.
    const int rise[3] = {0, 4, 7}, fall[3] = {7, 3, 0};
    // Each variant raises the root by a semitone, a factor of 2^(1/12); the sad phrases start an
    // octave below the glad ones.
    const double root = (e.glad ? 392.0 : 196.0) * std::pow(2.0, variant / 12.0);
    platform::SmkSound sound;
    sound.rate = kSoundRate;
    const size_t total = static_cast<size_t>(kSoundRate) * kFrames * kMsPerFrame / 1000, note = total / 3;
    sound.samples.resize(total);
    for (size_t i = 0; i < total; ++i) {
        // 21168 samples give notes of 7056. The minimum keeps the index within the three entries
        // when a changed total leaves a remainder.
        const size_t n = std::min<size_t>(i / note, 2);
        const double hz = root * std::pow(2.0, (e.glad ? rise[n] : fall[n]) / 12.0);
        // Time restarts with each note, so its decay begins again from full strength.
        const double t = static_cast<double>(i - n * note) / kSoundRate;
        const double wave = std::sin(2 * 3.14159265 * hz * t) + 0.3 * std::sin(4 * 3.14159265 * hz * t);
        // The wave stays within 1.3 either way, so samples lie within 128 plus or minus 91, from
        // 37 to 219, and cannot wrap in a byte.
        sound.samples[i] = static_cast<uint8_t>(128 + 70 * std::exp(-4 * t) * wave);
    }
    return sound;
}

// Draws the half-size video afresh instead of shrinking the full one, and gives both the same
// phrase. A failure on the second leaves the first on disk.
bool writeScene(const DataContext& ctx, const ArtPalette& pal, const EventScene& e, int variant,
                const std::string& base) {
    const platform::SmkSound phrase = scenePhrase(e, variant);
    for (const bool low : {false, true}) {
        const int w = low ? kEventVideoWidth / 2 : kEventVideoWidth,
                  h = low ? kEventVideoHeight / 2 : kEventVideoHeight;
        std::vector<platform::SmkFrame> frames(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            frames[static_cast<size_t>(f)].pixels = sceneFrame(pal, e, variant, f, w, h);
            for (size_t i = 0; i < 256; ++i) {
                const platform::Rgb& rgb = pal.table()[i];
                // Packed as 0x00RRGGBB.
                frames[static_cast<size_t>(f)].palette[i] =
                    uint32_t{rgb.r} << 16 | uint32_t{rgb.g} << 8 | rgb.b;
            }
        }
        const std::vector<uint8_t> bytes = platform::writeSmk(w, h, kMsPerFrame, frames, phrase);
        if (bytes.empty() ||
            !writeGameFile(kindFile(ctx, FILE_KIND_VIDEO, (low ? "lo_" : "") + base, "SMK"), bytes))
            return false;
    }
    return true;
}

} // namespace

bool buildEventVideos(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    for (const EventScene& e : kScenes)
        for (int v = 0; v < std::max(1, e.variants); ++v) {
            std::string base = e.pattern;
            // Replaced as plain text, so a name without %d, such as KEY, is used as it stands.
            if (const size_t at = base.find("%d"); at != std::string::npos)
                base.replace(at, 2, std::to_string(v));
            if (!writeScene(ctx, pal, e, v, base)) return false;
        }
    return true;
}

} // namespace dv3data
