#pragma once
// Getting a quest: the quest messages.

#include <cstdint>

struct QuestRec;

void msgSetQuest(int16_t side, const QuestRec& quest); // the side's quest, made active
void msgClearQuest(int16_t side);                      // the side's quest is no longer active
