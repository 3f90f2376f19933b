// RUINS\: one ".RUI" record per [ruin NAME] of data/ruins/ and its picture; SITES\: one ".SIT"
// record per [site NAME] of data/sites/ and its picture. A type's name is its file and picture name.
#include "tools/data/art_places.h"
#include "tools/data/game_output.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"
#include "world/ruin_site_records.h"

namespace dv3data {

bool buildRuinSiteTypeFiles(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    const bool ruins =
        forEachSourceRecord(ctx, "ruins", "ruin", [&](const SourceFile& file, const SourceRecord& r) {
            FieldReader f(file, r);
            RuinTypeRec rec{};
            if (!plainFileName(r.id)) f.failRecord("a ruin type is named by its file: 1-8 letters or digits");
            setField(rec.szPicture, r.id);
            // Set: once searched, the ruin no longer stands in front of the armies on it.
            rec.nPictureKind = f.flag("falls when searched") ? 1 : 0;
            const int art = f.choice("art", ruinArtNames());
            const Rgb8 colour = readColour(f, "colour");
            if (!f.finish()) return false;
            return writeRecordFile(kindFile(ctx, FILE_KIND_RUINS, r.id, "RUI"), rec) &&
                   drawRuinPicture(palette, static_cast<RuinArt>(art), colour)
                       .save(kindFile(ctx, FILE_KIND_RUINS, r.id, "BMP"));
        });
    const bool sites =
        forEachSourceRecord(ctx, "sites", "site", [&](const SourceFile& file, const SourceRecord& r) {
            FieldReader f(file, r);
            SiteTypeRec rec{};
            if (!plainFileName(r.id)) f.failRecord("a site type is named by its file: 1-8 letters or digits");
            setField(rec.szName, r.id);
            readBonus(f, "bonus", rec.Bonus, true);
            rec.bRazable = f.flag("razable") ? 1 : 0;
            // The map view animates a standing site fast with flag 4 and a razed one with flag 5.
            rec.bCellFlag4 = f.flag("fast animation") ? 1 : 0;
            rec.bCellFlag5 = f.flag("fast animation razed") ? 1 : 0;
            const int art = f.choice("art", siteArtNames());
            const Rgb8 colour = readColour(f, "colour");
            if (!f.finish()) return false;
            return writeRecordFile(kindFile(ctx, FILE_KIND_SITES, r.id, "SIT"), rec) &&
                   drawSitePicture(palette, static_cast<SiteArt>(art), colour)
                       .save(kindFile(ctx, FILE_KIND_SITES, r.id, "BMP"));
        });
    return ruins && sites;
}

} // namespace dv3data
