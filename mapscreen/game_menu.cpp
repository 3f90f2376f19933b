/*
 * Runs the game menu, a popup whose items depend on whether the game is networked, played by
 * e-mail or waiting. Opening it resets the shared menu state, and refresh then computes the item
 * states and passes them to the controls and labels. Events go through the common popup handler,
 * which is given the functions here for testing, running and recolouring items. A chosen item
 * closes the menu before its action starts. Resigning goes on from there: the answer posts a
 * request, and msgResign takes the side out of the game.
 */
#include "mapscreen/game_menu.h"

#include <utility>

#include "dialogs/about_game.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/event_log.h"
#include "dialogs/game_options_window.h"
#include "dialogs/info_windows.h"
#include "dialogs/popup_menus.h"
#include "dialogs/preferences_window.h"
#include "dialogs/reports.h"
#include "dialogs/text_viewers.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_loop.h"
#include "net/chat.h"
#include "net/email_stats.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "setup/save_commands.h"
#include "world/army_alloc.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

constexpr uint32_t kGameMenuList = 132;
constexpr int16_t kResignTitleText = 217, kResignText = 218;
constexpr int16_t kLogResigned = 23;
constexpr int32_t kFileKindGame = 0;

// The windows of the items that open one; an item stays disabled until its window is built.
constexpr int32_t kHelpWindow = 48, kChatWindow = 103, kOptionsViewWindow = 110, kAboutWindow = 89;

// These are the control numbers of the window and also the indexes into the two state arrays. The
// gaps before 22 and 24 matter to the label numbers in gameMenuLabelOf.
enum : int32_t {
    kHelp = 11,
    kChat,
    kOptionsView,
    kPreferences,
    kResign,
    kAbout,
    kSave,
    kLoad,
    kNewGame,
    kQuit,
    kEmailStats = 22,
    kMinimise = 24,
};
constexpr int32_t kItems[] = {kHelp, kChat, kOptionsView, kPreferences, kResign,     kAbout,
                              kSave, kLoad, kNewGame,     kQuit,        kEmailStats, kMinimise};

struct GameMenu {
    PopupArming arming;
    // 0 stands for no item, as the item numbers start at 11.
    int32_t nHovered = 0;
    GameMenuStates states;
};
GameMenu gGameMenu;

bool isItem(int32_t id) {
    for (int32_t item : kItems)
        if (item == id) return true;
    return false;
}

// isItem is tested first, so a number that is no item never indexes the array.
bool enabledItem(int32_t id) {
    return isItem(id) && gGameMenu.states.bEnabled[id];
}

// Colours follow bAvailable, while refresh sets the controls by bEnabled; the two can differ for
// the same item.
void recolour() {
    for (int32_t item : kItems)
        xSetLabelColours(gameMenuLabelOf(item),
                         popupMenuLabelColour(gGameMenu.nHovered == item, gGameMenu.states.bAvailable[item]),
                         0, 0);
    gDialogStack.xDrawDirty();
}

