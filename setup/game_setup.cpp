/*
 * Runs the set-up page, where players take sides and the host picks options, and starts the game
 * once everyone is ready. Choices about sides, presets and limits leave gameSetupOnEvent as posted
 * requests; the msg handlers then write the shared state and call gameSetupDataChanged, which
 * refills the page or marks it for refilling when uncovered. Ready marks collect in gPlayerReady,
 * and runReadyTest checks them after a new mark or a player's departure, loading the scenario when
 * none is missing. Opening the page clears the marks of the previous round first.
 */
#include "setup/game_setup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "dialogs/common_dialogs.h"
#include "dialogs/game_options_window.h"
#include "dialogs/new_side.h"
#include "dialogs/shield_choice.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/bitmap.h"
#include "engine/buttons.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/layout_override.h"
#include "net/chat.h"
#include "net/email_players.h"
#include "net/net_game_name.h"
#include "rules/message_senders.h"
#include "setup/game_options.h"
#include "setup/main_menu.h"
#include "setup/side_icons.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/options_records.h"
#include "world/scenario_loader.h"
#include "world/scenario_text.h"
#include "world/sides_file.h"
#include "world/world_services.h"

// This machine's own ready mark: it locks the side controls, presets and limits here, whatever the
// other players have done.
uint8_t gSetupReady = 0;
// Indexed by network player number, not by side.
uint8_t gPlayerReady[8] = {};
// Tells the second passing ready test of a network game from the first: the first leads to naming,
// the second to loading the scenario.
uint8_t gSetupNamed = 0;
// Stays set while another dialog covers the page; onTop() adds the test for being the uppermost
// one.
uint8_t gSetupActive = 0;
// Data changed while the page was covered; the uncovered notice refills the page and clears this.
uint8_t gSetupChanged = 0;

namespace {

// Controls of control list 7; side i adds i.
enum : int32_t {
    // Handlers get the side back by subtracting the first id, so 19 lies in the kRename range and
    // means side 19 - 17 = 2. The first ids of two such ranges must stay at least kPlayingSides
    // apart.
    kBonus = 1,
    kCycle = 9,
    kRename = 17,
    kShields = 25,
    kIcon = 33,
    kShieldPicture = 41,
    kControllerLabel = 49,
    kNameLabel = 57,
    kTitle = 65,
    kPreset = 67, // 67-71
    kEmail = 72,
    kWaiting = 73,
    kTimerLabel = 75,
    kTimerSlider = 76,
    kReady = 77,
    kCancel = 78,
    kOptions = 79,
    kLimitLabel = 81,
    kLimitSlider = 82,
    kLimitTurns = 83,
    kLimitMinutes = 84,
    kVictoryLabel = 86,
    kVictory = 87,
    kChat = 88,
};
constexpr int32_t kPresetGroup = 1, kLimitGroup = 2;
constexpr int32_t kPictureIconFirst = 10; // 10 own person, 11-14 controllers 0-3, 15 other's person, 16 off
constexpr int32_t kPictureShieldFirst = 17;
// Shared by the slider and msgTimeLimit. For a limit in minutes one step is ten, so 25 stands for
// 250 minutes.
constexpr int16_t kLimitMax = 25;

const char* const kVictoryTexts[4] = {"Last Dravan Standing", "Most Cities", "Most Victory Points",
                                      "Most Money"};
const char* const kComputerTexts[4] = {"Knight (1)", "Lord (2)", "Dravan (3)", "Off"};

int16_t players() {
    return xGetNetPlayerCount();
}
int16_t localPlayer() {
    return xGetNetPlayerIndex();
}
bool onTop() {
    return gSetupActive && gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kGameSetupList);
}

