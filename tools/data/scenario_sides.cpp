// SIDES.DAT (nine records: sides 0-7 and the neutral side) and the side flags, from sides.txt. The
// army types and hero classes each side names must have been written to ARMY\ and HERO\.
#include <algorithm>
#include <cstring>

#include "setup/side_profile.h"
#include "tools/data/art_places.h"
#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/file_folders.h"
#include "world/scenario_header_records.h"

namespace dv3data {

namespace {

// Turns each [side N] record into the fixed record for that side number and writes all nine as one
// file. While reading, it loads the army types a side names into the build's slot table and lists
// its hero classes, and the later steps for heroes and armies look their names up there. Bad
// records don't stop the reading, so one run can report errors from several sides. Flag pictures
// are saved as each side is read, but profiles and SIDES.DAT are written only once every side has
// passed.
const std::vector<std::string> kControllers = {"computer 1", "computer 2", "computer 3", "off", "person"};

// Reads back an army type the army step wrote, for the checks of production and starting armies.
bool loadType(ScenarioBuild& b, FieldReader& f, const char* key, int side, int slot,
              const std::string& file) {
    std::vector<uint8_t> bytes;
    // The size has to match exactly because the bytes are copied straight over the slot. On
    // failure the slot keeps what it held and the error goes to the field reader.
    if (!readGameFile(kindFile(b.ctx, FILE_KIND_ARMY, file, "ARM"), bytes) ||
        bytes.size() != sizeof(ArmyTypeRec)) {
        f.fail(key, "army type '" + file + "' is not in data/army/");
        return false;
    }
    std::memcpy(&b.armyType[side][slot], bytes.data(), sizeof(ArmyTypeRec));
    return true;
}

// A playing side's profile PGS\<base>.PGS, which the new side dialog offers and the designer edits;
// the first scenario naming a base supplies it.
bool writeSideProfile(const ScenarioBuild& b, const SidesFileRec& d) {
    const std::filesystem::path path = kindFile(b.ctx, FILE_KIND_PGS, fieldText(d.szBase), "PGS");
    if (std::filesystem::exists(path)) return true;
    SideProfileRec p{};
    // sides.txt accepts a stack max of 1 to 8 but a profile holds 4 to 8, so a side with 2 gets a
    // profile with 4. SIDES.DAT keeps the 2.
    p.nStackMax = std::clamp<uint16_t>(d.nStackMax, 4, 8);
    p.bHireAllies = d.bHireAllies;
    p.bSellItems = d.bSellItems;
    p.nGold = d.nGold;
    p.nManaKind = d.nManaKind;
    p.nManaMax = d.nManaMax;
    p.nMana = d.nMana;
    // The names from the army set up to the flag are copied as one block, so both records must lay
    // them out alike. This stops the build if a field added to one of them changes the length of
    // its block.
    static_assert(sizeof p - offsetof(SideProfileRec, szProfile) - sizeof p.byUnused226 ==
                  offsetof(SidesFileRec, szFlag) - offsetof(SidesFileRec, szArmySet));
    std::memcpy(p.szProfile, d.szArmySet, offsetof(SidesFileRec, szFlag) - offsetof(SidesFileRec, szArmySet));
    return writeRecordFile(path, p);
}

} // namespace

bool buildScenarioSides(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("sides.txt", file, true)) return false;
    // Indexed by side number, not by order in the file. A side that isn't given stays all zero,
    // with bInGame 0, and is still written, so that record N is side N.
    SidesFileRec rec[kSides]{};
    bool given[kSides] = {};
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        // Only a single digit passes: "8" gives 8, while "9", "12" and an empty id give -1 and are
        // refused before s is used as an index.
        const int s = r.id.size() == 1 && r.id[0] >= '0' && r.id[0] <= '8' ? r.id[0] - '0' : -1;
        if (r.kind != "side" || s < 0 || given[s]) {
            f.failRecord("expected [side N] with N 0-8 (8 the neutral side), each once");
            ok = false;
            continue;
        }
        given[s] = true;
        SidesFileRec& d = rec[s];
        d.bInGame = 1;
        f.text("name", d.szName);
        f.text("long name", d.szLongName);
        f.textList("shields", d.szShield);
        f.text("base", d.szBase);
        f.number("stack max", d.nStackMax, 1, 8);
        f.number("mana kind", d.nManaKind, 0, 3);
        f.number("mana max", d.nManaMax, 0, 500);
        f.number("mana", d.nMana, 0, 500);
        const int controller = f.choice("controller", kControllers);
        // The choice is an index into kControllers, so "off" is stored as 3. "person" is index 4
        // but is stored as 0xFFFF.
        d.nController = controller == 4 ? 0xFFFF : static_cast<uint16_t>(controller);
        f.number("gold", d.nGold, 0, 32000);
        d.bHireAllies = f.flag("hire allies");
        d.bSellItems = f.flag("sell items");
        d.bStartHero = f.flag("start hero");
        d.bStrengthBonus = f.flag("strength bonus");
        f.text("army set", d.szArmySet);
        f.textList("army types", d.szArmyType);
        f.textList("ally types", d.szAllyType, false);
        f.textList("special types", d.szSpecialType, false);
        f.text("extra type", d.szExtraType);
        f.textList("hero classes", d.szHeroClass, s != kNeutralSide);
        f.text("flag", d.szFlag);
        const int colour = s; // sides keep their colour whatever the scenario
        // A type's slot follows from its place in the list, so the third ally type goes to
        // kFirstAllySlot + 2. An empty name leaves its slot unused and doesn't move the ones after
        // it.
        auto types = [&](const char* key, char(*names)[9], int count, int firstSlot) {
            for (int i = 0; i < count; ++i)
                if (names[i][0]) loadType(b, f, key, s, firstSlot + i, fieldText(names[i]));
        };
        types("army types", d.szArmyType, 8, 0);
        types("ally types", d.szAllyType, 4, kFirstAllySlot);
        types("special types", d.szSpecialType, 3, kFirstSpecialSlot);
        types("extra type", &d.szExtraType, 1, kExtraSlot);
        if (!d.szArmyType[0][0]) f.fail("army types", "a side has an army type in slot 0");
        if (s == kNeutralSide && d.szHeroClass[0][0])
            f.fail("hero classes", "the neutral side has no hero classes");
        // The order of adding matters: buildHeroes stores a hero's class as its index in this
        // list.
        for (const auto& hc : d.szHeroClass) {
            if (!hc[0]) continue;
            if (!std::filesystem::exists(kindFile(b.ctx, FILE_KIND_HERO, fieldText(hc), "HER")))
                f.fail("hero classes", "hero class '" + fieldText(hc) + "' is not in data/hero/");
            if (s < kPlayingSides) b.heroClass[s].push_back(fieldText(hc));
        }
        // The name is checked before it becomes part of a path. The picture is saved even if an
        // earlier side failed, because the save stands before ok in the condition.
        if (!plainFileName(fieldText(d.szFlag)))
            f.fail("flag", "a flag is a plain file name");
        else
            ok = drawFlagPicture(ArtPalette(b.ctx.out), colour)
                     .save(kindFile(b.ctx, FILE_KIND_FLAGS, fieldText(d.szFlag), "BMP")) &&
                 ok;
        b.side[s].bInGame = 1;
        ok = f.finish() && ok;
    }
    int playing = 0;
    for (int s = 0; s < kPlayingSides; ++s) playing += given[s];
    if (playing < 2 || !given[kNeutralSide]) {
        reportSourceError(file.name, 0, "a scenario has two or more playing sides and the neutral side");
        ok = false;
    }
    // Reached with ok still true only when all records are good, so a rejected scenario leaves no
    // profile behind. The neutral side gets none.
    for (int s = 0; s < kPlayingSides && ok; ++s)
        if (given[s]) ok = writeSideProfile(b, rec[s]);
    if (!ok) return false;
    std::vector<uint8_t> bytes;
    for (const auto& r : rec) appendRecord(bytes, r);
    return writeGameFile(b.out / "SIDES.DAT", bytes);
}

} // namespace dv3data
