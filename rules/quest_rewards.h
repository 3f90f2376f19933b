#pragma once
// Quest rewards: drawn per category from their tables, checked by the host when a player claims one,
// and applied on every machine.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct QuestRewardRec {
    uint16_t nKind;     // RewardKind
    uint16_t nArg;      // army type slot (allies, special armies), ruin or item
    uint16_t nCount;    // gold, armies or ability points; 2 when the kind sets none
    uint16_t nCategory; // the table the reward was drawn from, 0-5
};
#pragma pack(pop)
static_assert(sizeof(QuestRewardRec) == 8);

enum RewardKind : uint16_t {
    REWARD_NONE = 0,
    REWARD_GOLD = 1,
    REWARD_ALLIES = 2,
    REWARD_SPECIAL_ARMIES = 3,
    REWARD_RUIN_MAP = 4,
    REWARD_ABILITY_POINTS = 5,
    REWARD_ITEM = 6,
};

// A reward for hero `army` from the category's table, no kind of `excludedKinds`
// drawn; up to 100 tries with the shared dice. Changes nothing in g.
bool generateReward(uint16_t army, uint16_t category, QuestRewardRec* out, const int16_t* excludedKinds,
                    int16_t nExcluded);
// Whether the category's table could have drawn the reward for the hero now (the dice aside).
bool rewardFits(uint16_t army, const QuestRewardRec& reward);

// Room for `count` more armies of the side on the cell and its eight neighbours.
bool hasRoomAround(int16_t side, int16_t x, int16_t y, int16_t count);

// The short text of the reward's kind in the variant; "" for a kind with none.
void describeReward(uint16_t variant, const QuestRewardRec* reward, char* out, std::size_t size);

// The computer side's reward for its done quest, asked of the host.
void aiQuestReward(int16_t side);

// What the quest gives the hero, on every machine.
void msgQuestReward(uint16_t army, const QuestRewardRec& reward);

// A reward may be claimed for the side's quest: from when it is done until the reward is given.
// The host asks before it grants one; the quest handlers keep the record on every machine.
bool questRewardClaimable(int16_t side, uint16_t army);
void noteQuestSet(int16_t side);
void noteQuestCleared(int16_t side, bool done);
void forgetQuestClaims();
