/*
 * Connects the world's code to the dialogs, map screen, AI, campaign and network code by filling
 * the gWorldServices table. World code then calls through the table's slots. Most slots hold a
 * function directly, while small adapters add fixed arguments or reach a global panel. The table
 * must be filled before a game starts, since the loaders and handlers call through it.
 */
#include "setup/world_services.h"

#include <cstdlib>

#include "ai/ai_player.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/event_log.h"
#include "dialogs/fight_order.h"
#include "dialogs/kill_counts.h"
#include "dialogs/progress_window.h"
#include "dialogs/ruin_reports.h"
#include "dialogs/text_viewers.h"
#include "dialogs/video_milestones.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/loaded_game_screen.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/side_emblems.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_timer.h"
#include "net/email_game.h"
#include "net/game_over.h"
#include "net/net_game_name.h"
#include "rules/war_services.h"
#include "setup/campaign.h"
#include "setup/strat_map_images.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"
#include "world/world_services.h"

namespace {

// The selected stack's cell is followed on the map when it is more than two cells off the centre.
void keepStackInView(int16_t x, int16_t y, bool delayed) {
    int16_t vx, vy, vw, vh;
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    // Both axes must be within two cells for the view to stay put. With vx = 10 and vw = 15 the
    // centre column is 17, so x from 15 to 19 passes. The early return also skips the redraw of
    // the strategic map.
    if (std::abs(x - (vx + vw / 2)) <= 2 && std::abs(y - (vy + vh / 2)) <= 2) return;
    // The delay is granted only while the cell is still in view; a stack outside it is followed
    // with 0 even if the caller asked for a delay.
    followSelectedStack(delayed && gMapView.isTileInView(x, y, false) ? 1 : 0);
    gStrategicMap.draw(1, -1, -1);
}

bool placeViews(const int16_t* map, const int16_t* strategic, const int16_t* status) {
    // Each array holds four values, handed on in order. The map view is set up first because the
    // strategic map is given a pointer to it, and a failure returns at once, leaving the later
    // views untouched.
    if (!gMapView.setup(map[0], map[1], map[2], map[3], drawMapFrame)) return false;
    gMapView.setMargins(1, 2, 1, 1);
    if (!gStrategicMap.init(strategic[0], strategic[1], strategic[2], strategic[3], &gMapView,
                            drawStrategicMapFrame))
        return false;
    gStrategicMap.setMode(22, -1);
    gStatusBar.init(status[0], status[1], status[2], status[3]);
    return true;
}

// g.nCurSide is corrected before the other calls because the counter is bumped for that side. When
// the sequencer's side is not below kPlayingSides, the side already in g stays.
void emailTurnLoaded() {
    // The file was written when the previous side ended its turn: the turn it holds is the
    // sequencer's side's, whose password and counter these are.
    if (gTurnSequencer.currentSide() < kPlayingSides)
        g.nCurSide = static_cast<int16_t>(gTurnSequencer.currentSide());
    storePbemPassword();
    bumpEmailCounter(FieldText(g.szEmailGame).c_str(), g.dwEmailGameId, g.nCurSide, 0);
    noteHumanSideCount();
}

} // namespace

void installWorldServices() {
    // Assigning a slot only stores the function. The lambdas capture nothing and look up their
    // global objects when called, so the panels need not be ready yet. A new slot in the table
    // needs its own line here.
    WorldServices& s = gWorldServices;
    s.messageBox = [](const char* title, const char* text) { messageBoxOpen(title, text); };
    s.confirmBox = [](const char* title, const char* line1, const char* line2, const char* line3,
                      const char* line4, void (*answered)(int16_t), int16_t answerOnNo, int16_t modal) {
        confirmBoxOpen(title, line1, line2, line3, line4, answered, answerOnNo, modal);
    };
    // The slot takes two arguments; the other two are fixed here for every caller in the world's
    // code.
    s.tipWindow = [](const char* title, const char* fileName) { tipWindowOpen(title, fileName, 1, nullptr); };
    s.ruinDiscovered = ruinDiscoveryOpen;
    s.progressBegin = progressBegin;
    s.progressSet = progressSet;
    s.progressAdvance = progressAdvance;
    s.progressEnd = progressEnd;

    s.postMapMessage = postMapMessage;
    s.deferArmyLossNotice = deferArmyLossNotice;
    s.logEvent = [](int16_t type, int16_t side, int16_t value, const char* text, int16_t x, int16_t y) {
        gEventLogPanel.addEvent(type, side, value, text, x, y);
    };
    s.updateStatusBar = [](int16_t full) { gStatusBar.update(full); };
    // Unlike updateStatusBar, which passes on the caller's flag, this slot invalidates the bar and
    // draws it in the same call.
    s.redrawStatusBar = [] {
        gStatusBar.invalidate();
        gStatusBar.draw();
    };
    s.keepStackInView = keepStackInView;
    s.followMove = [](int16_t side, int16_t x, int16_t y) { followMove(side, x, y, false); };
    s.stopMoveAll = [] { stopMoveAll(0); };
    s.discardMoveUndo = discardMoveUndo;
    s.playSoundEffect = playSoundEffect;
    s.placeViews = placeViews;
    s.openMainScreen = mainScreenOpen;
    s.prepareStrategicImages = prepareStratMapImages;
    s.suspendTurnTimer = suspendTurnTimer;
    s.showLoadedGame = showLoadedGame;

    s.composeSideShield = composeSideShield;
    s.initExploration = initExploration;
    s.clearKillCounts = clearKillCounts;
    s.resetVideoMilestones = resetVideoMilestones;
    s.initArmyTypeOrder = initArmyTypeOrder;
    s.aiReset = aiReset;
    s.aiInitDiplomacy = aiInitDiplomacy;
    s.aiIsInAGradeStack = aiIsInAGradeStack;
    s.placeCampaignHeroes = placeCampaignHeroes;
    s.restoreCampaignHeroItem = restoreCampaignHeroItem;
    s.applyCampaignArmyBonuses = applyCampaignArmyBonuses;
    s.applyNetGameName = applyNetGameName;
    s.readEmailCounter = readEmailCounter;
    s.emailTurnLoaded = emailTurnLoaded;
    s.gameOverUpdate = gameOverUpdate;

    // This is a call, not a slot: it runs during installation, and installing twice would repeat
    // the registration.
    registerMapScreenSaveSections();
}
