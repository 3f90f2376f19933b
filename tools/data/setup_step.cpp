// The set-up screens' files: the worlds of data/worlds/ (WORLD\<FILE>.DAT: [world FILE] with its
// "name", at most 8 characters, which a scenario's "world" names, and its "display" name), the
// default options (DATA\OPTIONS.DAT, preset 0 of the game's own presets) and the screens' art.
#include <cstring>

#include "setup/game_options.h"
#include "setup/scenario_list.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "world/game_state.h"

namespace dv3data {

bool buildSetupArt(const DataContext& ctx);
bool buildMainScreenArt(const DataContext& ctx);
bool buildTurnSyncArt(const DataContext& ctx);
bool buildGameOverArt(const DataContext& ctx);
bool buildCampaignArt(const DataContext& ctx);

namespace {

bool buildWorlds(const DataContext& ctx) {
    std::vector<SourceFile> files;
    if (!readSourceFolder(ctx.source, ctx.source / "worlds", files)) return false;
    bool ok = true;
    for (const SourceFile& file : files)
        for (const SourceRecord& rec : file.records) {
            FieldReader f(file, rec);
            WorldFileRec w{};
            if (rec.kind != "world" || rec.id.empty() || rec.id.size() > 8)
                f.failRecord("a world is [world FILE], FILE a plain name of 1-8 characters");
            f.text("name", w.szName, 9, true);
            f.text("display", w.szDisplay);
            ok = f.finish() && ok && writeRecordFile(ctx.out / "WORLD" / (rec.id + ".DAT"), w);
        }
    return ok;
}

bool buildDefaultOptions(const DataContext& ctx) {
    const OptionsRec kept = g.Options;
    applyOptionsPreset(0);
    const bool ok = writeRecordFile(ctx.out / "DATA" / "OPTIONS.DAT", g.Options);
    g.Options = kept;
    return ok;
}

} // namespace

bool buildSetupData(const DataContext& ctx) {
    return buildWorlds(ctx) && buildDefaultOptions(ctx) && buildSetupArt(ctx) && buildMainScreenArt(ctx) &&
           buildTurnSyncArt(ctx) && buildGameOverArt(ctx) && buildCampaignArt(ctx);
}

} // namespace dv3data