// The range is tested before g.Side is read, so callers may pass an index that is out of bounds.
bool inPlay(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bInGame;
}
bool isPerson(int16_t side) {
    return g.Side[side].nController == kControllerPerson;
}
bool ownPerson(int16_t side) {
    return isPerson(side) && g.Side[side].nPlayer == localPlayer();
}
// This machine's player owns a person's side that takes part.
bool ownsPersonSide() {
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (inPlay(s) && ownPerson(s)) return true;
    return false;
}
bool hostBeforeReady() {
    return localPlayer() == 0 && !gSetupReady;
}

// Which still look side i's icon shows: the strip column of its starting frame.
int16_t iconColumn(int16_t side) {
    if (!inPlay(side)) return kIconOff;
    if (isPerson(side)) return ownPerson(side) ? kIconOwnPerson : kIconOtherPerson;
    // Clamped, so a controller number beyond the known ones shows as off instead of picking a
    // column past it.
    return static_cast<int16_t>(g.Side[side].nController > kControllerOff ? kControllerOff
                                                                          : g.Side[side].nController);
}
int32_t iconPicture(int16_t side) {
    if (!inPlay(side)) return kPictureIconFirst + 6;
    if (isPerson(side)) return ownPerson(side) ? kPictureIconFirst : kPictureIconFirst + 5;
    // Only computer and off sides get here; controller 2 gives picture 10 + 1 + 2 = 13.
    return kPictureIconFirst + 1 + iconColumn(side);
}

// Does nothing when the control is missing or is not a label button, as the cast then yields null.
void setButtonCaption(int32_t id, const char* text) {
    xcControl* c = gDialogStack.xFindControl(id);
    if (auto* b = dynamic_cast<xcLabelButton*>(c)) b->xSetLabel(text);
}

bool allReady() {
    // Capped at the eight entries of gPlayerReady.
    const int16_t n = players() > 8 ? 8 : players();
    for (int16_t p = 0; p < n; ++p)
        if (!gPlayerReady[p]) return false;
    return true;
}

