// TERRCOL.DAT of a random map template, the colours its strategic pictures are rendered with, and
// the base pictures STRAT_S.BMP and STRAT_L.BMP they are rendered over (open sea).
#include <algorithm>
#include <cstring>
#include <tuple>

#include "tools/data/art_canvas.h"
#include "tools/data/game_output.h"
#include "tools/data/random_strat_art.h"

namespace dv3data {

namespace {

// The sizes fit together: 8 bytes of header, 22 records of 84 bytes up to 1856, a gap of 2, then
// the forest record from 1858 to the end at 1942.
constexpr std::size_t kFileSize = 1942;
constexpr int kKinds = 22;
constexpr std::size_t kForestAt = 1858;

// Colour modes of the renderer.
enum : uint8_t {
    MODE_PATTERN = 1,
    MODE_SHADED = 2,
    MODE_BANDS = 3,
    MODE_SPECKLED = 6,
    MODE_SPECKLED_BANDS = 7,
    MODE_INSIDE = 5,
};

// Held in memory only: putRecord lays the fields out one by one, so the compiler's padding never
// reaches the file. The colours in `c` are palette indices, and those a mode does not set stay 0.
struct ColourRecord {
    uint8_t c[7] = {};
    int16_t nHeightBase = 0;
    int16_t nRoughness = 0;
    uint8_t nMode = 0;
    uint8_t pattern[64] = {};
};

// Low byte first, so 300 is stored as 2C 01. The caller must leave room for both bytes, as the
// vector is not grown.
void put16(std::vector<uint8_t>& out, std::size_t at, int v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Each colour index widens to 16 bits, filling bytes 0-13; the pattern ends at byte 82. Byte 83 of
// the 84-byte slot is not written and keeps the buffer's zero.
void putRecord(std::vector<uint8_t>& out, std::size_t at, const ColourRecord& r) {
    for (int i = 0; i < 7; ++i) put16(out, at + 2 * static_cast<std::size_t>(i), r.c[i]);
    put16(out, at + 14, r.nHeightBase);
    put16(out, at + 16, r.nRoughness);
    out[at + 18] = r.nMode;
    std::memcpy(&out[at + 19], r.pattern, sizeof r.pattern);
}

// Seven shades of a colour, darkest first: the slopes facing away from the light to those facing it.
void ramp(const ArtPalette& palette, ColourRecord& r, Rgb8 colour, int from, int to) {
    // Integer steps that hit both ends exactly: 62 to 128 gives 62, 73, 84, 95, 106, 117, 128. All
    // seven places are used, so the ground colour in c[0] is replaced.
    for (int i = 0; i < 7; ++i) r.c[i] = palette.index(shade(colour, from + (to - from) * i / 6));
}

// Turns one terrain into its record, the art kind choosing the mode and how many colours are set.
// c[0] starts as the surrounding ground, which the land and shaded kinds overwrite with their own
// colour.
ColourRecord recordOf(const ArtPalette& palette, const TerrainSource& t, Rgb8 ground) {
    ColourRecord r;
    r.c[0] = palette.index(ground);
    switch (t.nArt) {
    case ART_LAND:
        r.nMode = MODE_PATTERN;
        r.c[0] = palette.index(t.colour);
        r.c[1] = palette.index(shade(t.colour, 88));
        r.c[2] = palette.index(shade(t.colour, 112));
        // An 8 x 8 tile, row by row, of values 0 to 2. The remainders 0-4 map to 0, 1, 2, 0, 1, so
        // 2 has one remainder where the others have two.
        for (int i = 0; i < 64; ++i) r.pattern[i] = static_cast<uint8_t>(artNoise(i % 8, i / 8, 17) % 5 % 3);
        break;
    case ART_SEA:
    case ART_RIVER:
        // The coast's water: open sea, a darker shallow band along the shore, foam at its rim.
        r.nMode = MODE_BANDS;
        r.c[1] = palette.index(t.colour);
        r.c[2] = palette.index(mix(shade(t.colour, 80), Rgb8{24, 84, 96}, 25));
        r.c[3] = palette.index(mix(t.colour, Rgb8{236, 244, 248}, 55));
        break;
    case ART_HILLS:
        r.nMode = MODE_SHADED;
        ramp(palette, r, t.colour, 62, 128);
        r.nHeightBase = 20;
        r.nRoughness = 2;
        break;
    case ART_PEAKS:
        r.nMode = MODE_SHADED;
        ramp(palette, r, t.colour, 55, 150);
        r.nHeightBase = 24;
        r.nRoughness = 3;
        break;
    case ART_MARSH:
        r.nMode = MODE_SPECKLED_BANDS;
        r.c[1] = palette.index(t.colour);
        r.c[2] = palette.index(shade(t.colour, 85));
        r.c[3] = palette.index(Rgb8{52, 78, 96});
        r.c[4] = palette.index(shade(t.colour, 110));
        r.c[5] = palette.index(mix(t.colour, ground, 50));
        r.c[6] = palette.index(shade(t.colour, 90));
        break;
    case ART_DUNES:
    case ART_SNOW:
    case ART_FOREST:
        // Speckles of the kind's own colours inside its shape.
        r.nMode = MODE_SPECKLED;
        // Four shades at 90, 100, 110 and 120; c[0] stays the ground outside the shape.
        for (int i = 1; i <= 4; ++i) r.c[i] = palette.index(shade(t.colour, 80 + 10 * i));
        break;
    default:
        r.nMode = MODE_INSIDE;
        r.c[1] = palette.index(t.colour);
        break;
    }
    return r;
}

} // namespace

bool buildRandomStratFiles(const std::filesystem::path& out, const ArtPalette& palette,
                           const TerrainSources& terrains, const TerrainSetSource& set) {
    // Zeroed up front, so the gaps and the slots of terrains that are absent or not found hold
    // zeros.
    std::vector<uint8_t> bytes(kFileSize, 0);
    const TerrainFileRec& rec = set.rec;
    const TerrainSource* ground = nullptr;
    // The first land terrain in source order supplies the ground colour for every record; without
    // one a fixed green stands in.
    for (const TerrainSource& t : terrains.terrains)
        if (!ground && t.nArt == ART_LAND) ground = &t;
    const Rgb8 base = ground ? ground->colour : Rgb8{86, 142, 62};
    const TerrainSource* road = rec.nExtra > 0 ? terrains.find(fieldText(rec.szExtra[0])) : nullptr;
    put16(bytes, 0, palette.index(road ? road->colour : Rgb8{150, 122, 84}));
    put16(bytes, 2, palette.index(Rgb8{236, 228, 210}));
    // A record's slot is its terrain's index in the set, so an unknown name leaves a hole instead
    // of moving the later ones. The cap matters: slot 22 would start at 1856 and run into the
    // forest record.
    for (int k = 0; k < std::min<int>(rec.nTerrain, kKinds); ++k)
        if (const TerrainSource* t = terrains.find(fieldText(rec.szTerrain[k])))
            putRecord(bytes, 8 + 84 * static_cast<std::size_t>(k), recordOf(palette, *t, base));
    // Only the set's first overlay is used for the forest record.
    if (const TerrainSource* forest = rec.nOverlay > 0 ? terrains.find(fieldText(rec.szOverlay[0])) : nullptr)
        putRecord(bytes, kForestAt, recordOf(palette, *forest, base));
    // The base pictures: open sea, which every drawn cell covers.
    const TerrainSource* sea = nullptr;
    for (const TerrainSource& t : terrains.terrains)
        if (!sea && t.nArt == ART_SEA) sea = &t;
    bool ok = writeGameFile(out / "TERRCOL.DAT", bytes);
    for (const auto& [w, h, name] :
         {std::tuple{100, 125, "STRAT_S.BMP"}, std::tuple{200, 250, "STRAT_L.BMP"}}) {
        Canvas pic(palette, w, h);
        pic.fill(0, 0, w, h, sea ? sea->colour : Rgb8{40, 86, 168});
        // save() stands before `&& ok`, so both pictures are attempted even after an earlier write
        // failed.
        ok = pic.save(out / name) && ok;
    }
    return ok;
}

} // namespace dv3data