void refresh() {
    gGameMenu.states = gameMenuStates();
    for (int32_t item : kItems)
        xSetControlState(item, gGameMenu.states.bEnabled[item] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    recolour();
}

// The window stack may have closed the menu under us (a turn starting closes every dialog).
bool menuOnTop() {
    return gDialogStack.xGetCurrentId() == kGameMenuList;
}

void close() {
    gDialogStack.xCloseDialog();
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    // The game may have moved on while another window lay over the menu, so the states are
    // computed afresh.
    if (code == xk_NOTIFY_UNCOVERED) refresh();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

} // namespace

// Items 11 to 20 have the labels 1 to 10; beyond them the label is one below its button, so 22
// gives 21 and 24 gives 23. A number that is no item gives 0.
int32_t gameMenuLabelOf(int32_t button) {
    if (!isItem(button)) return 0;
    return button <= kQuit ? button - 10 : button - 1;
}

// Fills both arrays for every item: bEnabled decides whether an item can be chosen, bAvailable how
// its label is coloured. A new item needs a line in each block as well as an entry in kItems.
GameMenuStates gameMenuStates() {
    const bool waiting = gTurnSequencer.isWaiting();
    const bool network = gNet.nPlayers > 1;
    const bool host = gNet.nLocalPlayer == 0;
    const bool email = optPlayByEmail(g.Options) != 0;
    GameMenuStates s;
    bool* on = s.bEnabled;
    on[kHelp] = on[kOptionsView] = on[kAbout] = on[kQuit] = true;
    on[kChat] = network;
    on[kPreferences] = on[kResign] = !waiting;
    on[kSave] = !waiting && !network && !email;
    on[kLoad] = !network;
    on[kNewGame] = !network || host;
    on[kEmailStats] = !waiting && !network && email;
    on[kMinimise] = !waiting && !network;

    bool* av = s.bAvailable;
    av[kHelp] = av[kOptionsView] = av[kAbout] = av[kQuit] = true;
    av[kChat] = network;
    av[kPreferences] = av[kResign] = !waiting;
    av[kSave] = !waiting && !network && !email;
    av[kLoad] = (!waiting || !network) && !network;
    // The host of a network game that is waiting and has not ended gets this item enabled but not
    // available.
    av[kNewGame] = !network || (host && (!waiting || g.bGameEnded));
    av[kEmailStats] = host && !waiting && email;
    av[kMinimise] = !waiting && !network;

    // This comes last because it overrides the rules above: an item whose window does not exist is
    // switched off in both arrays, whatever the state of the game.
    for (auto [item, window] : {std::pair{kHelp, kHelpWindow},
                                {kChat, kChatWindow},
                                {kOptionsView, kOptionsViewWindow},
                                {kPreferences, kPreferencesWindow},
                                {kAbout, kAboutWindow},
                                {kEmailStats, kEmailStatsWindow}})
        if (!xDialogTemplateExists(window)) on[item] = av[item] = false;
    return s;
}

void gameMenuOpen(int16_t x, int16_t y) {
    if (!canOpenDialog() || menuOnTop()) return;
    // Hover and arming from the last opening must not carry over. The test above comes first, so a
    // menu already on top keeps its state.
    gGameMenu = GameMenu{};
    int32_t px = -1, py = -1;
    // Placed by its own size: the narrower stack menu's would let its right border off the screen.
    if (x >= 0 && y >= 0) xPlaceDialogAt(kGameMenuWindow, x, y, &px, &py);
    // A result other than 0 means that the window did not open, and then there are no controls to
    // refresh.
    if (gDialogStack.xOpenDialog(kGameMenuWindow, gameMenuOnEvent, refresh, onHover, onNotify, nullptr, px,
                                 py, -1, false) != 0)
        return;
    refresh();
}

int16_t gameMenuOnEvent(const xcEvent& ev) {
    // The table is built once and keeps pointers into gGameMenu. They stay valid because opening
    // the menu assigns to that object in place.
    static const PopupMenuEvents kEvents = {
        &gGameMenu.arming, &gGameMenu.nHovered, enabledItem, runGameMenuItem, recolour, close};
    return popupMenuHandleEvent(kEvents, ev);
}

void runGameMenuItem(int32_t button) {
    // The menu goes first, so the item's window does not open on top of it. The test keeps close
    // from shutting some other window when the menu is not the top one.
    if (menuOnTop()) close();
    switch (button) {
    case kHelp:
        textViewerOpen("Help", "HELP.TXT", kFileKindGame);
        break;
    case kChat:
        chatOpen();
        break;
    case kOptionsView:
        gameOptionsViewOpen();
        break;
    case kPreferences:
        preferencesOpen();
        break;
    case kResign:
        confirmResign();
        break;
    case kAbout:
        aboutGameOpen();
        break;
    case kSave:
        saveGameAs(0);
        break;
    case kLoad:
        chooseGameToLoad();
        break;
    case kNewGame:
        confirmNewGame();
        break;
    case kQuit:
        confirmQuit();
        break;
    case kEmailStats:
        emailStatsOpen();
        break;
    case kMinimise:
        gVorn.xMinimise();
        break;
    default:
        break;
    }
}

// Only asks the question; the answer arrives in resignIfYes.
void confirmResign() {
    confirmBoxOpen(gTextTable.xGetString(kResignTitleText, 0), gTextTable.xGetString(kResignText, 0),
                   gTextTable.xGetString(kResignText, 1), gTextTable.xGetString(kResignText, 2), nullptr,
                   resignIfYes, 0, 0);
}

void resignIfYes(int16_t bYes) {
    if (!bYes) return;
    // The request is posted while g.nCurSide is still the resigning side, before endTurn can move
    // on. With more than one network player the turn is not ended here.
    postResignRequest(g.nCurSide, 0);
    if (gNet.nPlayers <= 1) endTurn(0);
}

// Takes a live person side out of the game; for other sides nothing happens. The selection is
// dropped while the armies still exist, then cities and armies go, and the map occupancy is
// rebuilt once they are gone. With keepCities set the cities stay with the side.
void msgResign(int16_t side, int16_t keepCities) {
    if (!isLiveSide(side) || !isPersonSide(side)) return;
    msgDeselectStack(side);
    if (!keepCities)
        for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (g.City[c].nOwner != side) continue;
            // The city turns neutral at level 0, and a city without a level gives no sight in the
            // fog and exploration walks.
            g.City[c].nLevel = 0;
            setCityOwner(c, kNeutralSide);
        }
    // Goes through every slot from 1 instead of stopping at g.nArmy, so a removal that lowers the
    // count cannot cut the loop short.
    for (int16_t a = 1; a < kMaxArmies; ++a)
        if (armyInUse(g.Army[a]) && armySide(g.Army[a]) == static_cast<unsigned>(side))
            msgRemoveArmy(a, false);
    g.Side[side].bAlive = 0;
    gEventLogPanel.addEvent(kLogResigned, side, 0, "", -1, -1);
    // The strategic map is redrawn here only if the main screen is on top.
    if (gDialogStack.xGetCurrentId() == kMainScreenListId) {
        gStrategicMap.setModeIfChanged(22, -1);
        gStrategicMap.draw(1, -1, -1);
    }
    rebuildMapOccupancy();
    // In a network game the machine that played this side leaves, with 1 passed as the yes answer
    // so that no question is asked. The other machines play on.
    if (gNet.nPlayers > 1 && g.Side[side].nPlayer == gNet.nLocalPlayer) quitGameIfYes(1);
}
