/*
 * Runs two windows: the choice after a captured city, and the result of a pillage or sack. Each
 * copies its data into a file-level variable before the dialog opens, because the dialog callbacks
 * take no data of their own and read it from there. The choice window turns a button or Enter into
 * a capture choice, closes, and hands it to applyCaptureChoice. The result window lists the lost
 * production and, once closed, goes on to the production screen.
 */
#include "rules/city_capture_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/production_screen.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "rules/message_senders.h"
#include "rules/record_files.h"
#include "rules/war_window_kit.h"
#include "world/army_records.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/side_type_files.h"

namespace {

// The four buttons follow the order of CaptureChoice, and so do the quest labels; choiceOf and the
// label offsets depend on it. Button 9 is 9 - 7 = 2, CAPTURE_SACK, and its quest label is 11 + 2 =
// 13.
enum : int32_t {
    kTitle = 2,
    kOccupy = 7,
    kPillage = 8,
    kSack = 9,
    kRaze = 10,
    kQuestOccupy = 11, // 11-14: "Your Quest!" beside occupy, pillage, sack, raze
    kPillageGold = 15,
    kSackGold = 16,
};
constexpr const char kYourQuest[] = "Your Quest!";

// The battle is held by value, so the window does not rely on the caller's record while it is
// open.
struct CaptureState {
    BattleRec battle{};
    int16_t city = -1;
    uint16_t pillageGold = 0, sackGold = 0;
    int16_t hint = kHintNone;
    int16_t choice = CAPTURE_OCCUPY;
} gCapture;

int16_t choiceOf(int32_t id) {
    return static_cast<int16_t>(id - kOccupy);
}

void captureRefresh() {
    for (int32_t id = kOccupy; id <= kRaze; ++id)
        xSetControlState(id, captureChoiceEnabled(choiceOf(id), gCapture.pillageGold, gCapture.sackGold)
                                 ? xk_STATE_NORMAL
                                 : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// Both the buttons and Enter end here. A disabled choice is ignored and the window stays open.
void choose(int16_t choice) {
    if (!captureChoiceEnabled(choice, gCapture.pillageGold, gCapture.sackGold)) return;
    gCapture.choice = choice;
    gDialogStack.xCloseDialog(); // posts the attack result first
    applyCaptureChoice(choice, gCapture.battle, gCapture.city);
}

int16_t captureEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a >= kOccupy && ev.a <= kRaze) choose(choiceOf(ev.a));
    if (ev.nType == xk_EV_KEY && ev.a == 13)
        choose(captureChoiceForEnter(gCapture.hint, gCapture.pillageGold, gCapture.sackGold));
    return 0;
}

// Posting on the close notice covers every way the window can close. cityCapturedOpen posts
// nothing itself once the window is shown, so without this the attack result would be missing.
void captureNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) postAttackResult(gCapture.battle.nAttackSide);
    warWindowNotify(state);
}

// No gold leaves the label blank, beside a button that is disabled for the same reason.
void setMoney(int32_t id, uint16_t gold) {
    xSetLabelText(id, gold >= 1 ? formatMoney(gold) : "");
}

} // namespace

// Looks for a living hero from the last attacker back to the first and takes the first one with a
// name; without one the side's name is used. The text is empty when neither applies. The precision
// in the format limits reading to the size of the name field, so a name that fills it needs no
// terminator.
void captureWinnerName(const BattleRec& b, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = 0;
    for (int k = std::min<int>(b.nAttackers, kBattleAttackers) - 1; k >= 0; --k) {
        const FighterRec& f = b.Attacker[k];
        if (!f.bAlive || f.nSlot != kHeroSlot || f.nArmy < 1 || f.nArmy >= kMaxArmies) continue;
        const unsigned hero = armyHeroIndex(g.Army[f.nArmy]);
        if (hero >= unsigned(kMaxHeroes)) continue;
        std::snprintf(out, size, "%.*s", int(sizeof g.Hero[hero].szName), g.Hero[hero].szName);
        if (out[0]) return;
    }
    if (b.nAttackSide < kPlayingSides)
        std::snprintf(out, size, "%.*s", int(sizeof g.Side[b.nAttackSide].szName),
                      g.Side[b.nAttackSide].szName);
}

