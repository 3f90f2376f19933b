// A loaded game brought up on the main screen, and the save's blocks of the map view, the
// mini-map and the turn timer.
#include "mapscreen/loaded_game_screen.h"

#include "ai/ai_player.h"
#include "dialogs/event_log.h"
#include "dialogs/progress_window.h"
#include "engine/dialog_stack.h"
#include "engine/file.h"
#include "engine/net_session.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_view.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_timer.h"
#include "net/chat.h"
#include "net/turn_sync.h"
#include "platform/clock.h"
#include "setup/campaign.h"
#include "setup/strat_map_images.h"
#include "world/campaign_state.h"
#include "world/city_files.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/ruin_site_files.h"
#include "world/rule_services.h"
#include "world/save_game.h"
#include "world/save_header.h"
#include "world/save_sections.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/side_type_files.h"
#include "world/starting_forces.h"
#include "world/terrain_files.h"

namespace {

constexpr uint32_t kMainScreenList = 10;
constexpr int32_t kShieldSheetBitmap = 7;

const char* text(uint16_t variant) {
    return gTextTable.xGetString(164, variant);
}

// An e-mail turn file shows its reader the moving side's capital; this machine's view stays.
void writeMapView(xcFile& file, uint16_t mode) {
    const bool email = mode == SAVE_MODE_EMAIL;
    const int16_t side = g.nCurSide;
    const int16_t capital = side >= 0 && side < kPlayingSides ? g.Side[side].nCapital : -1;
    // Without a valid capital for the moving side, an e-mail file gets this machine's view like an
    // ordinary save.
    if (!email || capital < 0 || capital >= g.nCity) return gMapView.save(file);
    int16_t x, y, w, h, px, py;
    // The view is read before centring and put back after the save, offsets px and py included, so
    // writing the file leaves the player's map where it was.
    gMapView.getVisibleArea(&x, &y, &w, &h, &px, &py);
    gMapView.centreOn(g.City[capital].nX, g.City[capital].nY, 0, 0);
    gMapView.save(file);
    gMapView.setOrigin(x, y, px, py);
}

uint32_t remainingTurnTime() {
    // The signed cast makes a passed deadline negative: 2000 ms late gives -2000 and so 0 is
    // saved, where an unsigned difference would be a huge time left.
    const int32_t left = static_cast<int32_t>(getTurnDeadline() - platform::msClock());
    return left < 0 ? 0 : static_cast<uint32_t>(left); // a deadline in its grace period has none left
}

void writeTurnTime(xcFile& file, uint16_t) {
    const uint32_t left = remainingTurnTime();
    file.xWrite(&left, sizeof left);
}

bool screenIsWide() {
    return gScreen && gScreen->xGetWidth() > 640;
}

// Tests the current dialog, so the answer changes once another list takes its place.
bool mainScreenIsUp() {
    return gDialogStack.xGetCurrentId() == kMainScreenList;
}

// Each path through showLoadedGame gets here once: rebindPictures ends with it, and the campaign
// and no-rebind branches call it themselves.
void finishProgress() {
    progressSet(text(3), 100);
    progressEnd();
}

void redrawMainScreen() {
    // Invalidated before the render so that map parts kept from the game shown before are drawn
    // anew.
    gMapView.invalidateAll();
    gMapView.render();
    gStrategicMap.setMode(22, -1);
    gStrategicMap.draw(1, -1, -1);
    gStatusBar.update(1);
    gStatusBar.draw();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    gEventLogPanel.clear();
}

// The pictures of the loaded game's terrain and types, as the scenario loader binds them.
void rebindPictures() {
    progressSet(text(4), 20);
    bindTerrainImages();
    for (int16_t side = 0; side < kSides; ++side) {
        // The neutral side is bound whatever its bInGame says; other sides are skipped when they
        // are out of the game.
        if (side != kNeutralSide && !g.Side[side].bInGame) continue;
        // Each count is capped by its block of slots, so a large one cannot run into the next
        // block: with nAllyTypes at 6, four ally pictures are bound.
        for (int16_t slot = 0; slot < g.nStdTypes[side] && slot < kFirstAllySlot; ++slot)
            bindArmyTypePicture(side, slot);
        progressAdvance(1);
        for (int16_t k = 0; k < g.nAllyTypes[side] && k < 4; ++k)
            bindArmyTypePicture(side, kFirstAllySlot + k);
        for (int16_t k = 0; k < g.nSpecialTypes[side] && k < 3; ++k)
            bindArmyTypePicture(side, kFirstSpecialSlot + k);
        if (g.nExtraTypes[side]) bindArmyTypePicture(side, kExtraSlot);
        progressAdvance(1);
        // Hero pictures are kept per playing side, so the neutral side gets none.
        if (side < kPlayingSides)
            for (int16_t c = 0; c < kHeroClasses; ++c) bindHeroClassPictures(side, c);
    }
    progressSet(text(5), 40);
    bindCitySetImages();
    progressSet(text(6), 50);
    bindRuinTypeImages();
    progressSet(text(7), 60);
    bindSiteTypeImages();
    unloadBitmapById(kShieldSheetBitmap);
    progressSet(text(8), 70);
    bindSideFlags();
    progressSet(text(9), 80);
    chatReset();
    aiReset(/*rebuild*/ 1, /*clear*/ 0); // the saved records stay; the graph comes from the loaded map
    progressSet(text(10), 90);
    finishProgress();
}

// The loaded game is as ready to play as a new one: a main screen that is not up yet gets its views
// laid out (which starts the movement); on the views already up the movement starts afresh.
bool readyMainScreen() {
    if (!mainScreenIsUp()) return placeMainScreenViews();
    if (gScenarioLoadServices.startMovement) gScenarioLoadServices.startMovement();
    return true;
}

// Does nothing for a side outside the playing range or one without a valid capital, leaving the
// view as it is.
void centreOnCapital(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    const int16_t capital = g.Side[side].nCapital;
    if (capital < 0 || capital >= g.nCity) return;
    gMapView.centreOn(g.City[capital].nX, g.City[capital].nY, 0, 0);
    gStrategicMap.draw(1, -1, -1);
}

// mainScreenOpen(1) skips the centring and fog work it does for a new game, so both are done here
// for the side to move. The viewing side is set first, and the turn banner comes last, over a
// finished map.
void bringUpEmailTurn(bool screenWasUp) {
    prepareStratMapImages(screenIsWide());
    if (!screenWasUp) mainScreenOpen(1);
    gEventLogPanel.clear();
    g.nViewSide = g.nCurSide;
    if (gWorldRuleServices.updateTurnViewMode) gWorldRuleServices.updateTurnViewMode();
    rebuildFog(g.nCurSide);
    applyExplorationView(g.nCurSide, 0);
    gStrategicMap.setMode(22, -1);
    gStrategicMap.draw(1, -1, -1);
    centreOnCapital(g.nCurSide);
    if (gWorldRuleServices.turnBannerOpen) gWorldRuleServices.turnBannerOpen();
}

} // namespace

