/*
 * Runs the two popup menus through one shared state, gMenu, and one event handler. openMenu resets
 * gMenu, places the window and calls refresh, which works out the enabled commands, sets the
 * button states and colours the labels. popupMenuHandleEvent knows neither menu: it works through
 * the pointers and callbacks of a PopupMenuEvents, and the PopupArming rules decide whether a
 * release runs, closes or merely arms. A chosen command reaches run, which closes the menu before
 * starting the command.
 */
#include "dialogs/popup_menus.h"

#include <algorithm>

#include "dialogs/build_city.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/get_quest.h"
#include "dialogs/hero_level_up.h"
#include "dialogs/hero_menu.h"
#include "dialogs/hero_windows.h"
#include "dialogs/info_popups.h"
#include "dialogs/production_screen.h"
#include "dialogs/reports.h"
#include "dialogs/ruin_search_window.h"
#include "dialogs/spell_cast_window.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/screen.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_view.h"
#include "mapscreen/stack_commands.h"
#include "mapscreen/strategic_map.h"
#include "rules/vectoring_window.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

// Ink on the parchment: red under the pointer, dark when it can be chosen, faded brown when not.
constexpr int16_t kColourHovered = 115, kColourEnabled = 12, kColourDisabled = 197;
// Index of the raze command in StackCommandFlags::f.
constexpr int kStackRazeFlag = 8;
constexpr int32_t kMenuWidth = 160, kRowHeight = 18, kMenuMargin = 10;

// One open menu at a time: which, its arming and the button under the pointer.
struct MenuState {
    // 0 while no menu is open; refresh, labelOf and run compare it with kCityMenuWindow to tell
    // the two menus apart.
    int32_t nWindow = 0;
    PopupArming arming;
    int32_t nHovered = 0;
    // Indexed by button id, not by row, so ids must stay below 32.
    bool bEnabled[32] = {};
};
MenuState gMenu;

// Hero menu: button -> its label, its flag and the window it opens.
struct HeroButton {
    int32_t nButton, nLabel;
    HeroMenuFlag flag;
    int32_t nWindow;
};
constexpr HeroButton kHeroButtons[] = {
    {9, 1, HERO_SEARCH, 21},
    {10, 2, HERO_GET_QUEST, 39},
    {11, 3, HERO_CAST_SPELL, 57},
    {12, 4, HERO_GET_ITEMS, 19},
    {13, 5, HERO_DEEDS, kHeroDeedsWindow},
    {14, 6, HERO_LEVELS, kHeroLevelsWindow},
    {15, 7, HERO_SHOW_QUEST, 41},
    {16, 8, HERO_REPORT, 19},
    {17, 18, HERO_VIEW_SPELLS, kSpellsReportWindow},
    {20, 19, HERO_SELL_ITEMS, 71},
    {21, 22, HERO_ABILITY_POINTS, 18},
};
// The window of each city command, buttons 9-16 (0: the command opens none).
constexpr int32_t kCityWindows[kCityMenuCommands] = {
    22, 23, kBuildCityWindow, 55, kCityReportWindow, kRuinReportWindow, kSiteReportWindow, 0};

// A command whose window the data lack stays disabled.
bool windowBuilt(int32_t window) {
    return window == 0 || xDialogTemplateExists(window);
}

// City buttons sit a fixed 8 above their labels, so button 9 has label 1. The hero menu's ids are
// irregular (17 goes with 18, 20 with 19) and need the table; 0 means the id has no label there.
int32_t labelOf(int32_t button) {
    if (gMenu.nWindow == kCityMenuWindow) return button - kCityMenuCommands;
    for (const HeroButton& b : kHeroButtons)
        if (b.nButton == button) return b.nLabel;
    return 0;
}

void recolour() {
    for (int32_t button = 9; button <= 21; ++button) {
        const int32_t label = labelOf(button);
        if (label <= 0) continue;
        xSetLabelColours(label, popupMenuLabelColour(gMenu.nHovered == button, gMenu.bEnabled[button]), 0, 0);
    }
    gDialogStack.xDrawDirty();
}

// Works out the flags afresh each time, because a menu uncovered by another window may find the
// game changed. A hero command needs both its flag and an existing window; cityMenuFlags has
// already made the window check for the city menu.
void refresh() {
    if (gMenu.nWindow == kCityMenuWindow) {
        bool flags[kCityMenuCommands];
        cityMenuFlags(flags);
        for (int i = 0; i < kCityMenuCommands; ++i) gMenu.bEnabled[9 + i] = flags[i];
    } else {
        bool flags[kHeroMenuFlags];
        getHeroMenuFlags(flags);
        for (const HeroButton& b : kHeroButtons)
            gMenu.bEnabled[b.nButton] = flags[b.flag] && windowBuilt(b.nWindow);
    }
    for (int32_t button = 9; button <= 21; ++button)
        if (labelOf(button) > 0)
            xSetControlState(button, gMenu.bEnabled[button] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    recolour();
}

// Does nothing for a side out of range or one without a valid capital; otherwise centres the map
// there and redraws the strategic map.
void goToCapital() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return;
    const int16_t capital = g.Side[side].nCapital;
    if (capital < 0 || capital >= kMaxCities) return;
    gMapView.centreOn(g.City[capital].nX, g.City[capital].nY, 0, 0);
    gStrategicMap.draw(1, -1, -1);
}

