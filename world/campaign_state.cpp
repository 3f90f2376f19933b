/*
 * Holds the campaign's name and carried state, both zeroed at start.
 */
#include "world/campaign_state.h"

char gCampaign[12] = {};
CampaignStateRec gCampaignState = {};
