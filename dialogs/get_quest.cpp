/*
 * Lets the hero of one of the current side's armies pick a kind of quest and then one of up to
 * three quests of that kind. A kind button closes the first window and opens the second, which
 * draws its offers before it opens; taking one posts it for the side and shows the quest info.
 * Each window keeps its state in a global that its callbacks read, so the opening functions set
 * the army and cell before they open the dialog and fill the labels after it. A battle on the
 * hero's cell closes the window, at once or when it is uncovered.
 */
#include "dialogs/get_quest.h"

#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/info_popups.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/quest_generation.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

enum : int32_t {
    kGetQuestWindow = 39,
    kGetQuestList = 42,
    kChoiceWindow = 40,
    kChoiceList = 43,
    kFirstKindPicture = 2, // 2-4 in Get Quest; 2 alone in the choice
    kClose = 6,
    kFirstKind = 7, // 7-9
    kHeading = 5,
    kFirstLine = 3, // 3-5 in the choice
    kFirstTake = 9, // 9-11 in the choice
    kChoiceHeading = 13,
};
constexpr uint16_t kFirstQuestPicture = 114;
constexpr int kOffers = 3;

// Where a window's hero stands, and a cell change heard while it was covered.
struct HeroWindow {
    // At opening x and y take the hero's own cell; a tile change then overwrites them with the
    // cell that changed, and runTileChange compares that with where the army stands.
    int16_t army = 0;
    bool pending = false;
    int16_t x = 0, y = 0;
};

HeroWindow gGetQuest;
// Only the first count entries of offer hold a quest; the label, button and event code all test
// against count before they use an entry.
struct QuestChoice : HeroWindow {
    uint16_t category = 0;
    int16_t count = 0;
    QuestRec offer[kOffers] = {};
} gChoice;

// An army without a hero gives an index of kMaxHeroes or more, and the name is then empty. The
// string is built before the FieldText temporary goes, so the pointer from c_str() is still good
// when it is read.
std::string heroName(int16_t army) {
    const unsigned hero = armyHeroIndex(g.Army[army]);
    return hero < kMaxHeroes ? FieldText(g.Hero[hero].szName).c_str() : "";
}

// The common rule of the hero windows: when on top and the hero's cell changed, the window closes
// with the two lines that say why; otherwise it waits until it is uncovered.
void runTileChange(HeroWindow& w, uint32_t list) {
    if (!w.pending || gDialogStack.xGetCurrentId() != list) return;
    w.pending = false;
    const ArmyRec& a = g.Army[w.army];
    // An army still in use on another cell is left alone: with the hero at (10,12), a change at
    // (10,13) keeps the window open. An army no longer in use closes it whatever the cell.
    if (armyInUse(a) && (a.nX != w.x || a.nY != w.y)) return;
    gDialogStack.xCloseDialog();
    postMapMessage(gTextTable.xGetString(15, 0), 40);
    postMapMessage(gTextTable.xGetString(15, 1), 50);
}

// Level 0 stands for no city under the army, which leaves every kind disabled in getQuestRefresh.
int16_t cityLevelUnderHero(int16_t army) {
    const ArmyRec& a = g.Army[army];
    const int16_t city = cityAt(a.nX, a.nY);
    return city >= 0 ? int16_t(g.City[city].nLevel) : int16_t(0);
}

void getQuestFill() {
    const ArmyRec& a = g.Army[gGetQuest.army];
    const unsigned hero = armyHeroIndex(a);
    const int side = g.nCurSide;
    std::string cls;
    if (hero < kMaxHeroes && side >= 0 && side < kPlayingSides)
        cls = FieldText(g.HeroClass[side][heroClass(g.Hero[hero])].szName).c_str();
    const int16_t city = cityAt(a.nX, a.nY);
    const std::string cityName = city >= 0 ? FieldText(g.City[city].szName).c_str() : "";
    xSetLabelTextF(kHeading, gTextTable.xGetString(21, 0), {heroName(gGetQuest.army), cls, cityName});
}

void getQuestRefresh() {
    const int16_t level = cityLevelUnderHero(gGetQuest.army);
    xSetControlState(kClose, xk_STATE_NORMAL);
    // Kind k needs a city level above k: level 2 enables controls 7 and 8 and disables 9.
    for (int k = 0; k < 3; ++k)
        xSetControlState(kFirstKind + k, level > k ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

int16_t getQuestEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a >= kFirstKind && ev.a < kFirstKind + 3) {
        // The army is copied out before the close, and this window goes first so that the choice
        // does not open on top of it.
        const int16_t army = gGetQuest.army;
        gDialogStack.xCloseDialog();
        questChoiceOpen(army, uint16_t(ev.a - kFirstKind));
    }
    return 0;
}

