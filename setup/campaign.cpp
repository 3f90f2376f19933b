// Stand-in until campaigns are built: nothing is carried over and no campaign is lost.
#include "setup/campaign.h"

void campaignScreenOpen(uint16_t) {}
bool isCampaignLost() {
    return false;
}
bool applyCampaignArmyBonuses() {
    return true;
}
void placeCampaignHeroes() {}
bool restoreCampaignHeroItem(int16_t) {
    return false;
}