void runCityCommand(int32_t button) {
    switch (button) {
    case 9:
        productionOpen(-1, -1, 0);
        break;
    case 10:
        vectoringOpen();
        break;
    case 11:
        buildCityOpen(-1, -1);
        break;
    case 12:
        razeOnLeaderCell();
        break;
    case 13:
        cityReportOpen();
        break;
    case 14:
        ruinReportOpen(-1, -1);
        break;
    case 15:
        sitesReportOpen(-1, -1);
        break;
    case 16:
        goToCapital();
        break;
    default:
        break;
    }
}

void runHeroCommand(int32_t button) {
    const uint16_t side = gTurnSequencer.currentSide();
    // Falls back to 0 when the current side is no playing side, which keeps gSelection from being
    // indexed out of range.
    const int16_t hero = side < kPlayingSides ? static_cast<int16_t>(gSelection[side].nHeroArmy) : 0;
    switch (button) {
    case 9:
        searchRuinAtStack();
        break;
    case 10:
        getQuestOpen(hero);
        break;
    case 11:
        spellCastOpen(hero);
        break;
    case 12:
    case 16:
        heroInventoryOpen();
        break;
    case 13:
        heroDeedsOpen();
        break;
    case 14:
        heroLevelsOpen();
        break;
    case 15:
        questInfoOpen();
        break;
    case 17:
        spellsReportOpen();
        break;
    case 20:
        itemSaleOpen();
        break;
    case 21:
        heroAbilitiesOpen(hero, 0);
        break;
    default:
        break; // an id without a command only closes
    }
}

// Every command closes the menu first.
void run(int32_t button) {
    // Kept before nWindow is cleared, since it decides which command table the button belongs to:
    // button 9 is production in one menu and a ruin search in the other.
    const int32_t window = gMenu.nWindow;
    gDialogStack.xCloseDialog();
    gMenu.nWindow = 0;
    if (window == kCityMenuWindow)
        runCityCommand(button);
    else
        runHeroCommand(button);
}

void close() {
    gDialogStack.xCloseDialog();
    gMenu.nWindow = 0;
}

// The range test comes first because the hovered id can be 0 or belong to some other control.
bool enabledButton(int32_t button) {
    return button >= 9 && button < 32 && gMenu.bEnabled[button];
}

int16_t menuEvent(const xcEvent& ev) {
    static const PopupMenuEvents kEvents = {&gMenu.arming, &gMenu.nHovered, enabledButton,
                                            run,           recolour,        close};
    return popupMenuHandleEvent(kEvents, ev);
}

// A menu covered by another window recomputes its commands when it shows again.
void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) refresh();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

void openMenu(int32_t window, int16_t x, int16_t y, int32_t rows) {
    if (!canOpenDialog()) return;
    // Starts each menu unarmed and with nothing hovered. It is set before the open so that the
    // callbacks already find the right window, and nWindow is cleared again if the open fails.
    gMenu = MenuState{};
    gMenu.nWindow = window;
    int32_t px = -1, py = -1;
    popupMenuPlace(x, y, rows, &px, &py);
    if (gDialogStack.xOpenDialog(window, popupMenuOnEvent, refresh, onHover, onNotify, nullptr, px, py, -1,
                                 false) != 0) {
        gMenu.nWindow = 0;
        return;
    }
    refresh();
}

} // namespace

// The height is 18 a row plus 10 at top and bottom, so 8 rows give 164. With x 50 the left edge
// would be -30 and is clamped to 0; on a screen 640 wide, x 600 gives 520 and is clamped to 480.
// The inner max keeps the upper bound from going negative on a screen smaller than the menu.
void popupMenuPlace(int16_t x, int16_t y, int32_t rows, int32_t* px, int32_t* py) {
    const int32_t h = rows * kRowHeight + 2 * kMenuMargin;
    *px = *py = -1;
    if (x < 0 || y < 0 || !gScreen) return;
    *px = std::clamp<int32_t>(x - kMenuWidth / 2, 0, std::max<int32_t>(gScreen->xGetWidth() - kMenuWidth, 0));
    *py = std::clamp<int32_t>(y - h / 2, 0, std::max<int32_t>(gScreen->xGetHeight() - h, 0));
}

