/*
 * Builds a new game by running a fixed table of steps, each an int function that returns 0 to
 * refuse. loadScenario fills the save header, then walks the table and stops at the first refusal
 * with a reason recorded. The steps work on shared globals, above all g, so their order matters:
 * the reset of the old game comes first and finishWorld last. Only when every step has passed are
 * the views placed and the main screen opened.
 */
#include "world/scenario_loader.h"

#include <cstring>
#include <string>

#include "engine/application.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "world/campaign_state.h"
#include "world/city_files.h"
#include "world/diplomacy_setup.h"
#include "world/game_file_error.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/item_files.h"
#include "world/map_files.h"
#include "world/map_stamping.h"
#include "world/misc_file.h"
#include "world/picture_binding.h"
#include "world/ruin_contents.h"
#include "world/ruin_discovery.h"
#include "world/ruin_site_files.h"
#include "world/rule_services.h"
#include "world/save_header.h"
#include "world/scenario_load_services.h"
#include "world/side_type_files.h"
#include "world/starting_forces.h"
#include "world/terrain_files.h"
#include "world/world_services.h"

namespace {

constexpr uint16_t kCaptionGroup = 164;

// One screen width: the three view arrays go to placeViews unchanged, and pictures holds the
// bitmap ids for reloadScreenPictures.
struct ViewLayout {
    int16_t nWidth;
    int16_t map[4];
    int16_t strategic[4];
    int16_t status[4];
    int32_t pictures[4]; // reloaded in this order
};
constexpr ViewLayout kLayouts[] = {
    {640, {0, 0, 528, 480}, {534, 4, 100, 125}, {530, 242, 107, 237}, {90, 91, 92, 93}},
    {800, {0, 0, 576, 576}, {588, 20, 200, 250}, {583, 383, 209, 131}, {148, 150, 151, 149}},
    {1024, {0, 0, 816, 768}, {820, 20, 200, 250}, {815, 384, 209, 131}, {152, 154, 155, 153}},
};

// The width must match exactly; 1280, for instance, gives null instead of the nearest layout, and
// both callers then skip their layout work.
const ViewLayout* layoutForScreen() {
    for (const ViewLayout& layout : kLayouts)
        if (layout.nWidth == gScreenWidth) return &layout;
    return nullptr;
}

// For optional functions without arguments; a result would be dropped.
template <typename F>
void callIfSet(F* f) {
    if (f) f();
}

// Runs before the first step, so it reads g.Options and g.nCampaignScenario as they stand before
// startNewGame resets the game state.
void resetSaveHeader() {
    std::memset(&gSaveHeader, 0, sizeof gSaveHeader);
    gSaveHeader.dwSeed = static_cast<uint32_t>(xRollDice(1, 10000, 0));
    if (optPlayByEmail(g.Options)) {
        gSaveHeader.nMode = SAVE_MODE_EMAIL;
    } else if (gNet.nPlayers > 1) {
        gSaveHeader.nMode = SAVE_MODE_NETWORK;
        callWorldService(gWorldServices.applyNetGameName);
    }
    // Tested last so that a campaign overrides the e-mail or network mode set above.
    if (gCampaign[0] != '\0') {
        gSaveHeader.nMode = SAVE_MODE_CAMPAIGN;
        gSaveHeader.nCampaignScenario = g.nCampaignScenario;
    }
}

// Step 1: nothing of an earlier game survives in g or the map beside it.
int startNewGame() {
    ScenarioLoadServices& s = gScenarioLoadServices;
    resetGameStateForScenario();
    resetRuinDiscovery();
    // The result is ignored, so combat options that fail to load do not stop the new game.
    if (s.loadCombatOptions) s.loadCombatOptions();
    // Comes after resetGameStateForScenario so that what it writes to g.Side stands.
    resetSides();
    callIfSet(s.initTurnSequencer);
    callWorldService(gWorldServices.clearKillCounts);
    callIfSet(s.clearArmyAdvancedNotices);
    callIfSet(s.resetAttackReports);
    callWorldService(gWorldServices.resetVideoMilestones);
    g.nArmy = 0;
    return 1;
}

int loadCitiesStep() {
    // The && stops at the first failure: loadCityIni does not run when loadCities fails. The ruin,
    // site and hero steps work the same way.
    return loadCities() && loadCityIni();
}
int loadRuinsStep() {
    return loadRuinTypes() && loadRuins();
}
int loadSitesStep() {
    return loadSiteTypes() && loadSites();
}
int loadHeroesStep() {
    return loadHeroIni() && clearQuests();
}
int loadItemsStep() {
    // Neither of these two calls can refuse the step; only loadDiplomacy decides its result, which
    // is why the table names DIPLOM.INI for it.
    loadItemsAndRuinContents();
    revealHiddenRuinsByArea();
    return loadDiplomacy();
}
int loadTerrainStep() {
    return loadTerrainSet(true);
}
int bindSideFlagsStep() {
    bindSideFlags();
    return 1;
}

void reloadScreenPictures() {
    const ViewLayout* layout = layoutForScreen();
    // A width without a layout leaves the pictures as they are.
    if (!layout) return;
    for (int32_t id : layout->pictures) {
        unloadBitmapById(id);
        loadBitmapById(id);
    }
}

int finishWorld() {
    // Runs over kSides, not kPlayingSides, so the neutral side gets its shield too.
    for (int16_t side = 0; side < kSides; ++side) callWorldService(gWorldServices.composeSideShield, side);
    callWorldService(gWorldServices.initExploration);
    resetHistoryEvents();
    callIfSet(gScenarioLoadServices.readSurrenderRules);
    reloadScreenPictures();
    callIfSet(gWorldRuleServices.resetPathCaches);
    resetMoveUndo();
    callWorldService(gWorldServices.aiReset, uint16_t{1}, uint16_t{1});
    return 1;
}

// One row of the load: the caption and percentage are shown before pfnRun is called, so the
// percentage marks the start of a step, not its end.
struct LoadStep {
    uint16_t nCaption;
    int16_t nPercent;
    int (*pfnRun)();
    const char* szWhat; // what the step reads, for the reason of a refusal
};
// Run from top to bottom. MAP.DAT, for example, loads while the window shows 55, and
// stampMapFeatures waits until the city, ruin and site steps have passed. A new step needs a place
// in this order and a percentage between its neighbours'.
constexpr LoadStep kSteps[] = {
    {11, 5, startNewGame, "the new game"},
    {12, 10, loadTerrainStep, "TERRAIN.DAT and its terrain files"},
    {13, 15, loadMiscFile, "MISC.DAT"},
    {4, 20, loadSideTypes, "the army types and hero classes"},
    {8, 40, bindSideFlagsStep, "the side flags"},
    {5, 50, loadCitySets, "the city sets"},
    {14, 55, loadMapFile, "MAP.DAT"},
    {15, 60, loadCitiesStep, "CITY.DAT or CITY.INI"},
    {16, 65, loadRuinsStep, "the ruin types or RUIN.DAT"},
    {17, 70, loadSitesStep, "the site types or SITE.DAT"},
    {18, 75, stampMapFeatures, "the map features"},
    {19, 80, loadArmyIni, "ARMY.INI"},
    {20, 85, loadHeroesStep, "HERO.INI"},
    {21, 90, loadItemsStep, "DIPLOM.INI"},
    {10, 95, finishWorld, "the start of the game"},
};

} // namespace

