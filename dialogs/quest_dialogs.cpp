// Stand-in until the quest windows are built: stores the quest, records no history or log line.
#include "dialogs/quest_dialogs.h"

#include "world/game_state.h"

void msgSetQuest(int16_t side, const QuestRec& quest) {
    if (side < 0 || side >= kPlayingSides) return;
    g.Quest[side] = quest;
    g.Quest[side].bActive = 1;
}

void msgClearQuest(int16_t side) {
    if (side >= 0 && side < kPlayingSides) g.Quest[side].bActive = 0;
}