int16_t popupMenuOnEvent(const xcEvent& ev) {
    return menuEvent(ev);
}

int16_t popupMenuHandleEvent(const PopupMenuEvents& menu, const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_TIMER:
        // Ticks only count here; it takes a later move or release to arm the menu.
        popupMenuTick(*menu.pArming);
        break;
    case xk_EV_HOVER:
        *menu.pHovered = ev.a;
        break;
    // Both kinds of movement can arm the menu, but only a plain move recolours the labels.
    case xk_EV_MOUSEMOVE:
    case xk_EV_HELDDRAG:
        if (popupMenuMoved(*menu.pArming) && ev.nType == xk_EV_MOUSEMOVE) menu.recolour();
        break;
    // Runs the button named by the event without asking the arming; a disabled one leaves the menu
    // open.
    case xk_EV_HELDRELEASE:
        if (menu.enabled(ev.a)) menu.run(ev.a);
        break;
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON: {
        // Only an event with a equal to 0 counts as the release.
        if (ev.a != 0) break;
        const int32_t under = *menu.pHovered;
        switch (popupMenuReleased(*menu.pArming, menu.enabled(under))) {
        case MenuRelease::Run:
            menu.run(under);
            break;
        case MenuRelease::Close:
            menu.close();
            break;
        case MenuRelease::Arm:
            break;
        }
        break;
    }
    case xk_EV_KEY:
        if (!dialogScreenshotKey(ev)) menu.close();
        break;
    default:
        break;
    }
    return 0;
}

// Stops at nTicksNeeded, so a menu left open for long cannot overflow the count.
void popupMenuTick(PopupArming& m) {
    if (m.nTicks < m.nTicksNeeded) ++m.nTicks;
}

// With two ticks needed, movement before the second is ignored, so a slight shift of the pointer
// as the menu opens does not arm it.
bool popupMenuMoved(PopupArming& m) {
    if (m.nTicks < m.nTicksNeeded) return false;
    m.bArmed = true;
    return true;
}

// The first release on an unarmed menu only arms it, so the click that opened the menu does not
// close it at once; the next one runs the enabled button under the pointer or closes.
MenuRelease popupMenuReleased(PopupArming& m, bool enabledButtonUnder) {
    if (!m.bArmed) {
        m.bArmed = true;
        return MenuRelease::Arm;
    }
    return enabledButtonUnder ? MenuRelease::Run : MenuRelease::Close;
}

// Hovering wins over the enabled state, so a disabled command also takes the hover colour.
int16_t popupMenuLabelColour(bool hovered, bool enabled) {
    return hovered ? kColourHovered : enabled ? kColourEnabled : kColourDisabled;
}

void cityMenuFlags(bool out[kCityMenuCommands]) {
    // Must come before gSideCities is read below, so that ownership rests on a current count.
    countCitiesPerSide();
    const int16_t side = g.nCurSide;
    const bool owns =
        !gTurnSequencer.isWaiting() && side >= 0 && side < kPlayingSides && gSideCities[side] > 0;
    StackCommandFlags stack{};
    getStackCommandStates(stack);
    out[0] = out[1] = out[2] = out[7] = owns;
    out[3] = stack.f[kStackRazeFlag] != 0;
    out[4] = true;
    out[5] = g.nRuin >= 1;
    out[6] = g.nSite >= 1;
    // Applied last so that it overrides every rule above; the capital command has window 0 and
    // always passes.
    for (int i = 0; i < kCityMenuCommands; ++i) out[i] = out[i] && windowBuilt(kCityWindows[i]);
}

void razeOnLeaderCell() {
    const uint16_t side = gTurnSequencer.currentSide();
    if (side >= kPlayingSides || !gSelection[side].nLeader) return;
    // A leader of 0 was turned away above as no selection; the modulo keeps the index below
    // kMaxArmies.
    const ArmyRec& leader = g.Army[gSelection[side].nLeader % kMaxArmies];
    // A city takes precedence over a site on the same cell, and with neither no window opens. The
    // first argument tells razeConfirmOpen which it gets: 0 for a city, 1 for a site.
    const int16_t city = cityAt(leader.nX, leader.nY);
    if (city >= 0)
        razeConfirmOpen(0, city);
    else if (const int16_t site = siteAt(leader.nX, leader.nY); site >= 0)
        razeConfirmOpen(1, site);
}

void cityMenuOpen(int16_t x, int16_t y) {
    openMenu(kCityMenuWindow, x, y, 8);
}

void heroMenuOpen(int16_t x, int16_t y) {
    openMenu(kHeroMenuWindow, x, y, 11);
}