void getQuestNotify(int32_t state) {
    if (state == xk_NOTIFY_UNCOVERED) {
        runTileChange(gGetQuest, kGetQuestList);
        // runTileChange may just have closed this window. The controls would then belong to
        // another dialog, so neither the refresh nor the standard handling may run.
        if (gDialogStack.xGetCurrentId() != kGetQuestList) return;
        getQuestRefresh();
    }
    dialogStandardNotify(state);
}

void getQuestPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id >= kFirstKindPicture && id < kFirstKindPicture + 3)
        drawFramedPicture(kFirstQuestPicture + (id - kFirstKindPicture), x, y);
}

void choiceFill() {
    for (int i = 0; i < kOffers; ++i) {
        // Rows without an offer keep the dash, so a shorter list still fills all three lines.
        char line[80] = "-";
        if (i < gChoice.count) describeQuest(&gChoice.offer[i], line, sizeof line);
        xSetLabelText(kFirstLine + i, line);
    }
    xSetLabelTextF(kChoiceHeading, gTextTable.xGetString(66, gChoice.category), {heroName(gChoice.army)});
}

void choiceRefresh() {
    for (int i = 0; i < kOffers; ++i)
        xSetControlState(kFirstTake + i, i < gChoice.count ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

int16_t choiceEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    // Bounded by count and not by kOffers: with two offers only controls 9 and 10 are accepted.
    if (ev.a < kFirstTake || ev.a >= kFirstTake + gChoice.count) return 0;
    // Taken by value before the close, so the post does not depend on what the dialog's state is
    // afterwards. The quest is posted before the info window opens to show it.
    const QuestRec offer = gChoice.offer[ev.a - kFirstTake];
    gDialogStack.xCloseDialog();
    postSetQuest(g.nCurSide, offer);
    questInfoOpen();
    return 0;
}

void choiceNotify(int32_t state) {
    if (state == xk_NOTIFY_UNCOVERED) {
        runTileChange(gChoice, kChoiceList);
        if (gDialogStack.xGetCurrentId() != kChoiceList) return;
        choiceRefresh();
    }
    dialogStandardNotify(state);
}

void choicePaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kFirstKindPicture) drawFramedPicture(kFirstQuestPicture + gChoice.category, x, y);
}

void hover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

// Index 0 is refused along with anything outside the army table, and the range is tested before
// g.Army is read.
bool ownHero(int16_t army) {
    return army > 0 && army < kMaxArmies && armyInUse(g.Army[army]) &&
           int(armySide(g.Army[army])) == g.nCurSide;
}

} // namespace

void getQuestOpen(int16_t army) {
    // A change heard while the window was not on top leaves the flag set; cleared here, an old one
    // cannot close the new window.
    gGetQuest.pending = false;
    if (!ownHero(army) || !canOpenDialog()) return;
    gGetQuest.army = army;
    gGetQuest.x = g.Army[army].nX;
    gGetQuest.y = g.Army[army].nY;
    setTileChangedHandler(TILE_CHANGED_GET_QUEST, getQuestOnTileChanged);
    if (gDialogStack.xOpenDialog(kGetQuestWindow, getQuestEvent, getQuestRefresh, hover, getQuestNotify,
                                 getQuestPaint, -1, -1, -1, false) != 0)
        return;
    getQuestFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void questChoiceOpen(int16_t army, uint16_t category) {
    if (!ownHero(army) || category > 2) return;
    // Starting from a fresh value drops the earlier offers, count and pending flag together.
    gChoice = QuestChoice{};
    gChoice.army = army;
    gChoice.category = category;
    int16_t kinds[kOffers] = {};
    // Each call gets the kinds already drawn and their number, and the loop ends at the first
    // failure. If the third call fails, count stays 2 and the third row shows a dash.
    while (gChoice.count < kOffers &&
           generateQuest(uint16_t(army), category, &gChoice.offer[gChoice.count], kinds, gChoice.count)) {
        kinds[gChoice.count] = int16_t(gChoice.offer[gChoice.count].nKind);
        ++gChoice.count;
    }
    // With nothing to offer, a message for the category takes the place of the window.
    if (gChoice.count == 0) {
        messageBoxOpen(gTextTable.xGetString(65, category), nullptr);
        return;
    }
    if (!canOpenDialog()) return;
    gChoice.x = g.Army[army].nX;
    gChoice.y = g.Army[army].nY;
    setTileChangedHandler(TILE_CHANGED_QUEST_CHOICE, questChoiceOnTileChanged);
    if (gDialogStack.xOpenDialog(kChoiceWindow, choiceEvent, choiceRefresh, hover, choiceNotify, choicePaint,
                                 -1, -1, -1, false) != 0)
        return;
    choiceFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void getQuestOnTileChanged(int16_t x, int16_t y) {
    gGetQuest.pending = true;
    gGetQuest.x = x;
    gGetQuest.y = y;
    runTileChange(gGetQuest, kGetQuestList);
}

void questChoiceOnTileChanged(int16_t x, int16_t y) {
    gChoice.pending = true;
    gChoice.x = x;
    gChoice.y = y;
    runTileChange(gChoice, kChoiceList);
}
