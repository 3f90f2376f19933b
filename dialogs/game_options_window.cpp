/*
 * Edits the game options in one window and shows the current ones in another. gameOptionsOpen
 * copies g.Options into gWork; sliders, check boxes and radios change that copy, and after each
 * change the window is filled and refreshed from it. OK closes the window and posts the copy,
 * while Cancel closes without posting. The view window reads g.Options itself. Two tables tie
 * control numbers to single bits and bit fields of the options record, so the check boxes and
 * radios listed there need no code of their own.
 */
#include "dialogs/game_options_window.h"

#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/preferences_window.h"
#include "dialogs/side_options.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/turn_timer.h"
#include "rules/combat_options_window.h"
#include "rules/message_senders.h"
#include "world/game_state.h"

namespace {

// One yes/no option: a byte of OptionsRec, named by member pointer, and a bit in it. The two
// windows number their controls separately, hence two ids per row.
struct OptionBit {
    int32_t nControl; // window 7's check box
    int32_t nPicture; // window 110's picture, 0 none
    uint8_t OptionsRec::*pField;
    uint8_t nBit;
};
// A bit listed here must stay clear of the fields in kChoices: byRules gives bits 1 and 2 to
// kRazing, so the check boxes use 3 to 7.
constexpr OptionBit kBits[] = {
    {2, 23, &OptionsRec::byView, 0},    {3, 26, &OptionsRec::byView, 2},
    {4, 25, &OptionsRec::byView, 1},    {5, 24, &OptionsRec::byRules, 5},
    {6, 27, &OptionsRec::byView, 4},    {7, 28, &OptionsRec::byView, 5},
    {10, 0, &OptionsRec::byNeutral, 0}, {32, 0, &OptionsRec::byCombat, 1},
    {33, 29, &OptionsRec::byCombat, 0}, {40, 30, &OptionsRec::byRules, 3},
    {41, 31, &OptionsRec::byRules, 4},  {42, 32, &OptionsRec::byRules, 6},
    {43, 33, &OptionsRec::byRules, 7},  {44, 34, &OptionsRec::byRules2, 0},
    {45, 35, &OptionsRec::byRules2, 1}, {53, 36, &OptionsRec::byTurn, 1},
};

// Radio groups: a field's bits take the pressed radio's offset from the first.
struct OptionChoice {
    int32_t nFirst, nCount;
    uint8_t OptionsRec::*pField;
    uint8_t nShift, nMask;
};
constexpr OptionChoice kNeutralStrength{11, 2, &OptionsRec::byNeutral, 1, 3};
// Shares bySetup with kStartMode: that one has bits 0 to 2, this one 3 to 5. Radio 17 is offset 2
// and is stored as 2 << 3 = 16.
constexpr OptionChoice kCapitals{15, 4, &OptionsRec::bySetup, 3, 7};
constexpr OptionChoice kStartMode{24, 4, &OptionsRec::bySetup, 0, 7};
constexpr OptionChoice kRazing{48, 3, &OptionsRec::byRules, 1, 3};
constexpr OptionChoice kChoices[] = {kNeutralStrength, kCapitals, kStartMode, kRazing};

enum : int32_t {
    kSideBCheck = 19,
    kSideALabel = 20,
    kSideASlider = 21,
    kBudgetLabel = 29,
    kBudgetSlider = 30
};
enum : int32_t { kDieLabel = 35, kDieSlider = 36, kOk = 54, kCancel = 55, kSideSettings = 56 };
enum : int32_t { kSideBudgets = 57, kCombat = 58, kPreferences = 59 };
enum : int32_t { kViewClose = 2, kViewDie = 4, kViewNeutral = 6, kViewRazing = 8, kViewPreferences = 37 };
constexpr uint16_t kSideAText = 270, kBudgetText = 271;
constexpr int32_t kSetPicture = 28, kClearPicture = 29, kDieOffset = 18, kBudgetStep = 5;

OptionsRec gWork{};

unsigned choiceOf(const OptionsRec& o, const OptionChoice& c) {
    return (o.*c.pField >> c.nShift) & c.nMask;
}

void setChoice(OptionsRec& o, const OptionChoice& c, unsigned v) {
    // Clears the field, then puts the value in; masking v keeps it off neighbouring bits. For
    // kRazing with 2, bits 1 and 2 are cleared and 4 is added.
    o.*c.pField = static_cast<uint8_t>((o.*c.pField & ~(c.nMask << c.nShift)) | ((v & c.nMask) << c.nShift));
}

bool capitalsByCount() {
    return choiceOf(gWork, kCapitals) == CAPITALS_BY_COUNT;
}
bool buyArmies() {
    return choiceOf(gWork, kStartMode) == START_BUY_ARMIES;
}

void setState(int32_t id, bool enabled) {
    xSetControlState(id, enabled ? xk_STATE_NORMAL : xk_STATE_DISABLED);
}

void setSliderEnabled(int32_t id, bool enabled) {
    if (enabled)
        xEnableSlider(id);
    else
        xDisableSlider(id);
}

void fillSideA() {
    if (!capitalsByCount()) {
        xSetLabelText(kSideALabel, "");
        xSetSliderPos(kSideASlider, 0);
        return;
    }
    const int32_t b = sharedSideValue(gWork.bSideB);
    xSetCheck(kSideBCheck, b == 1 ? 1 : 0);
    const int32_t v = sharedSideValue(gWork.nSideA);
    // Both 0 and -1, the result when the sides differ, land here. Otherwise position 0 stands for
    // 1, so a value of 4 sits at position 3.
    if (v < 1) {
        xSetSliderPos(kSideASlider, 0);
        xSetLabelText(kSideALabel, gTextTable.xGetString(kSideAText, 2));
    } else {
        xSetSliderPos(kSideASlider, v - 1);
        xSetLabelTextF(kSideALabel, gTextTable.xGetString(kSideAText, v == 1 ? 0 : 1), {v});
    }
}

void fillBudget() {
    if (!buyArmies()) {
        xSetLabelText(kBudgetLabel, "");
        xSetSliderPos(kBudgetSlider, 0);
        return;
    }
    const int32_t b = sharedSideValue(gWork.nBuyBudget);
    if (b < 0) {
        xSetSliderPos(kBudgetSlider, 0);
        xSetLabelText(kBudgetLabel, gTextTable.xGetString(kBudgetText, 2));
        return;
    }
    // The slider is moved only when its rounded position differs from the budget: dragged to 13 it
    // stands for 10 and stays at 13 instead of jumping back under the pointer.
    if (xGetSliderPos(kBudgetSlider) / kBudgetStep * kBudgetStep != b) xSetSliderPos(kBudgetSlider, b);
    xSetLabelTextF(kBudgetLabel, gTextTable.xGetString(kBudgetText, b == 1 ? 0 : 1), {b});
}

void gameOptionsFill() {
    fillSideA();
    fillBudget();
    for (const OptionBit& b : kBits) xSetCheck(b.nControl, gameOptionsBit(gWork, b.nControl) ? 1 : 0);
    const uint8_t die = optCombatDie(gWork);
    // The label shows the real die even where the slider cannot: a die below 18 puts it at
    // position 0.
    xSetSliderPos(kDieSlider, combatDiePosition(die));
    xSetLabelTextF(kDieLabel, "%d", {int{die}});
}

void gameOptionsOnRefresh() {
    for (const OptionChoice& c : kChoices) xSelectRadio(c.nFirst + static_cast<int32_t>(choiceOf(gWork, c)));
    // The boxes and radios from the tables are enabled first and the lines after this switch some
    // off again, so the order matters.
    for (const OptionBit& b : kBits) xSetControlState(b.nControl, xk_STATE_NORMAL);
    for (const OptionChoice& c : kChoices)
        for (int32_t i = 0; i < c.nCount; ++i) xSetControlState(c.nFirst + i, xk_STATE_NORMAL);
    const bool alone = xGetNetPlayerCount() <= 1;
    setState(2, alone);
    setState(53, alone);
    // Box 5 is usable only while bit 4 of byRules is set, which is box 41.
    setState(5, (gWork.byRules >> 4) & 1);
    setState(kSideBCheck, capitalsByCount());
    setState(kSideSettings, capitalsByCount());
    setSliderEnabled(kSideASlider, capitalsByCount());
    setState(kSideBudgets, buyArmies());
    setSliderEnabled(kBudgetSlider, buyArmies());
    xEnableSlider(kDieSlider);
    for (const int32_t id : {int32_t{kOk}, int32_t{kCancel}, int32_t{kCombat}, int32_t{kPreferences}})
        xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void changed() {
    gameOptionsFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void slider(int32_t id, int32_t position) {
    if (id == kSideASlider) {
        // Writes one value for all sides, which ends any difference between them. Position 0 means
        // 1, the reverse of fillSideA.
        for (uint8_t& v : gWork.nSideA) v = static_cast<uint8_t>(position + 1);
    } else if (id == kBudgetSlider) {
        for (uint16_t& v : gWork.nBuyBudget) v = static_cast<uint16_t>(position / kBudgetStep * kBudgetStep);
    } else if (id == kDieSlider) {
        optCombatDie.set(gWork, combatDieAt(position));
    } else {
        return;
    }
    changed();
}

void activated(int32_t id) {
    switch (id) {
    case kOk: {
        // Copied before closing, so what is posted is gWork as it stood when OK was pressed.
        const OptionsRec sent = gWork;
        gDialogStack.xCloseDialog();
        postGameOptions(sent);
        break;
    }
    case kCancel:
        gDialogStack.xCloseDialog();
        break;
    case kSideSettings:
        // The side windows get the address of the working copy, so what they write there goes out
        // with OK.
        sideSettingsOpen(&gWork);
        break;
    case kSideBudgets:
        sideBudgetOpen(&gWork);
        break;
    case kCombat:
        combatOptionsOpen();
        break;
    case kPreferences:
        preferencesOpen();
        break;
    default:
        break;
    }
}

bool helpPopup(const xcEvent& ev) {
    if (ev.nType != xk_EV_RPRESS) return false;
    const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(ev.a));
    if (c) helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
    // A right press is used up even when it hit no control with help, so the callers stop there.
    return true;
}

int16_t gameOptionsOnEvent(const xcEvent& ev) {
    if (ev.nType < xk_EV_ACTIVATED || ev.nType > xk_EV_RADIO) return 0;
    if (dialogScreenshotKey(ev) || helpPopup(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        activated(ev.a);
        break;
    case xk_EV_SLIDER:
        slider(ev.a, xGetSliderPos(ev.a));
        break;
    case xk_EV_CHECKED:
        if (ev.a == kSideBCheck) {
            // This box stands for an array with one entry per side, not for a bit in kBits, so the
            // entries are all written alike.
            for (uint8_t& v : gWork.bSideB) v = ev.b ? 1 : 0;
        } else {
            setGameOptionsBit(gWork, ev.a, ev.b != 0);
        }
        changed();
        break;
    case xk_EV_RADIO:
        // The number ranges of the groups (11-12, 15-18, 24-27, 48-50) do not overlap, so one
        // press changes at most one field.
        for (const OptionChoice& c : kChoices)
            if (ev.a >= c.nFirst && ev.a < c.nFirst + c.nCount)
                setChoice(gWork, c, unsigned(ev.a - c.nFirst));
        changed();
        break;
    default:
        break;
    }
    return 0;
}

void gameOptionsOnNotify(int32_t state) {
    // A window that lay on top may have changed gWork, so the contents are filled again.
    if (state == xk_NOTIFY_UNCOVERED) gameOptionsFill();
    dialogStandardNotify(state);
}

const char* razingText(unsigned razing) {
    static const char* const kTexts[] = {"Never", "On Capture", "Any Time"};
    // The field is two bits wide and can hold 3, which has no text; viewFill then leaves the label
    // as it is.
    return razing < 3 ? kTexts[razing] : nullptr;
}

void viewFill() {
    const OptionsRec& o = g.Options;
    xSetLabelTextF(kViewDie, "%d", {static_cast<int>(optCombatDie(o))});
    std::string neutral = optNeutralProduce(o) ? "Active, " : "";
    neutral += optNeutralStrength(o) != 0 ? "Strong" : "Weak";
    xSetLabelText(kViewNeutral, neutral.c_str());
    if (const char* razing = razingText(optRazing(o))) xSetLabelText(kViewRazing, razing);
    // Rows with picture 0 (boxes 10 and 32) have no picture in the view and are skipped.
    for (const OptionBit& b : kBits)
        if (b.nPicture)
            xSetPicture(b.nPicture, gameOptionsBit(o, b.nPicture, true) ? kSetPicture : kClearPicture);
}

void viewOnRefresh() {
    for (const int32_t id : {int32_t{kViewClose}, int32_t{kViewPreferences}})
        xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t viewOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || helpPopup(ev)) return 0;
    if (ev.nType == xk_EV_TIMER) {
        // Keeps the turn's time limit checked while the view is open.
        checkTurnTimeout();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kViewClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kViewPreferences) {
        preferencesOpen();
    }
    return 0;
}

void viewHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}

} // namespace

