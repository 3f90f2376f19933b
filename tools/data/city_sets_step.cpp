// CITY\: one ".CIT" record (the four level names) per [cityset NAME] of data/cities/, and the
// set's city sheet CITY\NAME.BMP.
#include "tools/data/art_places.h"
#include "tools/data/game_output.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"
#include "world/scenario_file_records.h"

namespace dv3data {

bool buildCitySetFiles(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    return forEachSourceRecord(ctx, "cities", "cityset", [&](const SourceFile& file, const SourceRecord& r) {
        FieldReader f(file, r);
        CitySetFileRec rec{};
        // The id becomes the name of both output files, so it has to be a plain file name.
        if (!plainFileName(r.id)) f.failRecord("a city set is named by its file: 1-8 letters or digits");
        f.textList("levels", rec.szLevel);
        // The record starts zeroed, so an empty fourth name means that fewer than four were given.
        if (!rec.szLevel[3][0]) f.fail("levels", "a city set names its four levels (razed, then 1-3)");
        // The colours are read before finish() so that an error in them also stops the record;
        // neither file is written then.
        const Rgb8 stone = readColour(f, "stone"), roof = readColour(f, "roof");
        if (!f.finish()) return false;
        // The sheet is drawn only once the record has been written.
        return writeRecordFile(kindFile(ctx, FILE_KIND_CITY, r.id, "CIT"), rec) &&
               drawCitySheet(palette, stone, roof).save(kindFile(ctx, FILE_KIND_CITY, r.id, "BMP"));
    });
}

} // namespace dv3data
