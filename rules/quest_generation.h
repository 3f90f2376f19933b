#pragma once
// Quests for a hero of the side whose turn it is: a kind and a target drawn under one of six
// categories (0-2 a person's, 3-5 the computer player's), and their wording.

#include <cstddef>
#include <cstdint>

struct QuestRec;

enum QuestKind : uint16_t {
    QUEST_VISIT_CITY = 1,
    QUEST_SCOUT_CITY = 2,
    QUEST_GATHER_GOLD = 3,
    QUEST_EXPLORE_RUIN = 4,
    QUEST_KILL_ARMIES = 5,
    QUEST_VISIT_SITE = 6,
    QUEST_OCCUPY_CITY = 7,
    QUEST_RAZE_CITY = 8,
    QUEST_FIND_ITEM = 9,
    QUEST_RAZE_SITE = 10,
    QUEST_KILL_HERO = 11,
    QUEST_KILL_TYPE = 12,
};
inline constexpr uint16_t kQuestCategories = 6;
// A person asks for categories 0-2 and draws rewards from their tables; the computer, 3-5.
inline constexpr uint16_t kPersonQuestCategories = 3;

// A quest for hero `army` of the current side, no kind of `excludedKinds` chosen; up to 100 tries
// with the shared dice. On success fills *out (when given) and answers true; otherwise *out is
// untouched. Changes nothing in g.
bool generateQuest(uint16_t army, uint16_t category, QuestRec* out, const int16_t* excludedKinds,
                   int16_t nExcluded);

// Another side (the neutral side too) that the current side (or `of`) is at war with or proposes
// war to.
bool isHostileSide(int16_t side);
bool isHostileTo(int16_t of, int16_t side);
// The armies standing on the city's four cells.
int16_t countCityArmies(int16_t city);

// The quest's title, and its full description with names and numbers; "" for a kind outside 1-12.
// Both are cut to `size` (terminated when size > 0).
void describeQuest(const QuestRec* quest, char* out, std::size_t size);
void describeQuestFull(const QuestRec* quest, char* out, std::size_t size);

// Whether the quest is one generateQuest could make now for the side's hero (the dice aside): the
// check of a quest that arrives from another machine.
bool questFits(int16_t side, const QuestRec& quest);