// Steps 4-8 of the ready protocol: refill, and start the game when everyone is ready.
void runReadyTest() {
    // Refilled before the test, so the new ready mark shows even when others are still missing.
    if (onTop()) {
        gameSetupFill(false);
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
    if (!allReady()) return;
    gDialogStack.xCloseAll();
    saveOptionsFile();
    // A lone player needs no game name and loads at once; a network game passes here only after
    // naming.
    if (players() <= 1 || gSetupNamed) {
        if (!loadScenario()) {
            gSetupReady = 0;
            gDialogStack.xRefresh();
            gDialogStack.xDrawDirty();
        }
        return;
    }
    // The host's naming window re-runs this test on every machine; the flag is set before it opens,
    // because its check is handled here at once and would otherwise open the window again.
    gSetupNamed = 1;
    if (localPlayer() == 0) netGameNameOpen();
}

// Works out the state of the controls afresh from the current data, so it can run after any change
// without knowing what changed.
void gameSetupOnRefresh() {
    for (int16_t i = 0; i < kPlayingSides; ++i) {
        // A computer side may be changed from any machine until that machine is ready, a person's
        // side only by its owner.
        const bool locked = gSetupReady || !inPlay(i) || (isPerson(i) && !ownPerson(i));
        const uint16_t state = locked ? xk_STATE_DISABLED : xk_STATE_NORMAL;
        for (int32_t first : {kBonus, kCycle}) xSetControlState(first + i, state);
        xSetControlState(kRename + i, state);
        xSetControlState(kShields + i, state);
    }
    bool ready = false;
    if (!gSetupReady) {
        // Alone, one side in play that is not off is enough, even a computer one. In a network
        // game the player must own a person's side before he can report ready.
        if (players() <= 1) {
            for (int16_t s = 0; s < kPlayingSides && !ready; ++s)
                ready = inPlay(s) && g.Side[s].nController != kControllerOff;
        } else {
            ready = ownsPersonSide();
        }
    }
    xSetControlState(kReady, ready ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, hostBeforeReady() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    const uint16_t hostState = hostBeforeReady() ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    for (int32_t id = kPreset; id < kPreset + kOptionsPresets; ++id) xSetControlState(id, hostState);
    for (int32_t id : {kLimitTurns, kLimitMinutes, kVictory}) xSetControlState(id, hostState);
    for (int32_t id : {kTimerSlider, kLimitSlider}) {
        if (hostBeforeReady())
            xEnableSlider(id);
        else
            xDisableSlider(id);
    }
    // Open to guests and after ready too, because gameSetupOnEvent then opens the view window in
    // place of the editing one.
    xSetControlState(kOptions, xk_STATE_NORMAL);
    xSetControlState(kEmail, xk_STATE_DISABLED);
    if (players() > 1)
        xSetControlState(kChat, xk_STATE_NORMAL);
    else
        xHideControl(kChat);
    gDialogStack.xDrawDirty();
}

// Outside side edit mode the new side dialog takes over; in edit mode only the name is asked for,
// and a null answer posts nothing.
void renameSide(int16_t side) {
    if (!gSideEditMode) {
        newSideOpen(side);
        return;
    }
    const char* name = textInputOpen("Type in a new name for", "this side", nullptr, g.Side[side].szName, 15);
    if (name) postSideName(side, name);
}

// For control events ev.a is the control id, and the range tests turn it into a side or preset
// number; for key events it is the key.
int16_t gameSetupOnEvent(const xcEvent& ev) {
    const int32_t id = ev.a;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (id >= kCycle && id < kCycle + kPlayingSides) {
            const auto side = static_cast<int16_t>(id - kCycle);
            // Posts the resulting controller rather than a request to step on, because
            // nextSideController depends on who the local player is and would differ between
            // machines.
            postSideController(side, nextSideController(side));
        } else if (id >= kRename && id < kRename + kPlayingSides) {
            renameSide(static_cast<int16_t>(id - kRename));
        } else if (id >= kShields && id < kShields + kPlayingSides) {
            shieldChoiceOpen(static_cast<int16_t>(id - kShields));
        } else if (id == kReady) {
            postSetupReady();
        } else if (id == kCancel) {
            xSendNetMessage(MSG_SETUP_CANCEL, nullptr, 0);
        } else if (id == kOptions) {
            if (localPlayer() == 0 && !gSetupReady)
                gameOptionsOpen();
            else
                gameOptionsViewOpen();
        } else if (id == kChat) {
            pregameChatOpen();
        } else if (id == kVictory) {
            postVictoryCondition(static_cast<int16_t>((g.nVictoryCond + 1) % 4));
        }
        break;
    case xk_EV_SLIDER:
        if (id == kTimerSlider) postTurnTimer(static_cast<int16_t>(ev.b));
        // Kind and value travel in one message, so the slider resends the current kind, and the
        // radio buttons below resend the current value.
        if (id == kLimitSlider) postTimeLimit(static_cast<int16_t>(g.nLimitKind), static_cast<int16_t>(ev.b));
        break;
    case xk_EV_RADIO:
        if (id >= kPreset && id < kPreset + kOptionsPresets)
            postOptionsPreset(static_cast<int16_t>(id - kPreset));
        if (id == kLimitTurns || id == kLimitMinutes)
            postTimeLimit(static_cast<int16_t>(id - kLimitTurns), static_cast<int16_t>(g.nLimitValue));
        break;
    case xk_EV_CHECKED:
        if (id >= kBonus && id < kBonus + kPlayingSides)
            postSideBonus(static_cast<int16_t>(id - kBonus), ev.b ? 1 : 0);
        if (id == kEmail) {
            optPlayByEmail.set(g.Options, ev.b ? 1 : 0);
            gameSetupFill(false);
            gDialogStack.xRefresh();
        }
        break;
    case xk_EV_TIMER:
        animateSideIcons();
        break;
    case xk_EV_KEY:
        if (ev.a == 17) gVorn.xQuit(true);
        if (ev.a == 19) xSaveScreenshot();
        if (ev.a == 24 && players() <= 1) gVorn.xMinimise();
        break;
    case xk_EV_RPRESS:
        if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id)))
            helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
        break;
    default:
        break;
    }
    return 0;
}

