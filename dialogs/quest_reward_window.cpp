/*
 * Draws up to three rewards for a finished quest and sends the player's pick as a message.
 * questRewardOpen fills gChoice, which the window's callbacks then read until a button leads to
 * take or a battle on the map closes the window. Where the window cannot open, the first reward is
 * posted at once, so a drawn reward is not lost. A tile change that arrives while the window is
 * covered waits in gChoice until it is uncovered.
 */
#include "dialogs/quest_reward_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/common_dialogs.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/move_undo.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/quest_generation.h"
#include "rules/quest_rewards.h"
#include "rules/war_window_kit.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/music.h"
#include "world/picture_binding.h"
#include "world/side_type_files.h"

namespace {

enum : int32_t {
    kRewardWindow = 42,
    kRewardList = 45,
    kPicture = 2,
    kHeading = 4,
    kFirstLine = 5, // 5-7
    kFirstTake = 8, // 8-10
    kDecline = 11,
};
constexpr int kOffered = 3;

// One choice exists at a time, and each opening resets it whole. Only the first count entries of
// reward are valid, and the tile fields mean something only while tilePending is set.
struct RewardChoice {
    uint16_t army = 0;
    uint16_t category = 0;
    QuestRewardRec reward[kOffered] = {};
    int count = 0;
    bool tilePending = false;
    int16_t tileX = 0, tileY = 0;
};
RewardChoice gChoice;

// The message carries the reward as raw bytes, so it is copied out with memcpy.
void post(const QuestRewardRec& reward) {
    uint8_t bytes[sizeof reward];
    std::memcpy(bytes, &reward, sizeof bytes);
    postQuestRewardRequest(int16_t(gChoice.army), bytes);
}

void take(int index) {
    // The decline is a reward of nothing from the quest's table: the category still gives the
    // hero his experience.
    const QuestRewardRec reward =
        index >= 0 ? gChoice.reward[index] : QuestRewardRec{REWARD_NONE, 0, 0, gChoice.category};
    gDialogStack.xCloseDialog();
    post(reward);
    playMusic(1, -1, false);
}

void fill() {
    const ArmyRec& a = g.Army[gChoice.army];
    const unsigned hero = armyHeroIndex(a);
    // The temporary FieldText lives until the end of this statement, by which time the string has
    // its own copy.
    const std::string name = hero < kMaxHeroes ? FieldText(g.Hero[hero].szName).c_str() : "";
    xSetLabelTextF(kHeading, gTextTable.xGetString(51, 0), {name});
    for (int i = 0; i < kOffered; ++i) {
        // Lines beyond the drawn rewards keep the dash, and refresh disables their buttons.
        char line[80] = "-";
        if (i < gChoice.count) describeReward(gChoice.category, &gChoice.reward[i], line, sizeof line);
        xSetLabelText(kFirstLine + i, line);
    }
}

void refresh() {
    xSetControlState(kDecline, xk_STATE_NORMAL);
    for (int i = 0; i < kOffered; ++i)
        xSetControlState(kFirstTake + i, i < gChoice.count ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// Waits until the window is on top, then handles the noted cell once. The window stays open only
// if the army is still in use and stands on another cell; otherwise it closes and two map lines
// are posted, without any reward being sent.
void runTileChange() {
    if (!gChoice.tilePending || gDialogStack.xGetCurrentId() != kRewardList) return;
    gChoice.tilePending = false;
    const ArmyRec& a = g.Army[gChoice.army];
    // A hero who fell there no longer stands anywhere.
    if (armyInUse(a) && (a.nX != gChoice.tileX || a.nY != gChoice.tileY)) return;
    gDialogStack.xCloseDialog();
    postMapMessage(gTextTable.xGetString(15, 0), 40);
    postMapMessage(gTextTable.xGetString(15, 1), 50);
}

int16_t event(const xcEvent& ev) {
    if (warWindowStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    // Bounded by the number of drawn rewards, so a button without a reward never indexes an unused
    // entry.
    if (ev.a >= kFirstTake && ev.a < kFirstTake + gChoice.count)
        take(ev.a - kFirstTake);
    else if (ev.a == kDecline)
        take(-1);
    return 0;
}

void notify(int32_t state) {
    if (state == xk_NOTIFY_UNCOVERED) {
        runTileChange();
        // runTileChange may have closed the window, and refresh would then set states on another
        // window's controls.
        if (gDialogStack.xGetCurrentId() != kRewardList) return;
        refresh();
    }
    warWindowNotify(state);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPicture) drawLoadedTypePicture(x, y);
}

// The hero's picture of his class and gender into the scratch bitmap.
void loadHeroPicture(const ArmyRec& a) {
    const unsigned index = armyHeroIndex(a);
    const int side = int(armySide(a));
    if (index >= kMaxHeroes || side >= kPlayingSides) return;
    const HeroRec& hero = g.Hero[index];
    const HeroClassRec& cls = g.HeroClass[side][heroClass(hero)];
    loadBitmapFile(kUnitScratchBitmap, FieldText(cls.szPicture[heroFemale(hero)]).c_str(), FILE_KIND_HERO);
}

} // namespace

void questRewardOpen(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    discardMoveUndo();
    const QuestRec& q = g.Quest[side];
    gChoice = RewardChoice{};
    gChoice.army = q.nArmy;
    // A person draws from the tables of categories 0-2, whoever made the quest.
    gChoice.category =
        uint16_t(q.nCategory >= kPersonQuestCategories ? q.nCategory - kPersonQuestCategories : q.nCategory);
    int16_t kinds[kOffered] = {};
    // Each draw gets the kinds already taken so that the next one can differ, and the loop ends at
    // the first failure: if the third draw fails, two rewards are offered.
    while (gChoice.count < kOffered &&
           generateReward(gChoice.army, gChoice.category, &gChoice.reward[gChoice.count], kinds,
                          int16_t(gChoice.count))) {
        kinds[gChoice.count] = int16_t(gChoice.reward[gChoice.count].nKind);
        ++gChoice.count;
    }
    if (gChoice.count == 0) {
        messageBoxOpen(gTextTable.xGetString(52, 0), gTextTable.xGetString(52, 1));
        return;
    }
    // Without a main screen (the headless driver) the player takes the first reward.
    if (!warWindowCanOpen()) {
        post(gChoice.reward[0]);
        return;
    }
    // The picture must be loaded before the window opens, because paint only draws what is loaded.
    loadHeroPicture(g.Army[gChoice.army]);
    setTileChangedHandler(TILE_CHANGED_QUEST_REWARD, questRewardOnTileChanged);
    if (gDialogStack.xOpenDialog(kRewardWindow, event, refresh, warWindowHover, notify, paint, -1, -1, -1,
                                 false) != 0) {
        post(gChoice.reward[0]);
        return;
    }
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    playMusic(7, -1, false);
}

// Noted first and tried at once; if another window is on top the note stays for the uncovered
// notification.
void questRewardOnTileChanged(int16_t x, int16_t y) {
    gChoice.tilePending = true;
    gChoice.tileX = x;
    gChoice.tileY = y;
    runTileChange();
}
