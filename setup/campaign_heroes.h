#pragma once
// The heroes a campaign carries from a won scenario to the next: the best three of the person's
// side with their items, created again at its capital when the next scenario starts.

#include <cstdint>

// The first live side 0-7 that a person plays; side 0 when there is none.
int16_t campaignPersonSide();

// Keeps the person's best heroes (level, then experience; army order breaks ties) in
// gCampaignState, each with the first 16 items it carries.
void keepCampaignHeroes();
// Creates the kept heroes at the person's capital; nothing outside a campaign.
void placeCampaignHeroes();
// Gives item `item` back to every hero of the person's side that matches the kept hero that
// carried it (a later kept hero wins); true when one got it.
bool restoreCampaignHeroItem(int16_t item);