void gameSetupOnHover(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

// The icon strips live from loading to closed, a longer span than gSetupActive, which ends already
// at closing.
void gameSetupOnNotify(int32_t state) {
    switch (state) {
    case xk_NOTIFY_LOADING:
        loadSideIconStrips();
        break;
    case xk_NOTIFY_OPENED:
        gSetupActive = 1;
        break;
    case xk_NOTIFY_CLOSING:
        gSetupActive = 0;
        break;
    case xk_NOTIFY_CLOSED:
        releaseSideIconStrips();
        break;
    case xk_NOTIFY_UNCOVERED:
        if (gSetupChanged) {
            // gameSetupFill(false) leaves the icon pictures alone, so icons and shields are marked
            // for redrawing here.
            for (int32_t i = 0; i < kPlayingSides; ++i) {
                xMarkControlDirty(kShieldPicture + i);
                xMarkControlDirty(kIcon + i);
            }
            gSetupChanged = 0;
            gameSetupFill(false);
        }
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
        break;
    default:
        break;
    }
}

void gameSetupOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    if (control >= kIcon && control < kIcon + kPlayingSides) {
        const auto side = static_cast<int16_t>(control - kIcon);
        drawSideIcon(side, iconColumn(side), x, y, g.szPictureSet[side][0] != 0);
    }
}

// Clears the whole field, then copies at most size - 1 characters, so the text is ended and no old
// bytes remain behind it. A null source gives an empty text. The source must not lie inside the
// target, which is wiped first.
void storeText(char* to, std::size_t size, const char* from) {
    std::memset(to, 0, size);
    if (from) std::strncpy(to, from, size - 1);
}

} // namespace

// The cycle runs through the computer levels from 0, then off, then person, and back to 0. In a
// network game a player who already owns a person's side skips the person step, so off leads
// straight to 0.
uint16_t nextSideController(int16_t side) {
    const uint16_t c = g.Side[side].nController;
    if (c == kControllerPerson) return 0;
    if (c < kControllerOff) return static_cast<uint16_t>(c + 1);
    return players() > 1 && ownsPersonSide() ? 0 : kControllerPerson;
}

const char* sideControllerText(int16_t side) {
    const SideRec& s = g.Side[side];
    if (s.nController != kControllerPerson) return kComputerTexts[s.nController > 3 ? 3 : s.nController];
    // Tested before the owner, so a ready player's sides show this text on his own machine as
    // well. The bound protects gPlayerReady from a larger player number.
    if (players() > 1 && s.nPlayer < 8 && gPlayerReady[s.nPlayer]) return "* Ready to Play *";
    return s.nPlayer == localPlayer() ? "Human" : "Remote Human";
}

// Zero means no limit for either kind. Kind 1 counts tens of minutes, so 3 gives "30 min's";
// otherwise the value counts turns.
void formatGameLimit(uint16_t kind, uint16_t value, char* out, std::size_t size) {
    if (value == 0)
        std::snprintf(out, size, "Unlimited");
    else if (kind == 1)
        std::snprintf(out, size, "%d min's", value * 10);
    else if (value == 1)
        std::snprintf(out, size, "1 turn");
    else
        std::snprintf(out, size, "%d turns", value);
}

void formatTurnTimer(unsigned t, char* out, std::size_t size) {
    if (t == 0)
        std::snprintf(out, size, "None");
    else if (t == 1)
        std::snprintf(out, size, "30 sec");
    else if (t == 2)
        std::snprintf(out, size, "1 min");
    else if (t % 2 == 0)
        std::snprintf(out, size, "%u min's", t / 2);
    else
        std::snprintf(out, size, "%u.5 min's", (t - 1) / 2);
}