bool gameOptionsBit(const OptionsRec& o, int32_t control, bool view) {
    // The view flag matters because the numbers overlap: 32 is bit 1 of byCombat as a box but bit
    // 6 of byRules as a picture. An unknown number reads as false.
    for (const OptionBit& b : kBits)
        if ((view ? b.nPicture : b.nControl) == control) return (o.*b.pField >> b.nBit) & 1;
    return false;
}

void setGameOptionsBit(OptionsRec& o, int32_t control, bool on) {
    // Box 42 switched on sets bit 6 of byRules, worth 64, and leaves the other bits. A number not
    // in the table changes nothing.
    for (const OptionBit& b : kBits)
        if (b.nControl == control)
            o.*b.pField =
                static_cast<uint8_t>(on ? o.*b.pField | (1u << b.nBit) : o.*b.pField & ~(1u << b.nBit));
}

uint8_t combatDieAt(int32_t position) {
    // Position 0 is 18 and 13 is 31; the mask keeps the result in five bits, so 14 would wrap to
    // 0.
    return static_cast<uint8_t>((position + kDieOffset) & 31);
}

int32_t combatDiePosition(uint8_t die) {
    return die >= kDieOffset ? die - kDieOffset : 0;
}

// Side 0's value is the reference, and a later side is compared with it only when in the game, so
// one that is not playing cannot make the result mixed. The stored values are unsigned, which
// leaves -1 free to mean that they differ.
template <typename T>
int32_t sharedValue(const T values[8]) {
    for (int16_t s = 1; s < kPlayingSides; ++s)
        if (g.Side[s].bInGame && values[s] != values[0]) return -1;
    return values[0];
}

int32_t sharedSideValue(const uint8_t values[8]) {
    return sharedValue(values);
}

int32_t sharedSideValue(const uint16_t values[8]) {
    return sharedValue(values);
}

void gameOptionsOpen() {
    gWork = g.Options;
    gWork.nPreset = 255; // edited: no preset any more
    if (gDialogStack.xOpenDialog(kGameOptionsWindow, gameOptionsOnEvent, gameOptionsOnRefresh,
                                 dialogButtonHover, gameOptionsOnNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    changed();
}

const OptionsRec& gameOptionsWorkingCopy() {
    return gWork;
}

void gameOptionsViewOpen() {
    if (gDialogStack.xOpenDialog(kGameOptionsViewWindow, viewOnEvent, viewOnRefresh, viewHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    viewFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void gameOptionsViewRefresh() {
    // Control numbers such as 2 and 4 also exist in the options window, so nothing is written
    // unless the view is the current dialog.
    if (gDialogStack.xGetCurrentId() != static_cast<uint32_t>(kGameOptionsViewList)) return;
    viewFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
