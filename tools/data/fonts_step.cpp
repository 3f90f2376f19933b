// Copies the game's fonts into FONTS\ of the game folder and writes the face map FONTS\FACES.TXT,
// from data/fonts/faces.txt (see there). Every face the font table names must be in the map.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

constexpr size_t kMaxFace = 31; // a font record's face field holds 31 characters

std::string upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Uses the error-code overloads, so file system failures are reported here instead of thrown. The
// copy is skipped when the folder cannot be made, which keeps the first error for the message. An
// existing target is replaced.
bool copyInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    if (!ec) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) reportSourceError(to.string(), 0, "cannot be written: " + ec.message());
    return !ec;
}

// The faces the font table names, with where.
bool checkFontTable(const DataContext& ctx, const std::vector<std::string>& faces) {
    // Goes through all the records before returning, so one run reports each missing face. The
    // comparison is exact, including upper and lower case.
    std::vector<SourceFile> files;
    if (!readSourceFolder(ctx.source, ctx.source / "resources", files)) return false;
    bool ok = true;
    for (const SourceFile& f : files)
        for (const SourceRecord& r : f.records) {
            if (r.kind != "font") continue;
            for (const SourceField& field : r.fields)
                if (field.key == "face" &&
                    std::find(faces.begin(), faces.end(), field.value) == faces.end()) {
                    reportSourceError(f.name, field.nLine,
                                      "face '" + field.value + "' is not in " +
                                          sourceName(ctx.source / "fonts" / "faces.txt"));
                    ok = false;
                }
        }
    return ok;
}

} // namespace

// Copies the fonts while collecting the face names and map lines, then checks the font table
// against those names, and writes FACES.TXT last. A failure before that leaves the map unwritten,
// though fonts already copied stay in the folder.
bool buildFonts(const DataContext& ctx) {
    const std::filesystem::path folder = ctx.out / "FONTS";
    std::vector<std::string> faces, lines;
    std::set<std::string> licences;
    bool ok = forEachSourceRecord(ctx, "fonts", "face", [&](const SourceFile& file, const SourceRecord& rec) {
        FieldReader r(file, rec);
        const std::filesystem::path font = r.value("file");
        const std::string package = r.value("package");
        if (!r.finish()) return false;
        // The limit is the font record's, since the table refers to a face by this name.
        if (rec.id.empty() || rec.id.size() > kMaxFace) {
            r.failRecord("a face name has 1 to 31 characters");
            return false;
        }
        if (!std::filesystem::is_regular_file(font)) {
            r.fail("file", font.string() + " is missing: install the package " + package +
                               " (tools/install-deps.sh)");
            return false;
        }
        const std::string name = upper(font.filename().string());
        if (!copyInto(font, folder / name)) return false;
        // The package's licence travels with its fonts.
        const std::filesystem::path licence = std::filesystem::path("/usr/share/doc") / package / "copyright";
        // Several faces may share a package; the insert succeeds only for the first, so the
        // licence is looked for and copied once.
        if (licences.insert(package).second && (!std::filesystem::is_regular_file(licence) ||
                                                !copyInto(licence, folder / (upper(package) + ".TXT")))) {
            r.fail("package", "no licence of " + package + " at " + licence.string());
            return false;
        }
        faces.push_back(rec.id);
        // The face keeps its spelling, while the file name is the upper-case one just written: a
        // face Sample from sample.ttf gives "Sample = SAMPLE.TTF".
        lines.push_back(rec.id + " = " + name);
        return true;
    });
    if (ok && faces.empty()) {
        reportSourceError(sourceName(ctx.source / "fonts"), 0, "names no face");
        ok = false;
    }
    return ok && checkFontTable(ctx, faces) && writeCrLfText(folder / "FACES.TXT", lines);
}

} // namespace dv3data
