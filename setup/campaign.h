#pragma once
// Campaign progression and the heroes, items and army bonuses a campaign carries over.

#include <cstdint>

void campaignScreenOpen(uint16_t mode);     // mode 1 continues the campaign
bool isCampaignLost();                      // no live person side is left in a campaign
bool applyCampaignArmyBonuses();            // always true
void placeCampaignHeroes();                 // at most 6, at the person's capital
bool restoreCampaignHeroItem(int16_t item); // true when a kept hero got the item back

// The campaign's name and its current scenario's name (32 bytes each) from the campaign file;
// false when the file does not read.
bool readCampaignNames(char* campaign, char* scenario);