bool showLoadedGame(uint16_t kind, bool rebind, uint32_t remaining) {
    // The campaign test comes first and wins over the load kind and rebind; no pictures are bound
    // on this path.
    if (gCampaign[0] && gSaveHeader.bCampaign) {
        finishProgress();
        campaignScreenOpen(1);
        return true;
    }
    if (rebind)
        rebindPictures();
    else
        finishProgress();
    // Read before anything below can open the screen, because it decides later between redrawing
    // the screen and opening it.
    const bool screenWasUp = mainScreenIsUp();
    if (!readyMainScreen()) return false;
    if (kind == LOAD_KIND_EMAIL) {
        bringUpEmailTurn(screenWasUp);
        return true;
    }
    // An e-mail turn has already returned, so this catches just a rebinding load with several
    // players. The side assignment opens in place of the map and the timer is not set here.
    if (rebind && gNet.nPlayers > 1) {
        sideAssignOpen();
        return true;
    }
    if (rebind) prepareStratMapImages(screenIsWide());
    if (screenWasUp)
        redrawMainScreen();
    else
        mainScreenOpen(1);
    // The time left is applied on this path alone, after the screen is up, and only in games
    // played with the turn timer.
    if (optTurnTimer(g.Options)) setTurnTimer(remaining);
    if (gWorldRuleServices.updateTurnViewMode) gWorldRuleServices.updateTurnViewMode();
    return true;
}

void registerMapScreenSaveSections() {
    registerSaveSection(kSaveSlotMapView, {writeMapView, [](xcFile& file) { gMapView.load(file); }});
    registerSaveSection(kSaveSlotStrategicMap, {[](xcFile& file, uint16_t) { gStrategicMap.save(file); },
                                                [](xcFile& file) { gStrategicMap.load(file); }});
    // The turn time has no load function here; showLoadedGame takes the time left as an argument.
    registerSaveSection(kSaveSlotTurnTime, {writeTurnTime, nullptr});
}
