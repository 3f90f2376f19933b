// HERO\: one ".HER" record per [hero FILE] of data/hero/, and its male and female pictures.
#include "tools/data/art_units.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"
#include "world/hero_class_records.h"

namespace dv3data {

namespace {

// Fills h from one source record and hands back the shape and colour of its pictures, which are
// not stored in h. A failed check does not stop the reading; f.finish() gives the verdict at the
// end, so the results are fit for use only when this returns true.
bool readHeroClass(const SourceFile& file, const SourceRecord& r, HeroClassRec& h, int& shape, int& colour) {
    FieldReader f(file, r);
    // The record is written to disk as raw bytes, so it starts zeroed and a field left unset goes
    // out as zero.
    h = HeroClassRec{};
    if (!plainFileName(r.id)) f.failRecord("a hero class is named by its file: 1-8 letters or digits");
    setField(h.szFile, r.id);
    f.text("name", h.szName);
    f.text("desc", h.szDesc);
    f.textList("pictures", h.szPicture);
    for (const auto& pic : h.szPicture)
        if (!plainFileName(fieldText(pic)))
            f.fail("pictures", "'pictures' names a male and a female picture file");
    f.number("strength", h.nStrength, 1, 9);
    f.number("moves", h.nMoves, 8, 50);
    f.number("hits", h.nHits, 1, 4);
    f.number("view", h.nView, 1, 7);
    f.textList("move terrain", h.szMoveTerrain, false);
    f.text("bonus terrain", h.szBonusTerrain, false);
    f.number("terrain bonus", h.nTerrainBonus, 0, 5, false);
    f.textList("level titles", h.szLevelTitle);
    // The record started zeroed, so an empty last title shows that the list was too short.
    if (h.szLevelTitle[kHeroLevels - 1][0] == 0) f.fail("level titles", "a class names all ten level titles");
    const std::vector<long> exp = f.numbers("level exp", kHeroLevels + 1, 0, 1024);
    for (size_t i = 0; i < exp.size(); ++i) {
        h.nLevelExp[i] = static_cast<uint16_t>(exp[i]);
        // Equal values fail too: 0, 10, 10 is refused at i = 2.
        if (i && exp[i] <= exp[i - 1]) f.fail("level exp", "'level exp' rises from level to level");
    }
    const std::vector<long> points = f.numbers("level points", kHeroLevels, 0, 20);
    for (size_t i = 0; i < points.size(); ++i) h.nLevelPoints[i] = static_cast<uint16_t>(points[i]);
    for (int i = 0; i < kHeroChoices; ++i)
        readBonus(f, ("choice " + std::to_string(i + 1)).c_str(), h.Choice[i], true);
    const std::vector<long> costs = f.numbers("choice costs", kHeroChoices, 1, 20);
    for (size_t i = 0; i < costs.size(); ++i) h.nChoiceCost[i] = static_cast<uint16_t>(costs[i]);
    const std::vector<std::string> male = splitList(f.value("male names"));
    const std::vector<std::string> female = splitList(f.value("female names"));
    if (male.size() + female.size() != kHeroNames)
        f.fail("male names", "a class offers ten names, male and female");
    // Male names come first: with 6 male and 4 female, i = 6 takes female[0] and stores gender 1.
    // The kHeroNames bound keeps surplus names out of the record, since reading goes on after the
    // count check fails.
    for (size_t i = 0; i < male.size() + female.size() && i < kHeroNames; ++i) {
        const bool isFemale = i >= male.size();
        const std::string& name = isFemale ? female[i - male.size()] : male[i];
        // An empty name would fit the field, so it needs its own test.
        if (name.empty() || !setField(h.szHeroName[i], name))
            f.fail("male names", "'" + name + "' is no hero name of 1-15 characters");
        h.nHeroGender[i] = isFemale ? 1 : 0;
    }
    f.number("move sound", h.nMoveSound, 0, 9, false);
    shape = f.choice("picture", unitShapeNames());
    colour = f.choice("colour", sideColourNames());
    return f.finish();
}

} // namespace

// One palette serves the pictures of every class. A record that fails its checks returns before
// any of its files is written.
bool buildHeroClassFiles(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    return forEachSourceRecord(ctx, "hero", "hero", [&](const SourceFile& file, const SourceRecord& r) {
        HeroClassRec h;
        int shape = 0, colour = 0;
        if (!readHeroClass(file, r, h, shape, colour)) return false;
        bool ok = writeRecordFile(kindFile(ctx, FILE_KIND_HERO, r.id, "HER"), h);
        // save() stands before "&& ok", so both pictures are tried even after a failed write, and
        // one failure still makes the result false.
        for (int gender = 0; gender < 2; ++gender)
            ok = drawUnitPicture(palette, static_cast<UnitShape>(shape), colour, gender == 1)
                     .save(kindFile(ctx, FILE_KIND_HERO, fieldText(h.szPicture[gender]), "BMP")) &&
                 ok;
        return ok;
    });
}

} // namespace dv3data
