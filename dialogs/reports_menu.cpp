/*
 * Shows the reports as a popup menu and opens the one chosen. Opening resets the single menu
 * state, refresh works out which reports are available and sets buttons and label colours from
 * that, and the shared popup handler then asks enabled and hands the chosen button to run. The
 * table rows, the availability list and bEnabled share one index, so a report must hold the same
 * position in all three.
 */
#include "dialogs/reports_menu.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/diplomacy_panel.h"
#include "dialogs/popup_menus.h"
#include "dialogs/reports.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "mapscreen/map_action_targets.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr uint8_t kDiplomacyRule = 0x08, kSpellsRule = 0x80;

struct Report {
    int32_t nButton, nLabel, nWindow;
    void (*open)();
};
// Buttons are looked up through indexOf because their ids are not one run: row 10 is button 22 but
// row 11 is button 24, with label 23.
const Report kMenu[kReports] = {
    {12, 1, 66, armyReportOpen},
    {13, 2, kCityReportWindow, cityReportOpen},
    {14, 3, 83, diplomacyOverviewOpen},
    {15, 4, 61, goldReportOpen},
    {16, 5, kKillsReportWindow, killsReportOpen},
    {17, 6, 60, manaReportOpen},
    {18, 7, kProductionReportWindow, productionReportOpen},
    {19, 8, kRuinReportWindow, [] { ruinReportOpen(-1, -1); }},
    {20, 9, kSiteReportWindow, [] { sitesReportOpen(-1, -1); }},
    {21, 10, kSpellsReportWindow, spellsReportOpen},
    {22, 11, 62, rankingOpen},
    {24, 23, kEventsReportWindow, eventsReportOpen},
};

struct MenuState {
    PopupArming arming;
    int32_t nHovered = 0;
    bool bFromMainScreen = true;
    bool bEnabled[kReports] = {};
};
MenuState gMenu;

int indexOf(int32_t button) {
    for (int i = 0; i < kReports; ++i)
        if (kMenu[i].nButton == button) return i;
    return -1;
}

bool enabled(int32_t button) {
    const int i = indexOf(button);
    // A button outside the table has index -1, and the test must come before the array read.
    return i >= 0 && gMenu.bEnabled[i];
}

void recolour() {
    for (int i = 0; i < kReports; ++i)
        xSetLabelColours(kMenu[i].nLabel,
                         popupMenuLabelColour(gMenu.nHovered == kMenu[i].nButton, gMenu.bEnabled[i]), 0, 0);
    gDialogStack.xDrawDirty();
}

void refresh() {
    // Read again each time the menu is uncovered, as the game may have changed meanwhile.
    getReportsMenuFlags(gMenu.bEnabled);
    for (int i = 0; i < kReports; ++i)
        xSetControlState(kMenu[i].nButton, gMenu.bEnabled[i] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    recolour();
}

void close() {
    gDialogStack.xCloseDialog();
}

// The menu goes first; opened from a report, that report goes too, so the new one takes its place.
void run(int32_t button) {
    const int i = indexOf(button);
    close();
    if (!gMenu.bFromMainScreen) gDialogStack.xCloseDialog();
    if (i >= 0) kMenu[i].open();
}

int16_t onEvent(const xcEvent& ev) {
    // Built once, yet it stays valid for later openings: reportsMenuOpen assigns a new value to
    // gMenu and does not move it.
    static const PopupMenuEvents kEvents = {&gMenu.arming, &gMenu.nHovered, enabled, run, recolour, close};
    return popupMenuHandleEvent(kEvents, ev);
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) refresh();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

} // namespace

void getReportsMenuFlags(bool out[kReports]) {
    const uint8_t rules = g.Options.byRules;
    const bool available[kReports] = {
        true,
        true,
        (rules & kDiplomacyRule) != 0,
        true,
        true,
        (rules & kSpellsRule) != 0,
        true,
        g.nRuin >= 1,
        g.nSite >= 1,
        (rules & kSpellsRule) != 0,
        true,
        gTurnSequencer.nTurn >= 2,
    };
    // Both conditions must hold: on turn 1 the events report is off even when its window exists.
    for (int i = 0; i < kReports; ++i) out[i] = available[i] && xDialogTemplateExists(kMenu[i].nWindow);
}

void reportsMenuOpen(int16_t x, int16_t y, int16_t fromMainScreen) {
    if (!canOpenDialog()) return;
    gMenu = MenuState{};
    // Must follow the reset above, which sets bFromMainScreen back to true.
    gMenu.bFromMainScreen = fromMainScreen != 0;
    int32_t px = -1, py = -1;
    popupMenuPlace(x, y, kReports, &px, &py);
    if (gDialogStack.xOpenDialog(kReportsMenuWindow, onEvent, refresh, onHover, onNotify, nullptr, px, py, -1,
                                 false) != 0)
        return;
    refresh();
}
