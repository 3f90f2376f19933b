#include "world/campaign_state.h"

char gCampaign[12] = {};
unsigned char gCampaignState[kCampaignStateSize] = {};
