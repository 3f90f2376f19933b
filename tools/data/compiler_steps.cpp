/*
 * Gathers the build steps, defined across several sources, into one constant table of names and
 * function pointers, and hands it out as a read-only view. Nothing runs here: the caller walks the
 * table and passes its DataContext to each step.
 */
#include "tools/data/compiler_steps.h"

#include "tools/data/engine_steps.h"
#include "tools/data/world_steps.h"

namespace dv3data {

// These declarations stay outside the unnamed namespace below, since inside it they would name
// functions local to this file and the link would fail.
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
bool buildSetupData(const DataContext& ctx);
bool buildKeysAndHelp(const DataContext& ctx);
bool buildNoticeArt(const DataContext& ctx);
bool buildProgramIcon(const DataContext& ctx);
bool buildWarWindowsData(const DataContext& ctx);
bool buildHeroArt(const DataContext& ctx);
bool buildStatusBarArt(const DataContext& ctx);
bool buildMapPopupsArt(const DataContext& ctx);
bool buildProductionArt(const DataContext& ctx);
bool buildSoundEffects(const DataContext& ctx);
bool buildMusic(const DataContext& ctx);
bool buildVideos(const DataContext& ctx);
bool buildEventVideos(const DataContext& ctx);
bool buildDialogPictures(const DataContext& ctx);
bool buildCredits(const DataContext& ctx);
bool buildShields(const DataContext& ctx);

namespace {

// Row order is run order. The palette leads because art steps such as credits construct their
// ArtPalette from ctx.out, the folder being built.
const NamedStep kSteps[] = {
    {"palette", buildPalette},
    {"resources", buildResources},
    {"fonts, texts and control art", buildEngineData},
    {"world files", buildWorldFiles},
    {"set-up screens", buildSetupData},
    {"key bindings and help", buildKeysAndHelp},
    {"turn notices' art", buildNoticeArt},
    {"window icon", buildProgramIcon},
    {"windows of the rules", buildWarWindowsData},
    {"heroes' windows' art", buildHeroArt},
    {"status bar art", buildStatusBarArt},
    {"map popups' art", buildMapPopupsArt},
    {"production screen's art", buildProductionArt},
    {"sound effects", buildSoundEffects},
    {"music", buildMusic},
    {"animations and videos", buildVideos},
    {"event videos", buildEventVideos},
    {"dialogs' pictures, advisors and side profiles", buildDialogPictures},
    {"credits", buildCredits},
    {"shields", buildShields},
};

} // namespace

std::span<const NamedStep> compilerSteps() {
    // The span takes its length from the array, so a new row needs no count changed, and it stays
    // valid because kSteps has static storage.
    return kSteps;
}

} // namespace dv3data
