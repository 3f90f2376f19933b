#pragma once
// Campaign progression: the sequence of viewers, videos and windows between two scenarios of a
// campaign, run over the campaign page by `campaignStep`, which every screen it opens calls again
// when it closes.

#include <cstdint>

#include "setup/campaign_bonuses.h"
#include "setup/campaign_heroes.h"

struct CampaignRewardRec;

enum : uint16_t {
    kCampaignNew = 0,
    kCampaignContinue = 1,
    kCampaignFinished = 2,
    kCampaignWon = 5,
    kCampaignLost = 6,
};

// What the machine opens; each opened screen calls campaignStep when it closes (a viewer that does
// not open returns false, and the machine goes on at once). Tests replace them.
struct CampaignScreens {
    bool (*briefing)(const char* title, const char* file, void (*closed)());
    bool (*text)(const char* title, const char* file, void (*closed)());
    void (*video)(const char* name, uint16_t flags);
    void (*customise)(const CampaignRewardRec& reward);
    void (*results)();
    void (*notice)(const char* title, const char* text); // returns once the player has read it
    void (*mainMenu)();
    void (*quit)();
    void (*start)(); // loads the scenario in gScenario and starts play
};
CampaignScreens& campaignScreens();
void restoreCampaignScreens();

void campaignScreenOpen(uint16_t mode); // opens the campaign page and runs the first step
void campaignStep();
uint16_t campaignMode();
int16_t campaignStepIndex();
bool isCampaignLost(); // a campaign game in which no live side is a person's

// The first campaign folder under CAMPAIGN\ that holds a CAMPAIGN.DAT; false when none does.
bool chooseCampaign(char (&name)[12]);

// The campaign's name and its current scenario's name (32 bytes each) from the campaign file;
// false when the file does not read.
bool readCampaignNames(char* campaign, char* scenario);
