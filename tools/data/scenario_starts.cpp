// What the sides start with: HERO.INI from heroes.txt, ARMY.INI from armies.txt, DIPLOM.INI from
// diplomacy.txt, ITEM.DAT and ITEM.INI from items.txt.
#include <algorithm>
#include <cstring>

#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/file_folders.h"
#include "world/hero_records.h"
#include "world/scenario_file_records.h"

namespace dv3data {

namespace {

// Reads four source files into record lists and writes each list behind a 16-bit count. The
// builders check names and places against what the build already holds: sides, army type slots,
// hero classes, map cells and ruin names, so those parts must have run before. buildHeroes also
// adds the hero names that buildItems needs for carried items. Each builder goes on after a bad
// record to report further errors, and writes its output only if all its records are good. A
// presence left out counts as 100.
int16_t presence(FieldReader& f) {
    return static_cast<int16_t>(f.number("presence", 1, 100, false, 100));
}

// A cell an army may stand on: on the map, not water, not a cell nobody enters.
bool standAt(ScenarioBuild& b, FieldReader& f, const char* key, int16_t& x, int16_t& y) {
    // The range here is only a first limit, the same for both numbers. The real edges of this map
    // are tested by b.cell, which gives null outside them.
    const std::vector<long> at = f.numbers(key, 2, 0, kMapMaxHeight - 1);
    if (at.size() != 2) return false;
    x = static_cast<int16_t>(at[0]);
    y = static_cast<int16_t>(at[1]);
    const MapCell* c = b.cell(x, y);
    // A null cell is given the water class so that terrainClass is never asked about a cell that
    // doesn't exist.
    const unsigned cls = c ? b.terrainClass(cellTerrain(*c)) : unsigned{TERRAIN_WATER};
    if (!c || cls == TERRAIN_WATER || cls == TERRAIN_COST_ZERO || cls == TERRAIN_COST_SEVEN) {
        f.fail(key, "no army can stand at " + std::to_string(x) + ", " + std::to_string(y));
        return false;
    }
    return true;
}

// An empty list still gives a file, holding just a count of 0.
template <typename Rec>
bool writeCounted(const std::filesystem::path& path, const std::vector<Rec>& recs) {
    std::vector<uint8_t> bytes;
    appendU16(bytes, static_cast<uint16_t>(recs.size()));
    for (const auto& r : recs) appendRecord(bytes, r);
    return writeGameFile(path, bytes);
}

bool buildHeroes(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("heroes.txt", file, true)) return false;
    std::vector<HeroIniRec> recs;
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        HeroIniRec h{};
        h.nPresence = presence(f);
        if (r.kind != "hero" || r.id.empty() || !setField(h.szName, r.id))
            f.failRecord("expected [hero NAME], a name of 1-15 characters");
        // heroNames holds the heroes read so far in this scenario, so the second of two equal
        // names is the one reported.
        for (const auto& other : b.heroNames)
            if (other == r.id) f.failRecord("hero " + r.id + " is given twice");
        h.nSide = static_cast<int16_t>(f.number("side", 0, kPlayingSides - 1));
        const std::string cls = f.value("class");
        // Classes are looked up only within the hero's own side: a class that belongs to another
        // side is refused.
        const auto& classes = b.heroClass[h.nSide];
        const auto it = std::find(classes.begin(), classes.end(), cls);
        if (it == classes.end())
            f.fail("class", "'" + cls + "' is not a hero class of side " + std::to_string(h.nSide));
        // The index counts from 0: with classes A, B and C, a hero of class B gets 1. For an
        // unknown class this is one past the end, but that record has already failed and the file
        // won't be written.
        h.nClass = static_cast<uint16_t>(it - classes.begin());
        h.nGender = static_cast<uint16_t>(f.choice("gender", {"male", "female"}));
        // The sources count levels from 1; the file from 0.
        h.nLevel = static_cast<uint16_t>(f.number("level", 1, 10, false, 1) - 1);
        f.number("exp", h.nExp, 0, kMaxHeroExp, false);
        standAt(b, f, "at", h.nX, h.nY);
        h.bFlies = f.flag("flies");
        h.bMoveBonus = f.flag("move bonus");
        for (int i = 0; i < kHeroBonuses; ++i)
            readBonus(f, ("ability " + std::to_string(i + 1)).c_str(), h.Bonus[i]);
        // Compares each ability with the one before it. With abilities 1 and 3 given and 2 left
        // out, the test fails at i = 2.
        for (int i = 1; i < kHeroBonuses; ++i)
            if (h.Bonus[i].nCode && !h.Bonus[i - 1].nCode)
                f.fail("ability 1", "abilities fill 'ability 1' onwards without gaps");
        // The default 0 of these four fields lies outside the range a source may give, so 0 in the
        // file marks a value that was left out.
        h.nStrength = static_cast<int16_t>(f.number("strength", 1, 9, false, 0));
        h.nMoves = static_cast<int16_t>(f.number("moves", 8, 50, false, 0));
        h.nHits = static_cast<int16_t>(f.number("hits", 1, 4, false, 0));
        h.nView = static_cast<int16_t>(f.number("view", 1, 7, false, 0));
        // Added even when the record has errors, so that an item carried by this hero doesn't
        // bring a second, misleading error.
        b.heroNames.push_back(r.id);
        recs.push_back(h);
        ok = f.finish() && ok;
    }
    return ok && writeCounted(b.out / "HERO.INI", recs);
}

