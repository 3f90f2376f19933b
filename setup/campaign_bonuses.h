#pragma once
// The army type bonuses a campaign earns: spent from each won scenario's reward on the carried
// types and added to the person's army types whenever a campaign scenario loads.

#include <cstdint>

#include "setup/campaign_file.h"
#include "world/campaign_state.h"

struct ArmyTypeRec;

// The customisation being made: the reward, the bonuses committed before it and the working copy.
struct ArmyCustomiseWork {
    CampaignRewardRec reward{};
    CampaignStateRec committed{};
    CampaignStateRec working{};
};

// A stat's value on a type with a bonus (moves count two a point, production turns go down), and
// the value's allowed range.
int32_t statValue(const ArmyTypeRec& type, int32_t stat, int32_t bonus);
bool statInRange(int32_t stat, int32_t value);

// The reward's points for a stat not yet spent in the working copy.
int32_t pointsLeft(const ArmyCustomiseWork& w, int32_t stat);
// Whether the bonus of carried type k and stat s (1-5) may move by step (+1, -1, or 0 to ask
// whether it can change at all). Bonuses committed by an earlier reward are frozen. Reads the
// type's ".ARM" file.
bool canAdjustStat(const ArmyCustomiseWork& w, int32_t type, int32_t stat, int32_t step);
// The grid cell under a point relative to the grid (60 pixels a type, 33 a stat); false outside
// the 8 types and 5 stats.
bool statGridCell(int32_t x, int32_t y, int32_t* type, int32_t* stat);

// Puts each of the side's standard types not yet carried into the first empty carried slot.
void addCarriedTypes(CampaignStateRec& state, int16_t side);
// The type's ".ARM" record read whole from the army folder; false otherwise.
bool readArmyTypeFile(const char* name, ArmyTypeRec* type);

// Adds the earned bonuses to the person's standard types (the first type of each carried name);
// always true.
bool applyCampaignArmyBonuses();
