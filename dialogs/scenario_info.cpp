/*
 * Runs the scenario popup menu and the windows it leads to. Opening the menu works out which items
 * the current game can offer; hovering recolours the labels, and picking an item closes the menu
 * first and then opens that item's window. About Scenario fills its labels from SCENARIO.DAT and
 * from the counts in g, while the introduction and the campaign texts go to the text viewers. The
 * menu's state sits in gMenu, and gContinueTurnStart remembers, while the introduction is open,
 * whether closing it must set the turn start going again.
 */
#include "dialogs/scenario_info.h"

#include <cstdio>

#include "dialogs/dialog_conventions.h"
#include "dialogs/info_windows.h"
#include "dialogs/popup_menus.h"
#include "dialogs/text_viewers.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "net/side_control.h"
#include "rules/start_of_turn.h"
#include "setup/campaign_file.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_header_records.h"

namespace {

// The dialog stack reports the open menu under this id, not under its window number 88, so
// menuOnTop has to compare with this one.
constexpr uint32_t kScenarioMenuList = 188;
constexpr uint16_t kBriefingTitleText = 85;

// The menu's items: button, label, and the window that item opens (0: one of this module's own).
struct MenuItem {
    int32_t nButton, nLabel, nWindow;
};
enum : int32_t {
    kAbout = 7,
    kArmies,
    kHeroes,
    kItems,
    kBriefing,
    kIntroduction,
    kCampaignIntroduction = 14,
    kSides = 16,
};
// An item whose window the data lack stays disabled.
constexpr MenuItem kItemTable[] = {{kAbout, 1, kAboutScenarioWindow},
                                   {kArmies, 2, 106},
                                   {kHeroes, 3, 108},
                                   {kItems, 4, 105},
                                   {kBriefing, 5, 91},
                                   {kIntroduction, 6, 48},
                                   {kCampaignIntroduction, 13, 91},
                                   {kSides, 15, 109}};

// bEnabled is indexed by button number, so it runs up to kSides, the highest one; the numbers that
// belong to no item (0 to 6, 13 and 15) stay false.
struct ScenarioMenu {
    PopupArming arming;
    int32_t nHovered = 0;
    bool bEnabled[kSides + 1] = {};
};
ScenarioMenu gMenu;
bool gContinueTurnStart = false;

const MenuItem* itemOf(int32_t button) {
    for (const MenuItem& item : kItemTable)
        if (item.nButton == button) return &item;
    return nullptr;
}

// An item needs a table entry and a window template, then its own condition. The campaign file is
// not read here, so a campaign item can be enabled and still open nothing.
bool itemAvailable(int32_t button) {
    const MenuItem* item = itemOf(button);
    if (!item || !xDialogTemplateExists(item->nWindow)) return false;
    if (button == kBriefing || button == kCampaignIntroduction) return g.bCampaign != 0;
    if (button == kIntroduction) return hasIntroText();
    return true;
}

// The table lookup comes first and keeps a button number outside the table from indexing bEnabled.
bool enabledItem(int32_t button) {
    return itemOf(button) && gMenu.bEnabled[button];
}

void recolour() {
    for (const MenuItem& item : kItemTable)
        xSetLabelColours(item.nLabel,
                         popupMenuLabelColour(gMenu.nHovered == item.nButton && gMenu.bEnabled[item.nButton],
                                              gMenu.bEnabled[item.nButton]),
                         0, 0);
    gDialogStack.xDrawDirty();
}

// Works the items out afresh at opening and when another window uncovers the menu, so the states
// follow the game and the files as they are now.
void menuRefresh() {
    for (const MenuItem& item : kItemTable) {
        gMenu.bEnabled[item.nButton] = itemAvailable(item.nButton);
        xSetControlState(item.nButton, gMenu.bEnabled[item.nButton] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    }
    recolour();
}

bool menuOnTop() {
    return gDialogStack.xGetCurrentId() == kScenarioMenuList;
}

// The test keeps a late call from closing some other dialog that has come to the top.
void menuClose() {
    if (menuOnTop()) gDialogStack.xCloseDialog();
}

// The menu goes first, so the chosen window does not open above it.
void menuRun(int32_t button) {
    menuClose();
    switch (button) {
    case kAbout:
        aboutScenarioOpen();
        break;
    case kArmies:
        armyListOpen();
        break;
    case kHeroes:
        heroListOpen();
        break;
    case kItems:
        itemListOpen();
        break;
    case kBriefing:
        campaignBriefingOpen();
        break;
    case kIntroduction:
        // INTRO.TXT is looked for again, since it was last checked when the menu was refreshed.
        if (hasIntroText()) showIntroduction(false);
        break;
    case kCampaignIntroduction:
        campaignIntroductionOpen();
        break;
    case kSides:
        sideControlOpen();
        break;
    default:
        break;
    }
}

// The static table holds addresses inside gMenu. They stay good because gMenu is a global that is
// reset by assignment and never moved.
int16_t menuOnEvent(const xcEvent& ev) {
    static const PopupMenuEvents kEvents = {&gMenu.arming, &gMenu.nHovered, enabledItem,
                                            menuRun,       recolour,        menuClose};
    return popupMenuHandleEvent(kEvents, ev);
}

void menuOnNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) menuRefresh();
}

void menuOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// About Scenario.
enum : int32_t { kAboutClose = 2, kAboutTitle = 3, kAboutDescription = 9, kAboutSubtitle = 10 };
constexpr int32_t kAboutCounts[] = {11, 12, 13, 14}; // cities, sides, ruins, sites

// A template label drawn already: its old text is painted over before the new one goes in.
template <std::size_t N>
void setLabelField(int32_t id, char (&field)[N]) {
    // The field comes from a file and may lack its terminator; a text that fills all N bytes loses
    // its last character.
    field[N - 1] = '\0';
    if (const xcControl* c = gDialogStack.xFindControl(id))
        gDialogStack.xRepaintArea(c->x1, c->y1, c->nWidth, c->nHeight);
    xSetLabelText(id, field);
}

// The texts are set only when the whole record reads; otherwise the template's own stay. The
// counts come from the running game and are filled in either way.
void aboutScenarioFill() {
    ScenarioFileRec rec{};
    xcFile file;
    if (file.xOpen("SCENARIO.DAT", xcFile::kRead, FILE_KIND_SCENARIO) &&
        file.xRead(&rec, sizeof rec) == sizeof rec) {
        setLabelField(kAboutTitle, rec.szTitle);
        setLabelField(kAboutSubtitle, rec.szSubtitle);
        rec.szDescription[sizeof rec.szDescription - 1] = '\0';
        xSetTextBoxText(kAboutDescription, rec.szDescription);
    }
    int32_t sides = 0;
    for (int s = 0; s < kPlayingSides; ++s)
        if (g.Side[s].bInGame) ++sides;
    // The order must match kAboutCounts, which pairs the two arrays by index.
    const int32_t counts[] = {g.nCity, sides, g.nRuin, g.nSite};
    for (int i = 0; i < 4; ++i) xSetLabelTextF(kAboutCounts[i], "%d", {counts[i]});
}

void aboutScenarioOnRefresh() {
    xSetControlState(kAboutClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t aboutScenarioOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kAboutClose) {
        gDialogStack.xCloseDialog();
        return 0;
    }
    dialogStandardEvent(ev);
    return 0;
}

void aboutScenarioOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void introductionClosed() {
    if (!gContinueTurnStart) return;
    // Cleared before the call: a resumed turn start that showed an introduction again would set
    // the flag anew, and clearing it afterwards would lose that.
    gContinueTurnStart = false;
    gIntroductionResume(kStageIntroduction);
}

} // namespace

void (*gIntroductionResume)(int16_t stage) = startTurn;

// A negative x or y leaves px and py at -1, which keeps the template's place. gMenu is reset
// before the window opens, so no hover or arming is left from the last time.
void scenarioMenuOpen(int16_t x, int16_t y) {
    if (!canOpenDialog() || menuOnTop()) return;
    gMenu = ScenarioMenu{};
    int32_t px = -1, py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(kScenarioMenuWindow, x, y, &px, &py);
    if (gDialogStack.xOpenDialog(kScenarioMenuWindow, menuOnEvent, menuRefresh, menuOnHover, menuOnNotify,
                                 nullptr, px, py, -1, false) != 0)
        return;
    menuRefresh();
}

void aboutScenarioOpen() {
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kAboutScenarioWindow, aboutScenarioOnEvent, aboutScenarioOnRefresh,
                                 aboutScenarioOnHover, dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    // Filled after opening, because the labels belong to the open window.
    aboutScenarioFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

bool hasIntroText() {
    xcFile file("INTRO.TXT", xcFile::kRead, FILE_KIND_SCENARIO);
    return file.xExists();
}

bool showIntroduction(bool continueTurnStart) {
    // Set before the viewer opens, so that introductionClosed finds it, and taken back on failure,
    // since no closing will follow to use it up.
    gContinueTurnStart = continueTurnStart;
    if (textViewerOpen("Introduction", "INTRO.TXT", FILE_KIND_SCENARIO, introductionClosed)) return true;
    gContinueTurnStart = false;
    return false;
}

// Opens nothing outside a campaign, when the campaign file does not read, or when the entry's name
// is empty; the last case is logged.
void campaignBriefingOpen() {
    CampaignFileRec rec{};
    if (!g.bCampaign || !readCampaignFile(&rec)) return;
    char name[kCampaignNameSize] = {};
    campaignEntryName(rec, rec.szBriefing, g.nCampaignScenario, name, sizeof name);
    if (!name[0]) {
        xDebugLog(1, "the campaign names no briefing for scenario %u\n",
                  static_cast<unsigned>(g.nCampaignScenario));
        return;
    }
    char title[80];
    // Scenarios are counted from 0 in g and from 1 in the title, so scenario 0 is shown as 1.
    xFormatText(title, sizeof title, gTextTable.xGetString(kBriefingTitleText, 0),
                {xcFormatArg(static_cast<int32_t>(g.nCampaignScenario) + 1)});
    // Room for the longest name (kCampaignNameSize - 1 characters), the four of ".txt" and the
    // terminator.
    char file[kCampaignNameSize + 4];
    std::snprintf(file, sizeof file, "%s.txt", name);
    briefingViewerOpen(title, file, FILE_KIND_CAMPAIGN);
}

void campaignIntroductionOpen() {
    CampaignFileRec rec{};
    if (g.bCampaign && readCampaignFile(&rec))
        briefingViewerOpen(rec.szTitle, "CAMPN.TXT", FILE_KIND_CAMPAIGN);
}
