// The pictures the remaining dialogs frame: the gold gift (ART\DLGPICS: a 128 x 160 cell, then the hero
// lists' level table and choices) and each
// side's advisor, its phrase file ADVISOR\<base>.AVR and portrait ADVISOR\<base>.BMP from the
// [advisor BASE] records of data/advisors/; and the side profile a new game offers (PGS\STANDARD.PGS),
// which names the standard types of data/army/standard.txt and data/hero/standard.txt.
#include <cstring>
#include <string>

#include "dialogs/advisor.h"
#include "dialogs/new_side.h"
#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/source_values.h"
#include "world/file_folders.h"

namespace dv3data {
namespace {

constexpr int kCellW = 128, kCellH = 160;
constexpr Rgb8 kWood{0x80, 0x58, 0x30};
constexpr Rgb8 kIron{0x50, 0x50, 0x58};
constexpr Rgb8 kCoin{0xe8, 0xc0, 0x30};
constexpr Rgb8 kSkin{0xd8, 0xa8, 0x80};
constexpr Rgb8 kBeard{0xd0, 0xd0, 0xc8};
constexpr Rgb8 kInk{0x30, 0x20, 0x10};

void coin(Canvas& c, int x, int y) {
    c.ellipse(x, y, 6, 4, shade(kCoin, 70));
    c.ellipse(x - 1, y - 1, 5, 3, kCoin);
    c.put(x - 3, y - 2, shade(kCoin, 150));
}

// An open chest heaped with coins, lit from the top left.
void giftPicture(Canvas& c) {
    parchment(c, 0, 0, kCellW, kCellH, 17);
    c.ellipse(68, 132, 50, 8, shade(kParchment, 62));
    // Lid, thrown back.
    c.polygon({{22, 60}, {106, 60}, {100, 30}, {28, 30}}, shade(kWood, 80));
    c.fill(28, 36, 72, 4, shade(kIron, 120));
    // Body.
    c.fill(18, 76, 92, 52, kWood);
    c.fill(18, 76, 92, 6, shade(kWood, 130));
    for (int x : {18, 58, 104}) c.fill(x, 76, 6, 52, kIron);
    c.fill(56, 92, 16, 14, shade(kCoin, 80));
    c.fill(61, 97, 6, 6, kInk);
    c.outline(18, 76, 92, 52, kInk);
    // The heap above the rim and a few fallen coins.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 8 - row * 2; ++i) coin(c, 28 + row * 10 + i * 11, 74 - row * 6);
    for (int x : {12, 24, 114}) coin(c, x, 136);
}

// A robed, hooded figure in the side's colour, head and beard lit from the top left.
void portrait(Canvas& c, Rgb8 robe) {
    parchment(c, 0, 0, kCellW, kCellH, 23);
    c.fill(0, 110, kCellW, 50, shade(kParchment, 80));
    c.polygon({{14, 160}, {30, 84}, {64, 66}, {98, 84}, {114, 160}}, robe);
    c.polygon({{30, 160}, {40, 96}, {64, 82}, {52, 160}}, shade(robe, 130));
    c.ellipse(64, 62, 30, 34, shade(robe, 80));
    c.ellipse(62, 60, 26, 30, robe);
    c.ellipse(64, 66, 17, 21, kSkin);
    c.ellipse(60, 60, 8, 9, shade(kSkin, 115));
    c.polygon({{48, 74}, {80, 74}, {72, 112}, {64, 118}, {56, 112}}, kBeard);
    c.polygon({{52, 76}, {62, 76}, {60, 104}}, shade(kBeard, 115));
    c.fill(55, 62, 5, 3, kInk);
    c.fill(68, 62, 5, 3, kInk);
    c.line(58, 74, 70, 74, 1, shade(kSkin, 60));
    // A staff with a lit stone.
    c.line(104, 40, 108, 160, 3, kWood);
    c.disc(103, 36, 6, shade(robe, 160));
    c.put(101, 34, Rgb8{0xff, 0xff, 0xf0});
}

// The hero lists' level table (picture 193, 290 x 214: a header row and ten level rows of 19) and
// choices (picture 194, 200 x 196), ruled parchment in a sunk frame.
void ruledPanel(Canvas& c, int x, int y, int w, int h, int firstRow, int seed) {
    parchment(c, x, y, w, h, seed);
    for (int row = firstRow, k = 0; row + 19 <= h; row += 19, ++k)
        if (k % 2) c.fill(x + 2, y + row, w - 4, 19, shade(kParchment, 92));
    if (firstRow > 0) c.fill(x + 2, y + firstRow - 2, w - 4, 1, kInk);
    bevel(c, x, y, w, h, kParchment, 2, true);
}

bool readAdvisor(const SourceFile& file, const SourceRecord& r, AdvisorPhrases& phrases, Rgb8& robe) {
    FieldReader f(file, r);
    if (!plainFileName(r.id))
        f.failRecord("an advisor is named by the side's base name: 1-8 letters or digits");
    phrases = AdvisorPhrases{};
    for (int i = 0; i < kAdvisorPhrases; ++i) f.text(std::to_string(i).c_str(), phrases.szPhrase[i]);
    robe = readColour(f, "robe");
    return f.finish();
}

} // namespace

bool buildDialogPictures(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    Canvas gift(pal, 618, 214);
    giftPicture(gift);
    ruledPanel(gift, 128, 0, 290, 214, 21, 29);
    ruledPanel(gift, 418, 0, 200, 196, 0, 31);
    if (!gift.save(ctx.out / "ART" / "DLGPICS.BMP")) return false;
    const SideProfileBytes standard = defaultSideProfile("Standard Host");
    if (!writeGameFile(kindFile(ctx, FILE_KIND_PGS, "STANDARD", "PGS"), standard.data(), standard.size()))
        return false;
    return forEachSourceRecord(
        ctx, "advisors", "advisor", [&](const SourceFile& file, const SourceRecord& r) {
            AdvisorPhrases phrases;
            Rgb8 robe{};
            if (!readAdvisor(file, r, phrases, robe)) return false;
            Canvas face(pal, kCellW, kCellH);
            portrait(face, robe);
            return writeRecordFile(kindFile(ctx, FILE_KIND_ADVISOR, r.id, "AVR"), phrases) &&
                   face.save(kindFile(ctx, FILE_KIND_ADVISOR, r.id, "BMP"));
        });
}

} // namespace dv3data
