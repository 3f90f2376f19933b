// RANDOM\<set>\: the template folders random maps copy their world files from, one per folder of
// data/random/ (its template.txt, cityname.txt and ruinname.txt).
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/data/game_output.h"
#include "tools/data/random_strat_art.h"
#include "tools/data/source_parser.h"
#include "tools/data/terrain_sources.h"
#include "tools/data/world_steps.h"

namespace dv3data {

namespace {

// A name-rule file: a "[RULES]" section and Windows-1252 lines, written with CR LF.
bool copyNameRules(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Opened in binary so that line ends arrive unchanged and are handled below. Nothing is
    // written until every line has passed, so a bad source leaves the existing output alone.
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        reportSourceError(sourceName(from), 0, "is missing");
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string text;
        // The length is measured after conversion: an accented letter of two UTF-8 bytes counts as
        // one character.
        if (!gameTextFromUtf8(line, text) || text.size() > 79) {
            reportSourceError(sourceName(from), n, "is no game text of at most 79 characters");
            return false;
        }
        lines.push_back(text);
    }
    // The whole line has to match, so a trailing space or lower case makes the section count as
    // absent.
    if (std::find(lines.begin(), lines.end(), "[RULES]") == lines.end()) {
        reportSourceError(sourceName(from), 0, "has no [RULES] section");
        return false;
    }
    return writeCrLfText(to, lines);
}

// Checks each template record, then fills the output folder from three places: the terrain set,
// the already built scenario it names, and the name rules beside template.txt. The scenario
// therefore has to be built before this runs.
bool buildTemplate(const DataContext& ctx, const TerrainSources& terrains,
                   const std::filesystem::path& source) {
    SourceFile file;
    if (!readSourceFile(ctx.source, source / "template.txt", file)) return false;
    bool ok = true;
    for (const SourceRecord& r : file.records) {
        if (r.kind != "template") {
            reportSourceError(file.name, r.nLine, "unknown record [" + r.kind + "]");
            ok = false;
            continue;
        }
        FieldReader f(file, r);
        const std::string world = f.value("world files from");
        const std::string setName = f.value("terrain set");
        // May be null; the failure noted here has to make finish() return false, because set->rec
        // is read further down.
        const TerrainSetSource* set = terrains.findSet(setName);
        if (!set) f.fail("terrain set", "'" + setName + "' is no terrain set");
        std::string folderName = source.filename().string();
        std::transform(folderName.begin(), folderName.end(), folderName.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        const std::filesystem::path out = ctx.out / "RANDOM" / folderName;
        const std::filesystem::path from = scenarioFolder(ctx, world);
        if (!std::filesystem::is_directory(from))
            f.fail("world files from", "'" + world + "' is no built scenario");
        // finish() comes first so that it runs for every template record. `ok` carries over
        // between records, so after one failure the later ones are still checked but write
        // nothing.
        ok = f.finish() && ok;
        if (!ok) continue;
        std::filesystem::create_directories(out);
        // From here each writer stands left of `&& ok`, so one failure does not keep the others
        // from running and reporting.
        ok = writeRecordFile(out / "TERRAIN.DAT", set->rec) && ok;
        ok = buildRandomStratFiles(out, ArtPalette(ctx.out), terrains, *set) && ok;
        for (const auto& e : std::filesystem::directory_iterator(from)) {
            std::string name = e.path().filename().string();
            std::string upper = name;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
            // Compared in upper case, so the scenario's files are found however they are spelt,
            // yet each copy keeps its own spelling. The scenario's TERRAIN.DAT is left out because
            // the set has just supplied one.
            const bool wanted = upper == "SIDES.DAT" || upper == "ITEM.DAT" || upper == "MISC.DAT" ||
                                upper.rfind("HERONM", 0) == 0;
            if (!wanted) continue;
            std::error_code ec;
            std::filesystem::copy_file(e.path(), out / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            // A failed copy is reported and the loop goes on, so one run names every file that
            // could not be written.
            if (ec) {
                reportSourceError(sourceName(out / name), 0, "cannot be written: " + ec.message());
                ok = false;
            }
        }
        ok = copyNameRules(source / "cityname.txt", out / "CITYNAME.TXT") && ok;
        ok = copyNameRules(source / "ruinname.txt", out / "RUINNAME.TXT") && ok;
    }
    return ok;
}

} // namespace

bool buildRandomTemplates(const DataContext& ctx) {
    TerrainSources terrains;
    if (!readTerrainSources(ctx, terrains)) return false;
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    // If the folder cannot be opened, the error code form yields no entries instead of throwing,
    // and the step succeeds with nothing to build.
    for (const auto& e : std::filesystem::directory_iterator(ctx.source / "random", ec))
        if (e.is_directory()) folders.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of building and of messages the same
    // between runs.
    std::sort(folders.begin(), folders.end());
    bool ok = true;
    for (const auto& folder : folders) ok = buildTemplate(ctx, terrains, folder) && ok;
    return ok;
}

} // namespace dv3data
