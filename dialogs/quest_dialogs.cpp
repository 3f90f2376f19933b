/*
 * Applies the quest messages to the game records. A new quest is checked, stored, made active and
 * then written to the history and the event log with its hero's name and place; clearing is passed
 * on to msgClearQuestStatus.
 */
#include "dialogs/quest_dialogs.h"

#include "dialogs/event_log.h"
#include "engine/debug_log.h"
#include "rules/quest_generation.h"
#include "rules/quest_progress.h"
#include "rules/quest_rewards.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/state_queries.h"

namespace {
constexpr int16_t kHistoryQuestTaken = 3;
}

void msgSetQuest(int16_t side, const QuestRec& quest) {
    if (side < 0 || side >= kPlayingSides) return;
    // Every machine checks the quest against its own records: one the sender's side could not
    // have drawn for its hero now is not taken.
    if (g.Quest[side].bActive || !questFits(side, quest)) {
        xDebugLog(0, "quest for side %d refused: not one its hero could be given now\n", side);
        return;
    }
    g.Quest[side] = quest;
    // Set after the copy, which overwrites the whole record with the sender's values.
    g.Quest[side].bActive = 1;
    g.nQuestStatus[side] = QUEST_STATUS_NONE;
    noteQuestSet(side);
    const ArmyRec& a = g.Army[quest.nArmy];
    const unsigned hero = armyHeroIndex(a);
    const char* name = "";
    // Record 0 only stands in to keep the index in range; the name then stays empty. heroName must
    // outlive the calls below, since name points into it.
    FieldText<16> heroName(g.Hero[hero < kMaxHeroes ? hero : 0].szName);
    if (hero < kMaxHeroes) name = heroName.c_str();
    const int16_t city = cityAt(a.nX, a.nY);
    recordHistoryEvent(kHistoryQuestTaken, uint16_t(side), uint16_t(city), name, uint16_t(a.nX),
                       uint16_t(a.nY), hero < kMaxHeroes ? g.Hero[hero].nHeroId : 0);
    gEventLogPanel.addEvent(kHistoryQuestTaken, side, city, name, a.nX, a.nY);
}

void msgClearQuest(int16_t side, uint16_t done) {
    msgClearQuestStatus(side, done);
}
