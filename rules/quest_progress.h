#pragma once
// A side's quest as the game goes on: what counts towards it, when it is done or failed, how the
// result is reported, the question whether to keep a quest aimed at a friend, and the reminder of
// heroes that go without one.

#include <cstdint>

enum QuestEvent : int16_t {
    QUEST_EVENT_CHECK = 0,
    QUEST_EVENT_ITEM_TAKEN = 1,
    QUEST_EVENT_ARMY_KILLED = 2,
    QUEST_EVENT_CITY_OCCUPIED = 3,
    QUEST_EVENT_CITY_RAZED = 4,
    QUEST_EVENT_MOVED = 5,
    QUEST_EVENT_SITE_RAZED = 6,
    QUEST_EVENT_RUIN_SEARCHED = 7,
    QUEST_EVENT_GOLD_TAKEN = 8,
};

enum QuestStatus : uint8_t {
    QUEST_STATUS_NONE = 0,
    QUEST_STATUS_DONE = 1,
    QUEST_STATUS_FAILED = 2,
    QUEST_STATUS_IDLE = 3, // the reminder
};

// What happened, for the quest of the army's side (event 0: the current side's; with army -1, as
// a handler asks, every side's); a computer side's result is reported at once, or, inside a message,
// once that message has been applied.
void checkQuestProgress(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value);
// The side's turn-start check (event 0) for its quest, in the side's production handler on every
// machine alike.
void checkTurnStartQuest(int16_t side);
// Reports the computer sides' results found while the last message was applied: the host's posts
// then follow that message on its machine as they do on the others, never inside it.
void reportDueQuestResults();
// Turns the side's status (the current side's) into its result. The status itself is cleared on
// every machine by the clearing message (the reminder at the side's next turn start); this machine
// only notes that it has reported. True when a result was handled.
bool reportQuestResult();
bool reportQuestResultOf(int16_t side);
// The start of turn's question; true while its window is open.
bool askKeepQuest(int16_t side);
void onKeepQuestAnswer(int16_t answer);
// Counts turn starts with a hero and no quest; the tenth sets the reminder.
bool tickQuestIdle(int16_t side);
void msgKeepQuest(int16_t side);
// Handler of the clearing message: the quest ends and its status with it, on every machine.
void msgClearQuestStatus(int16_t side, uint16_t done);