bool captureWindowOpen(const BattleRec& b, int16_t city, uint16_t pillageGold, uint16_t sackGold,
                       int16_t hint) {
    if (!warWindowCanOpen()) return false;
    // Set before the dialog opens, since captureRefresh and captureEvent read it.
    gCapture = {b, city, pillageGold, sackGold, hint, CAPTURE_OCCUPY};
    if (gDialogStack.xOpenDialog(kCaptureDialog, captureEvent, captureRefresh, warWindowHover, captureNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return false;
    char winner[40], cityName[33] = {};
    captureWinnerName(b, winner, sizeof winner);
    std::memcpy(cityName, g.City[city].szName, 32);
    xSetLabelTextF(kTitle, "%s, you have won the Battle of %s!", {winner, cityName});
    if (hint == kHintOccupy) xSetLabelText(kQuestOccupy, kYourQuest);
    // A plunder quest is served by either choice, so both labels are set.
    if (hint == kHintPlunder) {
        xSetLabelText(kQuestOccupy + 1, kYourQuest);
        xSetLabelText(kQuestOccupy + 2, kYourQuest);
    }
    if (hint == kHintRaze) xSetLabelText(kQuestOccupy + 3, kYourQuest);
    setMoney(kPillageGold, pillageGold);
    setMoney(kSackGold, sackGold);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}

// The pillage or sack result.
namespace {

// Cells, names and amounts are runs of four in the order of the lost slots: the third lost slot
// uses controls 4, 9 and 13.
enum : int32_t {
    kResultOk = 1,
    kFirstCell = 2, // 2-5
    kFirstName = 7, // 7-10
    kFirstGold = 11,
    kSummary = 15,
    kGoldLine = 16,
    kLostLine = 17,
    kKeptLine = 18,
    kHeading = 19,
};

CaptureResultRec gResult{};

void resultRefresh() {
    xSetControlState(kResultOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Works from a copy of the result, so it does not depend on gResult after the dialog has closed.
// The production screen opens only if the side still holds the city.
void closeResult() {
    const CaptureResultRec r = gResult;
    gDialogStack.xCloseDialog();
    const int16_t city = static_cast<int16_t>(r.nCity);
    if (city >= 0 && city < g.nCity && city < kMaxCities && g.City[city].nOwner == r.nSide)
        productionOpen(g.City[city].nX, g.City[city].nY, 0);
}

int16_t resultEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if ((ev.nType == xk_EV_ACTIVATED && ev.a == kResultOk) || (ev.nType == xk_EV_KEY && ev.a == 13))
        closeResult();
    return 0;
}

// The type's display name is the first 16 bytes of its army file. An empty slot or an unreadable
// file gives an empty string, which the caller also takes as a sign to leave the gold blank.
std::string lostName(int i) {
    char file[10] = {};
    std::memcpy(file, gResult.szLost[i], 9);
    uint8_t record[250];
    if (!file[0] || !readRecordFile(file, "ARM", FILE_KIND_ARMY, record, sizeof record)) return "";
    char name[17] = {};
    std::memcpy(name, record, 16);
    return name;
}

void resultPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int i = id - kFirstCell;
    if (i < 0 || i > 3) return;
    const int16_t side = static_cast<int16_t>(gResult.nSide);
    // The empty cell is drawn first and the picture over it, so a cell with no lost slot, or with
    // a picture that does not load, still shows its background.
    drawArmyCell(side, -1, x, y, false, false);
    char file[10] = {};
    std::memcpy(file, gResult.szLost[i], 9);
    if (i < gResult.nLost && file[0] && loadBitmapFile(kUnitScratchBitmap, file, FILE_KIND_ARMY))
        drawLoadedTypePicture(x, y);
}

} // namespace

bool plunderResultWindowOpen(const CaptureResultRec& result) {
    if (!warWindowCanOpen()) return false;
    // lostName and resultPaint read gResult, so it is set before the dialog opens and the labels
    // are filled.
    gResult = result;
    if (gDialogStack.xOpenDialog(kPlunderResultDialog, resultEvent, resultRefresh, warWindowHover,
                                 warWindowNotify, resultPaint, -1, -1, -1, false) != 0)
        return false;
    const bool sack = result.nKind == 2;
    char cityName[33] = {};
    if (result.nCity < kMaxCities) std::memcpy(cityName, g.City[result.nCity].szName, 32);
    xSetLabelText(kHeading, sack ? "Sack" : "Pillage");
    xSetLabelTextF(kSummary, sack ? "%s has been sacked" : "%s has been pillaged", {cityName});
    xSetLabelTextF(kGoldLine, "for %s!", {formatMoney(result.nGold)});
    if (result.nLost == 1)
        xSetLabelText(kLostLine, "Ability to produce 1 unit has been lost");
    else
        xSetLabelTextF(kLostLine, "Ability to produce %d units has been lost", {int(result.nLost)});
    if (result.nKept == 1)
        xSetLabelText(kKeptLine, "and only 1 unit remains");
    else
        xSetLabelTextF(kKeptLine, "and now %d units remain", {int(result.nKept)});
    // Limited to four rows, as nLost may count more slots than the record describes.
    for (int i = 0; i < 4 && i < result.nLost; ++i) {
        const std::string name = lostName(i);
        xSetLabelText(kFirstName + i, name.c_str());
        xSetLabelText(kFirstGold + i, name.empty() ? "" : formatMoney(result.nSlotGold[i]));
    }
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}