// Returns true only when all kSides records were read; after a short file the sides already taken
// keep their new data.
bool loadSidesFile() {
    xcFile file;
    if (!file.xOpen("SIDES.DAT", xcFile::kRead, FILE_KIND_SCENARIO)) return false;
    int16_t k = 0;
    for (; k < kSides; ++k) {
        SidesFileRec rec{};
        if (file.xRead(&rec, sizeof rec) != sizeof rec) break;
        if (k < kPlayingSides) g.szPictureSet[k][0] = 0;
        takeSidesRecord(k, rec, g.Side[k]);
        // In a network game each side in play starts as a computer side whatever the file says, so
        // players claim theirs on the page.
        if (g.Side[k].bInGame && players() > 1) g.Side[k].nController = 2;
    }
    return k == kSides;
}

void clearSetupReady() {
    gSetupReady = 0;
    std::memset(gPlayerReady, 0, sizeof gPlayerReady);
}

// A covered page is not refilled, only marked; with no page open nothing happens, so the message
// handlers can call this at any time.
void gameSetupDataChanged() {
    if (onTop()) {
        gameSetupFill(false);
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    } else if (gSetupActive) {
        gSetupChanged = 1;
    }
}

void gameSetupOpen() {
    resetSideIcons();
    clearSetupReady();
    gSetupNamed = 0;
    // Sides come before the page is opened, since the fill below reads their names and
    // controllers.
    loadSidesFile();
    g.nVictoryCond = 0;
    g.bCampaign = 0;
    g.nLimitKind = 0;
    g.nLimitValue = 0;
    std::memset(g.szCampaign, 0, sizeof g.szCampaign);
    // The offsets centre a 640 by 480 layout: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60, and
    // likewise 192 and 144 on the larger screen.
    if (gScreenWidth == 800) {
        xSetTemplateOverride(142, 800, 600);
        xSetLayoutOffset(80, 60);
    } else if (gScreenWidth == 1024) {
        xSetTemplateOverride(143, 1024, 768);
        xSetLayoutOffset(192, 144);
    }
    if (gDialogStack.xOpenMainScreen(kGameSetupScreen, gameSetupOnEvent, gameSetupOnRefresh, gameSetupOnHover,
                                     gameSetupOnNotify, gameSetupOnPaint, kGameSetupList) != 0)
        return; // no window system (the headless driver sets its games up itself)
    gSetupActive = 1;
    // Must precede the first fill, which shows the preset, timer and e-mail flag from g.Options.
    loadOptionsFile();
    gameSetupFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// Copies the shared data into the controls. Only the first fill sets the icon pictures; later
// controller changes reach the icons through queued transitions, which a refill should not cut
// short.
void gameSetupFill(bool first) {
    if ((first && localPlayer() != 0) || gSetupReady) setButtonCaption(kOptions, "View Options");
    xSetSliderRange(kLimitSlider, 0, kLimitMax);
    char title[32] = {};
    readScenarioTitle(title, sizeof title);
    xSetLabelText(kTitle, g.bRandomMap || !title[0] ? "Random Map" : title);
    for (int16_t i = 0; i < kPlayingSides; ++i) {
        if (!inPlay(i)) {
            xSetLabelText(kNameLabel + i, "Not Used");
            xSetLabelText(kControllerLabel + i, "");
            xSetPicture(kShieldPicture + i, 0);
            xSetCheck(kBonus + i, 0);
        } else {
            xSetLabelText(kNameLabel + i, g.Side[i].szName);
            xSetLabelText(kControllerLabel + i, sideControllerText(i));
            xSetCheck(kBonus + i, g.Side[i].bStrengthBonus);
            xSetPicture(kShieldPicture + i, kPictureShieldFirst + i);
        }
        if (first) xSetPicture(kIcon + i, iconPicture(i));
    }
    // The radio button follows the option values, so a block edited by hand that equals no preset
    // leaves the group empty.
    const uint16_t preset = findOptionsPreset();
    if (preset == kNoOptionsPreset)
        xClearRadioGroup(kPresetGroup);
    else
        xSelectRadio(kPreset + preset);
    xSetLabelText(kVictoryLabel, kVictoryTexts[g.nVictoryCond % 4]);
    if (g.nLimitKind == 1)
        xSelectRadio(kLimitMinutes);
    else if (g.nLimitKind == 0)
        xSelectRadio(kLimitTurns);
    else
        xClearRadioGroup(kLimitGroup);
    // Moved only when it differs from the stored value, so the echo of the player's own drag
    // leaves the slider alone.
    if (xGetSliderPos(kLimitSlider) != g.nLimitValue) xSetSliderPos(kLimitSlider, g.nLimitValue);
    char text[32];
    formatGameLimit(g.nLimitKind, g.nLimitValue, text, sizeof text);
    xSetLabelText(kLimitLabel, text);
    const unsigned timer = optTurnTimer(g.Options);
    if (static_cast<unsigned>(xGetSliderPos(kTimerSlider)) != timer)
        xSetSliderPos(kTimerSlider, static_cast<int32_t>(timer));
    formatTurnTimer(timer, text, sizeof text);
    xSetLabelText(kTimerLabel, text);
    xSetCheck(kEmail, static_cast<int32_t>(optPlayByEmail(g.Options)));
    xSetLabelText(kWaiting, gSetupReady && players() > 1 ? "Waiting for others..." : "");
    gDialogStack.xDrawDirty();
}

// Closes the gap in the ready marks: when player 2 leaves, the marks of 3 to 7 move to 2 to 6 and
// the last is cleared. The test then runs because the player who left may have been the only one
// still missing.
void gameSetupPlayerLeft(int16_t player) {
    if (!gSetupActive || player < 0 || player >= 8) return;
    for (int16_t p = player; p < 7; ++p) gPlayerReady[p] = gPlayerReady[p + 1];
    gPlayerReady[7] = 0;
    runReadyTest();
}

void msgSideController(int16_t player, int16_t side, uint16_t controller) {
    if (side < 0 || side >= kPlayingSides) return;
    if (controller != kControllerPerson && controller > kControllerOff) return;
    SideRec& s = g.Side[side];
    // A repeated request is dropped, so no transition is queued for it. A person's side asked for
    // by another player is not a repeat and changes owner.
    if (s.nController == controller && (controller != kControllerPerson || s.nPlayer == player)) return;
    // Taken before the side is changed, because iconColumn reads the current controller and owner.
    const int16_t from = iconColumn(side);
    s.nController = controller;
    s.nPlayer = static_cast<uint8_t>(player < 0 ? 0 : player);
    if (onTop()) queueSideIconTransition(side, from, iconColumn(side));
    gameSetupDataChanged();
}

void msgSideBonus(int16_t side, int16_t flag) {
    if (side < 0 || side >= kPlayingSides) return;
    g.Side[side].bStrengthBonus = flag ? 1 : 0;
    gameSetupDataChanged();
}

void msgSideName(int16_t side, const char* name) {
    if (side < 0 || side >= kPlayingSides || !name) return;
    storeText(g.Side[side].szName, sizeof g.Side[side].szName, name);
    gameSetupDataChanged();
}

// The three names are stored before the shield is composed, and a null name clears its layer.
void msgSideShields(int16_t side, const char* a, const char* b, const char* c) {
    if (side < 0 || side >= kPlayingSides) return;
    const char* names[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        storeText(g.Side[side].szShield[i], sizeof g.Side[side].szShield[i], names[i]);
    callWorldService(gWorldServices.composeSideShield, side);
    if (onTop()) xMarkControlDirty(kShieldPicture + side);
    gameSetupDataChanged();
}

// Unpacks a profile of at least 226 bytes: 14 bytes of numbers and flags, then the 212 bytes of
// names. The numbers are copied out with memcpy, so the profile needs no alignment.
void msgSideSetup(int16_t side, const uint8_t* profile) {
    if (side < 0 || side >= kPlayingSides || !profile) return;
    SideRec& s = g.Side[side];
    uint16_t w;
    std::memcpy(&w, profile, 2);
    s.nStackMax = w < 1 ? 1 : (w > 8 ? 8 : w);
    s.bHireAllies = profile[2] ? 1 : 0;
    s.bHeroCommand = profile[3] ? 1 : 0;
    uint32_t gold;
    std::memcpy(&gold, profile + 4, 4);
    // Compared as unsigned, so a negative amount reads as a huge one and also ends at 32000.
    s.nGold = static_cast<int32_t>(gold > 32000 ? 32000 : gold);
    std::memcpy(&w, profile + 8, 2);
    s.nManaKind = static_cast<int16_t>(w > 3 ? 3 : w);
    std::memcpy(&s.nManaMax, profile + 10, 2);
    std::memcpy(&w, profile + 12, 2);
    // Needs nManaMax from the line before: with a maximum of 10 a sent value of 15 becomes 10.
    s.nMana = static_cast<int16_t>(w > s.nManaMax ? s.nManaMax : w);
    // The type block: profile name, then the type and class file names, each field ended.
    constexpr std::size_t kTypeBlock = 212;
    static_assert(offsetof(SideRec, szHeroClass) + sizeof SideRec::szHeroClass -
                      offsetof(SideRec, szArmySet) ==
                  kTypeBlock);
    // One copy fills several neighbouring members of SideRec. The assertion above stops the build
    // if a change to them alters the size of the block.
    char* block = s.szArmySet;
    std::memcpy(block, profile + 14, kTypeBlock);
    // The copied bytes may lack end marks, so each field is ended by force; type and class names
    // keep at most eight characters. This must precede storeText below, which reads szArmySet as a
    // text.
    s.szArmySet[sizeof s.szArmySet - 1] = 0;
    for (auto& t : s.szArmyType) t[8] = 0;
    for (auto& t : s.szAllyType) t[8] = 0;
    for (auto& t : s.szSpecialType) t[8] = 0;
    s.szExtraType[8] = 0;
    for (auto& t : s.szHeroClass) t[8] = 0;
    storeText(g.szPictureSet[side], sizeof g.szPictureSet[side], s.szArmySet);
}

// A condition outside 0 to 3 falls back to 0.
void msgVictoryCondition(int16_t condition) {
    g.nVictoryCond = static_cast<uint16_t>(condition < 0 || condition > 3 ? 0 : condition);
    gameSetupDataChanged();
}

// A kind other than 1 counts as turns. The value is held to the slider's range: 40 becomes 25, and
// -3 becomes 0, which means unlimited.
void msgTimeLimit(int16_t kind, int16_t value) {
    g.nLimitKind = kind == 1 ? 1 : 0;
    g.nLimitValue = static_cast<uint16_t>(value < 0 ? 0 : (value > kLimitMax ? kLimitMax : value));
    gameSetupDataChanged();
}

void msgSetupReady(int16_t player) {
    // A play by e-mail game leaves the ready protocol here: the players window opens and no mark
    // is set.
    if (optPlayByEmail(g.Options)) {
        pbemPlayersOpen();
        return;
    }
    // Marks only a number that belongs to a current player and fits the array; the local lock
    // below is set only for this machine's own message.
    if (player >= 0 && player < players() && player < 8) gPlayerReady[player] = 1;
    if (player >= 0 && player == localPlayer()) gSetupReady = 1;
    // Only the page, the tutorial and a campaign start a game here; the headless driver starts its own.
    if (gSetupActive || g.bTutorial || g.bCampaign) runReadyTest();
}

// Empties the dialog stack before opening the main menu, so the set-up page and anything above it
// are gone by then.
void msgSetupCancel() {
    gDialogStack.xCloseAll();
    mainMenuOpen();
}
