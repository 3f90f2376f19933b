#pragma once
// Getting a quest: the quest messages.

#include <cstdint>

struct QuestRec;

// The side's quest, made active when it is one the side could have drawn now.
void msgSetQuest(int16_t side, const QuestRec& quest);
// The side's quest ends (done 1 after a done quest, whose reward may then be claimed).
void msgClearQuest(int16_t side, uint16_t done);
