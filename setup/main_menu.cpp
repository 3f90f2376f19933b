/*
 * Runs the root screen: opening it clears what an earlier game left behind, and its buttons lead
 * to the campaign, scenario, load, tutorial and credits screens. Choices that concern the session,
 * such as quitting or the typed-name switch, are posted as messages and take effect in the msg
 * handlers below. mainMenuOnRefresh decides which controls are usable, while mainMenuFill lights
 * the button under the pointer and writes the player line. The tutorial skips the set-up page and
 * fills in the game state itself before it posts ready.
 */
#include "setup/main_menu.h"

#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/credits.h"
#include "dialogs/text_viewers.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/layout_override.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "net/chat.h"
#include "net/scenario_check.h"
#include "net/waiting_room.h"
#include "rules/combat_options.h"
#include "rules/message_post.h"
#include "rules/message_senders.h"
#include "setup/campaign.h"
#include "setup/game_setup.h"
#include "setup/load_browser.h"
#include "setup/scenario_select.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/music.h"
#include "world/save_header.h"

uint8_t gSideEditMode = 1;
uint8_t gMainMenuShown = 0;

namespace {

// The seven button ids must stay consecutive from kNewCampaign to kQuit: the refresh handler loops
// over that range, and mainMenuFill adds 0 to kButtons - 1 to the first id.
enum : int32_t {
    kNewCampaign = 1,
    kNewScenario = 2,
    kRandomMap = 3,
    kLoadGame = 4,
    kTutorial = 5,
    kCredits = 6,
    kQuit = 7,
    kPlayerLine = 15,
    kChat = 16,
    kEditMode = 17,
};
constexpr int kButtons = 7;

int16_t players() {
    return xGetNetPlayerCount();
}

// Player indexes start at 0, so the "player 1" of the text is index 0. When chooseCampaign fails,
// the menu stays open behind the message.
void newCampaign() {
    if (xGetNetPlayerIndex() != 0) {
        messageBoxOpen("Only player 1 may start", "a campaign");
        return;
    }
    if (!chooseCampaign(gCampaign)) {
        messageBoxOpen("New Campaign", "No campaign is installed.");
        return;
    }
    campaignScreenOpen(kCampaignNew);
}

// Campaign, scenario and load test the player index on this machine and show a message to the
// others. The random map is posted without such a test.
int16_t mainMenuOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_MOUSEMOVE: {
        int32_t x = ev.c, y = ev.d;
        gDialogStack.xToLocal(&x, &y);
        mainMenuFill(x, y);
        break;
    }
    case xk_EV_ACTIVATED:
        switch (ev.a) {
        case kNewCampaign:
            newCampaign();
            break;
        case kNewScenario:
            if (xGetNetPlayerIndex() == 0)
                scenarioSelectOpen();
            else
                messageBoxOpen("Only player 1 may select", "this option");
            break;
        case kRandomMap:
            postBare(MSG_OPEN_RANDOM_MAP);
            break;
        case kLoadGame:
            if (xGetNetPlayerIndex() == 0)
                loadGameBrowserOpen();
            else
                messageBoxOpen("Only player 1 may load", "a game");
            break;
        case kTutorial:
            if (players() < 2)
                startTutorial();
            else
                messageBoxOpen("No tutorials in network mode!", nullptr);
            break;
        case kCredits:
            showCredits();
            break;
        case kQuit:
            postPlayerQuit();
            break;
        case kChat:
            pregameChatOpen();
            break;
        default:
            break;
        }
        break;
    case xk_EV_CHECKED:
        // Only posts the new value; gSideEditMode follows when msgSideEditMode handles the
        // message.
        if (ev.a == kEditMode) postSideEditMode(ev.b ? 1 : 0);
        break;
    case xk_EV_KEY:
        if (ev.a == 17) postPlayerQuit();
        if (ev.a == 19) xSaveScreenshot();
        if (ev.a == 24 && players() <= 1) gVorn.xMinimise();
        break;
    case xk_EV_RPRESS:
        // The cast gives null for a missing control or one of another type, and then no help
        // appears.
        if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
            helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
        break;
    default:
        break;
    }
    return 0;
}