// Unlike heroes, stacks may belong to the neutral side, so the side range runs up to kNeutralSide.
bool buildArmies(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("armies.txt", file, true)) return false;
    std::vector<ArmyIniRec> recs;
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        ArmyIniRec a{};
        if (r.kind != "stack") f.failRecord("expected [stack] (a name after it is only a note)");
        a.nPresence = presence(f);
        a.nSide = static_cast<int16_t>(f.number("side", 0, kNeutralSide));
        // f.ok() keeps the side number from being used as an index after a failed read, and avoids
        // errors that only follow from an earlier one.
        if (f.ok() && !b.side[a.nSide].bInGame)
            f.fail("side", "side " + std::to_string(a.nSide) + " is not in sides.txt");
        f.text("type", a.szType);
        // All slots of the side are searched, so ally, special and extra types are accepted as
        // well as the side's ordinary army types.
        if (f.ok() && b.typeSlot(a.nSide, fieldText(a.szType), kArmyTypeSlots) < 0)
            f.fail("type",
                   "'" + fieldText(a.szType) + "' is not an army type of side " + std::to_string(a.nSide));
        f.number("count", a.nCount, 1, 8);
        standAt(b, f, "at", a.nX, a.nY);
        recs.push_back(a);
        ok = f.finish() && ok;
    }
    return ok && writeCounted(b.out / "ARMY.INI", recs);
}

// The neutral side can't take part in a relation, since the side numbers stop at kPlayingSides -
// 1.
bool buildDiplomacy(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("diplomacy.txt", file, true)) return false;
    std::vector<DiplomIniRec> recs;
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        DiplomIniRec d{};
        if (r.kind != "relation") f.failRecord("expected [relation]");
        d.nPresence = presence(f);
        const std::vector<long> sides = f.numbers("sides", 2, 0, kPlayingSides - 1);
        if (sides.size() == 2) {
            d.nSideA = static_cast<int16_t>(sides[0]);
            d.nSideB = static_cast<int16_t>(sides[1]);
            // The range of the numbers doesn't prove that the sides exist: a scenario may leave
            // some of 0-7 out, so both are looked up as well.
            if (d.nSideA == d.nSideB || !b.side[d.nSideA].bInGame || !b.side[d.nSideB].bInGame)
                f.fail("sides", "a relation joins two different sides of sides.txt");
        }
        // nKind tells how to read nValue. With 1 it is a bias from -50 to 50; with 0 it is the
        // index of the state, so "war" is stored as 2. If both keys are present, the bias is the
        // one used.
        if (f.has("bias")) {
            d.nKind = 1;
            d.nValue = static_cast<int16_t>(f.number("bias", -50, 50));
        } else {
            d.nKind = 0;
            d.nValue = static_cast<int16_t>(f.choice("state", {"allied", "peace", "war", "deep war"}));
        }
        recs.push_back(d);
        ok = f.finish() && ok;
    }
    return ok && writeCounted(b.out / "DIPLOM.INI", recs);
}

