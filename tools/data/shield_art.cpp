// The shield choices: for every [field|ordinary|charge NAME] of data/shields/ the shield file
// SHIELD\<letter>NAME.SHI and its layer picture SHIELD\<letter>NAME.BMP, a 33 x 38 picture with the
// layer in (1, 1, 31 x 36) and transparent around it; and the empty entry's mark (ART\SHLDNONE).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "setup/shield_list.h"
#include "tools/data/art_canvas.h"
#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/source_values.h"
#include "world/file_folders.h"

namespace dv3data {
namespace {

// Box coordinates (u, v) run from 0 to 30 and 0 to 35. The picture has one more pixel on each
// side, so box pixel (u, v) lands at picture pixel (u + 1, v + 1).
constexpr int kW = 31, kH = 36;
// The order matters: a kind's position is its layer number, which picks the file's letter, the
// stored nLayer and the counter in buildShields.
const std::vector<std::string> kKinds = {"field", "ordinary", "charge"};
// Positions are the case numbers of fieldSecond; "plain", at 0, falls to its default. The next two
// lists pair in the same way with ordinaryAt and drawCharge.
const std::vector<std::string> kPatterns = {"plain", "pale", "fess", "quarterly", "bend", "chequy", "paly"};
const std::vector<std::string> kOrdinaries = {"cross", "saltire", "chief",   "fess",
                                              "pale",  "bend",    "chevron", "bordure"};
const std::vector<std::string> kCharges = {"star", "crescent", "roundel", "crown", "tower", "sword", "tree"};

// The shield's outline in its 31 x 36 box: straight sides to row 20, then curving to a point.
bool inShield(int u, int v) {
    if (u < 0 || u >= kW || v < 0 || v >= kH) return false;
    if (v <= 20) return true;
    // A quarter ellipse gives the half width: 15.5 at row 20, about 13.3 at row 28 (columns 2 to
    // 28) and about 3.9 at row 35 (columns 12 to 18).
    const double t = (v - 20) / 15.5, half = 15.5 * std::sqrt(std::max(0.0, 1.0 - t * t));
    return std::abs(u - 15) <= half;
}

// Only the four direct neighbours count, and inShield is false beyond the box, so row 0 and
// columns 0 and 30 are edge too.
bool onEdge(int u, int v) {
    return inShield(u, v) &&
           (!inShield(u - 1, v) || !inShield(u + 1, v) || !inShield(u, v - 1) || !inShield(u, v + 1));
}

// Lit from the top left: one or two shades up there, down towards the lower right.
Rgb8 lit(Rgb8 c, int u, int v) {
    // The shade falls from 118 at (0, 0) through 101 at (15, 17) to 84 at (30, 35).
    return shade(c, 118 - (u + v) * 36 / (kW + kH));
}

// True where the pixel takes the second colour.
bool fieldSecond(int pattern, int u, int v) {
    switch (pattern) {
    case 1:
        return u >= 15;
    case 2:
        return v >= 17;
    case 3:
        return (u >= 15) != (v >= 17);
    case 4:
        // Cross-multiplied so that no division rounds the diagonal: the half above it, towards the
        // top right, is second.
        return u * kH > v * kW;
    case 5:
        // Checks are 8 wide and 9 high: (0, 0) is first, (8, 0) second, (8, 9) first again.
        return ((u / 8) + (v / 9)) % 2 == 1;
    case 6:
        return (u / 6) % 2 == 1;
    default:
        return false;
    }
}

bool ordinaryAt(int shape, int u, int v) {
    const int du = u * kH / kW; // the box squared, for the diagonals
    switch (shape) {
    case 0:
        return (u >= 12 && u <= 18) || (v >= 11 && v <= 17);
    case 1:
        // In squared units the diagonals are v = du and v = 35 - du; each arm is 7 rows high.
        return std::abs(du - v) <= 3 || std::abs((kH - 1 - du) - v) <= 3;
    case 2:
        return v <= 9;
    case 3:
        return v >= 13 && v <= 21;
    case 4:
        return u >= 11 && u <= 19;
    case 5:
        return std::abs(du - v) <= 4;
    case 6: {
        // The peak is row 12 at column 15, dropping one row per column: column 5 is covered from
        // row 22 to 28.
        const int top = 12 + std::abs(u - 15);
        return v >= top && v <= top + 6;
    }
    case 7:
        // Near the outline means that a step of 3 left, right or down leaves the shield. Upwards v
        // < 3 is enough, as the shield never widens going down.
        return !inShield(u - 3, v) || !inShield(u + 3, v) || v < 3 || !inShield(u, v + 3);
    default:
        return false;
    }
}

// Works in picture coordinates and paints flat in col first; the shading pass below relies on
// finding that colour again.
void drawCharge(Canvas& c, int shape, Rgb8 col) {
    const int cx = 16, cy = 17; // the box's centre in the picture
    switch (shape) {
    case 0: {
        std::vector<ArtPoint> star;
        for (int k = 0; k < 10; ++k) {
            // Ten corners 36 degrees apart, starting straight up, alternate between radius 10 and
            // 4: the first is (16, 7), the second (18, 14).
            const double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 4.0 : 10.0;
            star.push_back({cx + static_cast<int>(std::lround(r * std::cos(a))),
                            cy + static_cast<int>(std::lround(r * std::sin(a)))});
        }
        c.polygon(star, col);
        break;
    }
    case 1:
        c.disc(cx, cy, 9, col);
        // A disc of radius 7 centred 4 right and 2 up is cut out, leaving a crescent open to the
        // upper right.
        for (int y = -9; y <= 9; ++y)
            for (int x = -9; x <= 9; ++x)
                if ((x - 4) * (x - 4) + (y + 2) * (y + 2) <= 49) c.clear(cx + x, cy + y, 1, 1);
        break;
    case 2:
        c.disc(cx, cy, 8, col);
        break;
    case 3:
        c.polygon({{cx - 10, cy + 6},
                   {cx - 10, cy - 6},
                   {cx - 5, cy},
                   {cx, cy - 8},
                   {cx + 5, cy},
                   {cx + 10, cy - 6},
                   {cx + 10, cy + 6}},
                  col);
        break;
    case 4:
        c.fill(cx - 6, cy - 6, 12, 16, col);
        for (int k = 0; k < 3; ++k) c.fill(cx - 6 + k * 5, cy - 10, 3, 4, col);
        c.fill(cx - 2, cy + 4, 4, 6, shade(col, 30));
        break;
    case 5:
        c.fill(cx - 1, cy - 12, 3, 19, col);
        c.fill(cx - 6, cy + 5, 13, 2, shade(col, 70));
        c.fill(cx - 1, cy + 7, 3, 5, shade(col, 60));
        break;
    case 6:
        c.fill(cx - 1, cy + 2, 3, 9, Rgb8{0x70, 0x48, 0x20});
        c.disc(cx, cy - 3, 8, col);
        break;
    default:
        break;
    }
    // Lit from the top left (the picture's own shades kept where they are darker marks), outlined
    // in the charge's darkest shade.
    const uint8_t plain = c.palette().index(col);
    // The match is by palette index, so a part keeps its own shade only if that maps to a
    // different entry from col.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) == plain) c.put(x, y, lit(col, x - 1, y - 1));
    c.outline(0, 0, c.width(), c.height(), shade(col, 35));
}

bool buildLayer(const ArtPalette& pal, const DataContext& ctx, const SourceFile& file,
                const SourceRecord& r) {
    FieldReader f(file, r);
    // The caller must have checked the kind: an unknown one would give 3 and be drawn as a charge.
    const int layer = static_cast<int>(std::find(kKinds.begin(), kKinds.end(), r.kind) - kKinds.begin());
    // Seven, because the layer's letter goes in front and makes eight.
    if (!plainFileName(r.id, 7)) f.failRecord("a shield is named by 1-7 letters or digits");
    const Rgb8 col = readColour(f, "colour");
    Canvas c(pal, kW + 2, kH + 2);
    if (layer == 0) {
        const int pattern = f.choice("pattern", kPatterns);
        const Rgb8 second = pattern ? readColour(f, "colour 2") : col;
        for (int v = 0; v < kH; ++v)
            for (int u = 0; u < kW; ++u)
                if (inShield(u, v))
                    c.put(u + 1, v + 1,
                          onEdge(u, v) ? shade(col, 30)
                                       : lit(fieldSecond(pattern, u, v) ? second : col, u, v));
    } else if (layer == 1) {
        const int shape = f.choice("shape", kOrdinaries);
        for (int v = 0; v < kH; ++v)
            for (int u = 0; u < kW; ++u)
                if (inShield(u, v) && !onEdge(u, v) && ordinaryAt(shape, u, v))
                    c.put(u + 1, v + 1, lit(col, u, v));
    } else {
        drawCharge(c, f.choice("shape", kCharges), col);
    }
    // Checked before either file is written, so a bad record leaves no output of its own.
    if (!f.finish()) return false;
    const std::string name =
        std::string(1, static_cast<char>(std::toupper(kShieldLayerLetter[layer]))) + r.id;
    ShieldFileRec rec{};
    rec.nLayer = static_cast<uint8_t>(layer);
    // The name is stored without its letter; rec starts zeroed and the last byte is never copied
    // to, so it stays terminated.
    std::strncpy(rec.szPicture, r.id.c_str(), sizeof rec.szPicture - 1);
    return writeRecordFile(kindFile(ctx, FILE_KIND_SHIELD, name, "SHI"), rec) &&
           c.save(kindFile(ctx, FILE_KIND_SHIELD, name, "BMP"));
}

// The empty entry's mark: a thin struck-through ring, 29 x 16.
bool emptyMark(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 29, 16);
    c.ellipse(14, 8, 7, 7, shade(kStone, 60));
    c.ellipse(14, 8, 5, 5, shade(kStone, 120));
    c.clear(11, 5, 7, 7);
    // Drawn after the clearing, which would otherwise wipe out the middle of the stroke.
    c.line(8, 14, 20, 2, 2, shade(kStone, 60));
    return c.save(out / "SHLDNONE.BMP");
}

} // namespace

// Stops at the first bad record; files written for earlier records stay.
bool buildShields(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    std::vector<SourceFile> files;
    if (!readSourceFolder(ctx.source, ctx.source / "shields", files)) return false;
    int counts[kShieldLayers] = {};
    for (const SourceFile& file : files)
        for (const SourceRecord& r : file.records) {
            const auto kind = std::find(kKinds.begin(), kKinds.end(), r.kind);
            if (kind == kKinds.end()) {
                reportSourceError(file.name, r.nLine,
                                  "expected [field NAME], [ordinary NAME] or [charge NAME]");
                return false;
            }
            if (!buildLayer(pal, ctx, file, r)) return false;
            ++counts[kind - kKinds.begin()];
        }
    // Counted over all files together, so a layer's choices may be spread among them.
    for (int l = 0; l < kShieldLayers; ++l)
        if (counts[l] < 6) {
            reportSourceError("data/shields", 0, "each shield layer has at least six choices");
            return false;
        }
    return emptyMark(pal, ctx.out / "ART");
}

} // namespace dv3data