void mainMenuOnRefresh() {
    // The new-side dialog and its designer open from the set-up page only with typed names off: the
    // first player chooses that for every machine.
    xSetControlState(kEditMode, gNet.nLocalPlayer == 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    // This also takes away a highlight, which mainMenuFill puts back at the next mouse move.
    for (int32_t id = kNewCampaign; id <= kQuit; ++id) xSetControlState(id, xk_STATE_NORMAL);
    if (players() > 1)
        xSetControlState(kChat, xk_STATE_NORMAL);
    else
        xHideControl(kChat);
    gDialogStack.xDrawDirty();
}

void mainMenuOnHover(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

void mainMenuOnNotify(int32_t state) {
    if (state == xk_NOTIFY_LOADING || state == xk_NOTIFY_CLOSED) gPalette.xLoad("DRV3.PAL");
    if (state == xk_NOTIFY_UNCOVERED) {
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
}

} // namespace

void mainMenuOpen() {
    gCampaign[0] = 0;
    // A seed of 0 makes the load browser treat the game as not running, which lets a network game
    // choose its saves again.
    gSaveHeader.dwSeed = 0;
    playMusic(0, -1, false);
    gCombatOptions.load();
    chatReset();
    pregameChatReset();
    scenarioCheckReset();
    // The offsets centre a 640 x 480 layout: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60, and
    // for the wider screen 192 and 144. Other widths set no override here.
    if (gScreenWidth == 800) {
        xSetTemplateOverride(138, 800, 600);
        xSetLayoutOffset(80, 60);
    } else if (gScreenWidth == 1024) {
        xSetTemplateOverride(139, 1024, 768);
        xSetLayoutOffset(192, 144);
    }
    gDialogStack.xOpenMainScreen(kMainMenuScreen, mainMenuOnEvent, mainMenuOnRefresh, mainMenuOnHover,
                                 mainMenuOnNotify, nullptr, -1);
    mainMenuFill(0, 0);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    // Stored directly rather than posted, so each opening of the menu starts with typed names on.
    gSideEditMode = 1;
    xSetCheck(kEditMode, 1);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    // The waiting room once a run: over the first main menu of a session of several players (the
    // menu opens alone first when the start-up window makes the session).
    if (!gMainMenuShown && players() > 1) {
        // Set before the room opens, so opening the menu again cannot bring up a second one. With
        // one player the flag stays 0, which leaves the room available to a session made later.
        gMainMenuShown = 1;
        netWaitingRoomOpen();
    }
}

void mainMenuFill(int32_t x, int32_t y) {
    if (players() > 1)
        xSetLabelTextF(kPlayerLine, gTextTable.xGetString(12, 0),
                       {xGetNetPlayerIndex() + 1, static_cast<int>(players())});
    else
        xSetLabelText(kPlayerLine, "");
    // The plaques carry their captions, so the plaque under the pointer lights up whole; a pressed one
    // keeps its state until the release.
    for (int k = 0; k < kButtons; ++k) {
        auto* b = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(kNewCampaign + k));
        // Hidden, disabled and unset buttons are left alone too, so moving the pointer never makes
        // one of them look usable.
        if (!b || !b->bShown || b->nState == xk_STATE_DISABLED || b->nState == xk_STATE_PRESSED ||
            b->nState == xk_STATE_UNSET)
            continue;
        b->xSetState(b->xContains(x, y) ? xk_STATE_HIGHLIGHT : xk_STATE_NORMAL);
    }
    gDialogStack.xDrawDirty();
}

void msgPlayerQuit(int16_t sender) {
    // The message reaches other machines as well; only the sender's own machine leaves and quits.
    if (sender != xGetNetPlayerIndex()) return;
    gNet.xLeave();
    gVorn.xQuit(false);
}

void msgSideEditMode(int16_t value) {
    // Stored before the test for an open dialog, so the value holds even when there is no check
    // box to update.
    gSideEditMode = value ? 1 : 0;
    if (gDialogStack.xGetCurrentId() == 0) return;
    xSetCheck(kEditMode, gSideEditMode);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void startTutorial() {
    // The object lives until the function returns, so its scope covers the changes to g and the
    // calls after them.
    const xcSharedStateWriter setUp("the tutorial's set-up"); // a one-player game is set up here
    g.bTutorial = 1;
    g.bCampaign = 0;
    g.bRandomMap = 0;
    std::memset(gScenario, 0, sizeof gScenario);
    std::strcpy(gScenario, "TUTORIAL");
    tipWindowOpen("Tutorial", "TUTORIAL.TXT", FILE_KIND_SCENARIO, nullptr);
    xcFile opt;
    // Read into a local block first: a missing or short OPT.DAT leaves g.Options as it was instead
    // of half overwritten.
    OptionsRec block{};
    if (opt.xOpen("OPT.DAT", xcFile::kRead, FILE_KIND_SCENARIO) &&
        opt.xRead(&block, sizeof block) == sizeof block)
        g.Options = block;
    g.byTipShown[0] = 0;
    // Keeps only the top bit of the second byte: 0x93 becomes 0x80 and 0x13 becomes 0.
    g.byTipShown[1] &= 0x80;
    loadSidesFile();
    // Old ready marks go before the new one is posted, so that only this start counts.
    clearSetupReady();
    postSetupReady();
}
