/*
 * Shows the heroes just kept and lets the player choose how to go on. The window is opened first
 * and then filled from gCampaignState, while the portraits are drawn on demand by onPaint.
 * Continue and a window that cannot open both lead to campaignStep, so the campaign moves on
 * either way.
 */
#include "setup/campaign_results.h"

#include "dialogs/dialog_conventions.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_paint.h"
#include "setup/campaign.h"
#include "setup/game_startup.h"
#include "setup/main_menu.h"
#include "setup/save_commands.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kWindow = 50;
// The three portraits take 3 to 5, right before the buttons; names take 10 to 12 and classes 13 to
// 15.
constexpr int32_t kHeading = 2, kFirstPortrait = 3, kContinue = 6, kQuit = 7, kMainMenu = 8, kSave = 9;
constexpr int32_t kFirstName = 10, kFirstClass = 13;
constexpr uint16_t kHeadingGroup = 83;
constexpr int16_t kFirstBackground = 34, kEmptyPortrait = -1;

void fill() {
    const CampaignStateRec& s = gCampaignState;
    const int kept = keptHeroCount(s);
    // Text 0 is for exactly one hero; none at all uses text 1, like two or three.
    xSetLabelTextF(kHeading, gTextTable.xGetString(kHeadingGroup, kept == 1 ? 0 : 1), {kept});
    const int16_t side = campaignPersonSide();
    for (int k = 0; k < kKeptHeroes; ++k) {
        xMarkControlDirty(kFirstPortrait + k);
        // Places without a hero are blanked, and skipped before their record is read.
        if (k >= kept) {
            xSetLabelText(kFirstName + k, "");
            xSetLabelText(kFirstClass + k, "");
            continue;
        }
        const KeptHeroRec& h = s.Hero[k];
        xSetLabelText(kFirstName + k, FieldText(h.szName).c_str());
        // The mask keeps the class index between 0 and 3: a stored 5 would read entry 1.
        const HeroClassRec& c = g.HeroClass[side][h.nClass & 3];
        // Levels are stored from 0 and shown from 1.
        xSetLabelTextF(kFirstClass + k, "%s (%d)", {FieldText(c.szName).c_str(), h.nLevel + 1});
    }
}

void refresh() {
    // Relies on the four buttons having consecutive ids, 6 to 9.
    for (int32_t id = kContinue; id <= kSave; ++id) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    switch (ev.a) {
    case kContinue:
        gDialogStack.xCloseDialog();
        campaignStep();
        break;
    case kQuit:
        // The window stays open here, so a refused confirmation returns to the results.
        if (confirmAppExit()) gVorn.xQuit(false);
        break;
    case kMainMenu:
        gDialogStack.xCloseDialog();
        mainMenuOpen();
        break;
    case kSave:
        // Saving also leaves the window open; with more than one network player the button does
        // nothing.
        if (xGetNetPlayerCount() <= 1) saveGameAs(1);
        break;
    default:
        break;
    }
    return 0;
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int k = id - kFirstPortrait;
    if (k < 0 || k >= kKeptHeroes) return;
    const int16_t side = campaignPersonSide();
    const bool kept = k < keptHeroCount(gCampaignState);
    const int16_t army = kept ? static_cast<int16_t>(gCampaignState.Hero[k].nArmy) : kEmptyPortrait;
    // nArmy is the index keepHero recorded in g.Army, so it stands for this hero only while the
    // won scenario's armies are in place. A stored 0xFFFF becomes -1 in the cast and gives the
    // empty portrait.
    const bool valid = kept && army >= 0 && army < kMaxArmies;
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), valid ? army : kEmptyPortrait,
                 valid ? 0xFFFF : static_cast<uint16_t>(side), static_cast<int16_t>(kFirstBackground + side),
                 0, -1);
}

} // namespace

void campaignResultsOpen() {
    if (!canOpenDialog() || gDialogStack.xOpenDialog(kWindow, onEvent, refresh, dialogButtonHover,
                                                     dialogStandardNotify, onPaint, -1, -1, -1, true) != 0) {
        campaignStep(); // nobody could answer the window: the campaign goes on
        return;
    }
    // Runs after the window has opened, since it writes to the window's labels.
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