bool buildItems(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("items.txt", file, true)) return false;
    ItemListRec list{};
    std::vector<ItemIniRec> recs;
    // Collects the names of all three lists, so an item may stand once in the whole [items]
    // record, not once in each list.
    std::vector<std::string> listed;
    bool ok = true, haveList = false;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        // The name fields are passed as one flat run of 9-byte fields, 8 characters and the ending
        // zero. Name i starts at byte 9 * i, the third one at 18.
        auto names = [&](const char* key, char* fields, size_t count) {
            f.textList(key, fields, 9, count, false);
            for (size_t i = 0; i < count; ++i) {
                const std::string name(fields + 9 * i);
                if (name.empty()) continue;
                if (!std::filesystem::exists(kindFile(b.ctx, FILE_KIND_ITEMS, name, "ITM")))
                    f.fail(key, "item '" + name + "' is not in data/items/");
                if (std::find(listed.begin(), listed.end(), name) != listed.end())
                    f.fail(key, "item '" + name + "' is listed twice");
                listed.push_back(name);
            }
        };
        if (r.kind == "items" && !haveList) {
            haveList = true;
            f.number("chance", list.nChance, 0, 100);
            names("always", &list.szAlways[0][0], kItemListAlways);
            names("chance items", &list.szChance[0][0], kItemListChance);
            names("reserved", &list.szReserved[0][0], kItemListReserved);
        } else if (r.kind == "place") {
            ItemIniRec p{};
            // The list must come first in the file: until it has been read, listed is empty and
            // every [place] record fails.
            if (!setField(p.szFile, r.id) || std::find(listed.begin(), listed.end(), r.id) == listed.end())
                f.failRecord("[place ITEM] names an item of the [items] list above it");
            // The game never places a reserved item: the record would do nothing.
            for (const auto& reserved : list.szReserved)
                if (fieldText(reserved) == r.id) f.failRecord("a reserved item cannot be placed");
            p.nPresence = presence(f);
            // Each has() adds 0 or 1, so the sum is 1 only when exactly one way is given. This
            // lets the chain below take the first key it finds.
            const int ways = f.has("on map") + f.has("in ruin") + f.has("carried by");
            if (ways != 1) f.failRecord("an item is placed 'on map', 'in ruin' or 'carried by', one of them");
            if (f.has("on map")) {
                p.bOnMap = 1;
                standAt(b, f, "on map", p.nX, p.nY);
            } else if (f.has("in ruin")) {
                p.bInRuin = 1;
                f.text("in ruin", p.szHolder);
                // ruinNames must already be filled by the places step, or each 'in ruin' item
                // would be refused.
                if (std::find(b.ruinNames.begin(), b.ruinNames.end(), fieldText(p.szHolder)) ==
                    b.ruinNames.end())
                    f.fail("in ruin", "no ruin of ruins.txt has that name");
            } else if (f.has("carried by")) {
                p.bCarried = 1;
                f.text("carried by", p.szHolder);
                if (std::find(b.heroNames.begin(), b.heroNames.end(), fieldText(p.szHolder)) ==
                    b.heroNames.end())
                    f.fail("carried by", "no hero of heroes.txt has that name");
            }
            recs.push_back(p);
        } else {
            f.failRecord("expected one [items] list, then [place ITEM] records");
        }
        ok = f.finish() && ok;
    }
    // A file with no [items] record and nothing placed is accepted: ITEM.DAT then holds zeros and
    // ITEM.INI a count of 0.
    return ok && writeRecordFile(b.out / "ITEM.DAT", list) && writeCounted(b.out / "ITEM.INI", recs);
}

} // namespace

// Heroes come before items because of the carried items. Each result is kept and buildItems stands
// first in the condition, so all four builders run and report even when one of them fails.
bool buildScenarioStarts(ScenarioBuild& b) {
    const bool heroes = buildHeroes(b);
    const bool armies = buildArmies(b);
    const bool diplomacy = buildDiplomacy(b);
    return buildItems(b) && heroes && armies && diplomacy;
}

} // namespace dv3data
