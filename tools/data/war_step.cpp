// The files of the rules' windows: the dialog panels, the vectoring help pages (DATA\VECTOR.TXT,
// DATA\VMOVEALL.TXT from data/help/) and one TERRAIN\SUBTYPE\NAME.STT record per bonus terrain of
// data/subtypes/ ([subtype NAME] with its "short" and "long" names).
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "world/file_folders.h"

namespace dv3data {
namespace {

#pragma pack(push, 1)
// The record goes to disk as it lies in memory, so field order and sizes are the file format: 9 +
// 16 + 16 = 41 bytes.
struct SubtypeRec {
    char szFile[9];
    char szShort[16];
    char szLong[16];
};
#pragma pack(pop)
static_assert(sizeof(SubtypeRec) == 41);

bool buildSubtypes(const DataContext& ctx) {
    return forEachSourceRecord(
        ctx, "subtypes", "subtype", [&](const SourceFile& file, const SourceRecord& rec) {
            FieldReader f(file, rec);
            // Zeroing the record ends szFile with a null even for a name of the full 8 characters,
            // and leaves no stray bytes in the file.
            SubtypeRec r{};
            // The name is also used as the file's name, hence the ban on separators, colons, dots
            // and spaces.
            if (rec.id.empty() || rec.id.size() > 8 || rec.id.find_first_of("\\/:. ") != std::string::npos)
                f.failRecord("a bonus terrain is [subtype NAME], NAME a plain name of 1-8 characters");
            else
                std::memcpy(r.szFile, rec.id.data(), rec.id.size());
            f.text("short", r.szShort);
            f.text("long", r.szLong);
            // Nothing is written unless finish() accepts the record.
            return f.finish() && writeRecordFile(kindFile(ctx, FILE_KIND_TERRAIN_SUBTYPE, rec.id, "STT"), r);
        });
}

// Counted on the converted text, not on the UTF-8 source. The error message in copyHelp spells the
// number out as well.
constexpr size_t kHelpLine = 79;

bool copyHelp(const DataContext& ctx, const char* from, const char* to) {
    const std::string shown = std::string("data/help/") + from;
    std::ifstream in(ctx.source / "help" / from, std::ios::binary);
    if (!in) {
        reportSourceError(shown, 0, "is missing");
        return false;
    }
    std::vector<std::string> lines;
    std::string line, game;
    bool ok = true;
    for (int n = 1; std::getline(in, line); ++n) {
        // The file is read as binary, so a carriage return is dropped here; sources with either
        // kind of line ending give the same result.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!gameTextFromUtf8(line, game) || game.size() > kHelpLine) {
            reportSourceError(shown, n, "holds characters the game cannot show or is over 79 characters");
            // Reading goes on after a bad line so that one run reports them all, while the cleared
            // flag keeps the file from being written.
            ok = false;
        }
        lines.push_back(game);
    }
    return ok && writeCrLfText(ctx.out / "DATA" / to, lines);
}

bool buildPanels(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    // The chain stops at the first panel that fails.
    return dialogPanel(pal, art, 520, 300, "BUYDLG.BMP") && dialogPanel(pal, art, 460, 300, "MERCDLG.BMP") &&
           dialogPanel(pal, art, 360, 190, "MEDALDLG.BMP") &&
           dialogPanel(pal, art, 520, 240, "CAPTDLG.BMP") && dialogPanel(pal, art, 440, 300, "PLUNDLG.BMP") &&
           dialogPanel(pal, art, 560, 330, "VECTDLG.BMP") && dialogPanel(pal, art, 232, 330, "VGRPDLG.BMP");
}

} // namespace

bool buildWarWindowsData(const DataContext& ctx) {
    // The results are kept and joined only at the end, so a fault in the subtypes does not keep
    // the help pages and panels from being tried in the same run.
    const bool subtypes = buildSubtypes(ctx);
    const bool help =
        copyHelp(ctx, "vector.txt", "VECTOR.TXT") && copyHelp(ctx, "vmoveall.txt", "VMOVEALL.TXT");
    return buildPanels(ctx) && subtypes && help;
}

} // namespace dv3data