// Reads g.Options and each side's bInGame and nController, so these must be set beforehand. Sides
// from kPlayingSides up keep their bInGame and bAlive but get the other defaults.
int resetSides() {
    const bool hidden = optHiddenMap(g.Options) != 0;
    for (int side = 0; side < kSides; ++side) {
        SideRec& s = g.Side[side];
        if (side < kPlayingSides) {
            if (!s.bInGame)
                s.bAlive = 0;
            else if (s.nController == kControllerOff)
                s.bAlive = s.bInGame = 0;
        }
        // Each entry holds its own index, 0 to 16.
        for (uint16_t k = 0; k < 17; ++k) s.nArmyOrder[k] = k;
        s.bMapRevealed = hidden ? 0 : 1;
        s.bBankrupt = 0;
    }
    return 1;
}

bool placeMainScreenViews() {
    // An unknown width or an empty placeViews counts as success and still reaches startMovement.
    if (const ViewLayout* l = layoutForScreen()) {
        if (gWorldServices.placeViews && !gWorldServices.placeViews(l->map, l->strategic, l->status))
            return false;
    }
    callIfSet(gScenarioLoadServices.startMovement);
    return true;
}

void resetMoveUndo() {
    callWorldService(gWorldServices.discardMoveUndo);
}

int loadScenario() {
    // Lives until the function returns, so it spans the steps, the layout and the opening of the
    // main screen.
    const xcSharedStateWriter loader("the scenario loader");
    callWorldService(gWorldServices.progressBegin, gTextTable.xGetString(kCaptionGroup, 0));
    resetSaveHeader();
    for (const LoadStep& step : kSteps) {
        callWorldService(gWorldServices.progressSet, gTextTable.xGetString(kCaptionGroup, step.nCaption),
                         step.nPercent);
        clearGameFileError(); // a reader that fell back on a default before is no reason
        if (!step.pfnRun()) {
            // A reason the reader recorded is more exact and is kept. If loadMapFile returns 0
            // without one, the text becomes "MAP.DAT could not be read".
            if (lastGameFileError().empty())
                setGameFileError(std::string(step.szWhat) + " could not be read");
            callWorldService(gWorldServices.progressEnd);
            return 0;
        }
    }
    // Drops what the last step may have recorded although it passed, so success leaves no stale
    // reason.
    clearGameFileError();
    callWorldService(gWorldServices.progressSet, gTextTable.xGetString(kCaptionGroup, 22), int16_t{100});
    callWorldService(gWorldServices.progressEnd);
    callWorldService(gWorldServices.suspendTurnTimer);

    if (!placeMainScreenViews()) {
        setGameFileError("the main screen could not be laid out");
        callWorldService(gWorldServices.progressEnd);
        return 0;
    }
    // True for the 800 and 1024 layouts, false for 640.
    callWorldService(gWorldServices.prepareStrategicImages, gScreenWidth > 640);
    callIfSet(gScenarioLoadServices.applyStoredPreferences);
    // The installed function replaces the world service; only one of the two is called.
    if (gScenarioLoadServices.openMainScreen)
        gScenarioLoadServices.openMainScreen();
    else
        callWorldService(gWorldServices.openMainScreen, int16_t{0});
    return 1;
}
