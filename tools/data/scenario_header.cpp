// SCENARIO.DAT, MISC.DAT and TERRAIN.DAT from scenario.txt.
#include "setup/game_options.h"
#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/options_records.h"
#include "world/scenario_file_records.h"
#include "world/scenario_header_records.h"
#include <cstring>

namespace dv3data {

namespace {

// Names of type files the scenario uses, each of which an earlier step must have written.
std::vector<std::string> typeNames(ScenarioBuild& b, FieldReader& f, const char* key, char (*fields)[9],
                                   int count, int32_t kind, const char* ext) {
    // The two-dimensional array goes on as one flat block: `count` names of 9 bytes each, one
    // behind the other.
    f.textList(key, &fields[0][0], 9, count, true);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // Empty slots stay in the list, so a name's index equals its slot in the record. Ruins,
        // sites and cities later store that index: a type in the third slot is saved as 2, even if
        // the second slot is empty.
        names.push_back(fieldText(fields[i]));
        if (!names.back().empty() && !std::filesystem::exists(kindFile(b.ctx, kind, names.back(), ext)))
            f.fail(key, "'" + names.back() + "' has no " + ext + " file (data/" +
                            (kind == FILE_KIND_RUINS   ? "ruins"
                             : kind == FILE_KIND_SITES ? "sites"
                                                       : "cities") +
                            "/)");
    }
    return names;
}

} // namespace

// Sets b.sName, b.terrain, b.out and the type, set and guardian lists, which the later parts read,
// so this part has to run before them.
bool buildScenarioHeader(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("scenario.txt", file, true)) return false;
    bool ok = true;
    ScenarioFileRec scen{};
    MiscFileRec misc{};
    int guardians = 0;
    std::string world;
    int optionsPreset = -1;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        if (r.kind == "scenario") {
            b.sName = f.value("folder");
            if (!plainFileName(b.sName, sizeof scen.szFolder - 1))
                f.fail("folder", "a scenario folder is a plain name of 1-11 letters or digits");
            setField(scen.szFolder, b.sName);
            f.text("title", scen.szTitle);
            f.text("subtitle", scen.szSubtitle, false);
            f.text("description", scen.szDescription);
            b.terrain = b.terrains->findSet(f.value("terrain set"));
            if (!b.terrain) f.fail("terrain set", "no [set] of data/terrain/ has that name");
            f.text("money prefix", misc.szMoneyPrefix, false);
            f.text("money suffix", misc.szMoneySuffix, false);
            f.number("bonus cap", misc.nBonusCap, 1, 5);
            b.ruinTypes = typeNames(b, f, "ruin types", misc.szRuinType, 8, FILE_KIND_RUINS, "RUI");
            b.siteTypes = typeNames(b, f, "site types", misc.szSiteType, 8, FILE_KIND_SITES, "SIT");
            b.citySets = typeNames(b, f, "city sets", misc.szCitySet, 4, FILE_KIND_CITY, "CIT");
            if (f.has("world")) {
                world = f.value("world");
                if (world.empty() || world.size() > 8) f.fail("world", "a world name has 1-8 characters");
            }
            // -1 is the default and means that no OPT.DAT is written; 0 to 4 pick a preset.
            optionsPreset = static_cast<int>(f.number("options preset", -1, 4, false, -1));
        } else if (r.kind == "guardian") {
            if (guardians == 8)
                f.failRecord("a scenario has at most eight guardians");
            else {
                GuardianRec& g = misc.Guardian[guardians++];
                if (!setField(g.szName, r.id) || r.id.empty())
                    f.failRecord("a guardian's name has 1-15 characters");
                f.number("strength", g.nStrength, 1, 9);
                // Pushed in step with misc.Guardian, because a ruin stores its guardian as an
                // index into this list.
                b.guardians.push_back(r.id);
            }
        } else {
            f.failRecord("unknown record [" + r.kind + "]");
        }
        // finish() stands first so that it still runs for this record when an earlier one has
        // failed. The same order is used in the other parts.
        ok = f.finish() && ok;
    }
    // b.terrain also stays null when the file holds no [scenario] record, and the TERRAIN.DAT
    // write below dereferences it.
    if (!ok || !b.terrain) return false;
    b.out = scenarioFolder(b.ctx, b.sName);
    bool extras = true;
    if (!world.empty()) {
        char name[9] = {}; // 1-8 characters, checked above; the ninth byte ends the name
        world.copy(name, sizeof name - 1);
        // The full nine bytes are written whatever the length: a five-letter name is followed by
        // four zero bytes.
        extras = writeGameFile(b.out / "WORLD.DAT", name, sizeof name);
    }
    if (optionsPreset >= 0) {
        // The scenario's own options (OPT.DAT), made by the game's own presets.
        const OptionsRec kept = g.Options;
        // The preset works on the shared g.Options, so the old value is put back after the write.
        // Otherwise the scenario's options would stay in force for whatever runs next.
        applyOptionsPreset(static_cast<int16_t>(optionsPreset));
        // The write comes before `extras` in the condition, so OPT.DAT is still attempted when
        // WORLD.DAT failed.
        extras = writeRecordFile(b.out / "OPT.DAT", g.Options) && extras;
        g.Options = kept;
    }
    // These writes stop at the first failure, while a failed extra file only turns the result to
    // false at the end.
    return writeRecordFile(b.out / "SCENARIO.DAT", scen) && writeRecordFile(b.out / "MISC.DAT", misc) &&
           writeRecordFile(b.out / "TERRAIN.DAT", b.terrain->rec) && extras;
}

} // namespace dv3data
