/*
 * Turns parsed text records into terrain and terrain set structures and checks every name one
 * record uses to point at another. readTerrainSources goes over the records in a first pass that
 * fills the terrain list and puts the set records aside, then checks shores, then reads the sets
 * against the finished list. Errors are reported and gathered in one flag rather than ending the
 * run, so the output can be partly filled when the result is false.
 */
#include "tools/data/terrain_sources.h"

#include <cstring>

#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/source_values.h"

namespace dv3data {

namespace {

// The position of a word is the number stored in nClass, so a new word needs the matching class
// value.
const std::vector<std::string> kClassNames = {"land", "water", "first", "second", "cost zero", "cost seven"};
// Same order as TerrainArt, because the chosen position is cast straight to it: "river" is entry
// 12 and so ART_RIVER. Change both together.
const std::vector<std::string> kArtNames = {"land",   "sea",       "hills", "marsh", "rift",
                                            "peaks",  "dunes",     "snow",  "roads", "diagonal roads",
                                            "forest", "landmarks", "river"};

// Fills t even when a field is bad; the reader collects the failures and finish() gives the
// verdict.
bool readTerrain(const SourceFile& file, const SourceRecord& r, TerrainSource& t) {
    FieldReader f(file, r);
    t.sFile = r.id;
    t.nLine = r.nLine;
    t.sWhere = file.name;
    // Sets keep these names in fields of 9 bytes, so 8 characters leave room for the closing zero.
    if (r.id.empty() || r.id.size() > 8)
        f.failRecord("a terrain record is named by its file: 1-8 characters");
    f.text("name", t.rec.szName);
    f.text("image", t.rec.szImage);
    f.text("variant name", t.rec.szVariant, false);
    f.text("alias1", t.rec.szAlias1, false);
    f.text("alias2", t.rec.szAlias2, false);
    f.number("move cost", t.rec.nMoveCost, 0, 15);
    t.rec.nClass = static_cast<uint16_t>(f.choice("class", kClassNames, false, TERRAIN_LAND));
    t.nArt = static_cast<TerrainArt>(f.choice("art", kArtNames));
    t.colour = readColour(f, "colour");
    if (f.has("shore")) t.sShore = f.value("shore");
    return f.finish();
}

} // namespace

// The result points into the vector, so adding a terrain afterwards may leave it dangling. With a
// duplicate name the first record wins.
const TerrainSource* TerrainSources::find(const std::string& file) const {
    for (const auto& t : terrains)
        if (t.sFile == file) return &t;
    return nullptr;
}

const TerrainSetSource* TerrainSources::findSet(const std::string& name) const {
    for (const auto& s : sets)
        if (s.sName == name) return &s;
    return nullptr;
}

bool readTerrainSources(const DataContext& ctx, TerrainSources& out) {
    out = TerrainSources{};
    std::vector<SourceFile> files;
    bool ok = readSourceFolder(ctx.source, ctx.source / "terrain", files);
    // These point into files, which must stay unchanged until the sets are read below.
    std::vector<std::pair<const SourceFile*, const SourceRecord*>> setRecords;
    for (const auto& file : files)
        for (const auto& r : file.records) {
            if (r.kind == "terrain") {
                TerrainSource t;
                // The call stands left of && so that a record is still read and reported after an
                // earlier one failed.
                ok = readTerrain(file, r, t) && ok;
                // Must run before the push below, or each record would find itself.
                if (out.find(t.sFile)) {
                    reportSourceError(file.name, r.nLine, "terrain " + t.sFile + " is defined twice");
                    ok = false;
                }
                // Stored even when faulty, so that shores and sets naming it don't report it as
                // unknown as well.
                out.terrains.push_back(t);
            } else if (r.kind == "set") {
                setRecords.emplace_back(&file, &r);
            } else {
                reportSourceError(file.name, r.nLine, "unknown record [" + r.kind + "]");
                ok = false;
            }
        }
    // Waits for the full list because a shore may name a terrain from a later record or file.
    for (const auto& t : out.terrains) {
        const TerrainSource* shore = t.sShore.empty() ? nullptr : out.find(t.sShore);
        if (!t.sShore.empty() && (!shore || shore->rec.nClass != TERRAIN_LAND)) {
            reportSourceError(t.sWhere, t.nLine,
                              "shore '" + t.sShore + "' of " + t.sFile + " is no land [terrain] record");
            ok = false;
        }
    }
    // Sets name terrain records, so they are read once every record is known.
    for (const auto& [file, r] : setRecords) {
        FieldReader f(*file, *r);
        TerrainSetSource s;
        s.sName = r->id;
        s.nLine = r->nLine;
        s.sWhere = file->name;
        TerrainFileRec& rec = s.rec;
        // Reads a list into count fields of 9 bytes each and returns the last used position plus
        // one, not the number of names: names in positions 0 and 2 give 3. Blank positions are
        // skipped here, and the callers decide whether a gap is allowed.
        auto names = [&](const char* key, char* fields, size_t count, bool needed) {
            f.textList(key, fields, 9, count, needed);
            int n = 0;
            for (size_t i = 0; i < count; ++i) {
                const std::string name(fields + 9 * i);
                if (name.empty()) continue;
                n = static_cast<int>(i) + 1;
                if (!out.find(name)) f.fail(key, "'" + name + "' is no [terrain] record");
            }
            return static_cast<int16_t>(n);
        };
        rec.nTerrain = names("terrain", &rec.szTerrain[0][0], kFileTerrains, true);
        rec.nExtra = names("extras", &rec.szExtra[0][0], kFileExtras, true);
        rec.nOverlay = names("overlays", &rec.szOverlay[0][0], kFileOverlays, true);
        names("special", rec.szSpecial, 1, false);
        // Both extra records are always named: the loader opens a file for each.
        if (rec.nExtra != kFileExtras || !rec.szExtra[0][0])
            f.fail("extras", "a set names both extra records");
        // Copies each terrain's class into the set. A blank name below nTerrain is a gap, since
        // nTerrain ends at the last name; a name that is filled but unknown matches neither branch
        // because names() has already reported it.
        for (int i = 0; i < rec.nTerrain; ++i)
            if (const TerrainSource* t = out.find(rec.szTerrain[i]))
                rec.nClass[i] = t->rec.nClass;
            else if (rec.szTerrain[i][0] == 0)
                f.fail("terrain", "terrain kinds leave no gaps");
        f.textList("bonus terrain", rec.szBonusTerrain);
        f.textList("bonus text", rec.szBonusText);
        f.textList("icons", rec.szIcon);
        const std::vector<std::string> art = splitList(f.value("bonus art"));
        if (art.size() != 3) f.fail("bonus art", "'bonus art' names three terrain records");
        // A list of the wrong length has failed by now, but its entries are still checked; the
        // limit of 3 keeps a longer list from writing past sBonusArt.
        for (size_t i = 0; i < art.size() && i < 3; ++i) {
            s.sBonusArt[i] = art[i];
            if (!out.find(art[i])) f.fail("bonus art", "'" + art[i] + "' is no [terrain] record");
        }
        for (int i = 0; i < 3; ++i)
            if (!rec.szBonusTerrain[i][0] || !rec.szIcon[i][0])
                f.fail("bonus terrain", "a set names three bonus terrains and three icons");
        rec.bWoodsFirst = f.flag("woods first");
        rec.bWoodsSecond = f.flag("woods second");
        // finish() comes first so that this set's errors count even when ok is already false.
        ok = f.finish() && ok;
        out.sets.push_back(s);
    }
    return ok;
}

} // namespace dv3data
