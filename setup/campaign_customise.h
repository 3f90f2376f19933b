#pragma once
// The army customisation (window 49): a won scenario's reward points spent on the army types the
// campaign carries. OK commits the bonuses and continues the campaign; there is no cancel.

struct CampaignRewardRec;

void armyCustomiseOpen(const CampaignRewardRec& reward);
