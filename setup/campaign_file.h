#pragma once
// CAMPAIGN.DAT of the current campaign's folder: its title and, per scenario, the folder, the
// videos and the texts around it.

#include <cstddef>
#include <cstdint>

inline constexpr int kCampaignScenarios = 10;
inline constexpr int kCampaignNameSize = 9;

#pragma pack(push, 1)
struct CampaignFileRec {
    char szUnused0[9];
    char szTitle[35];
    uint16_t nScenarios; // 1-10
    char szFolder[kCampaignScenarios][kCampaignNameSize];
    char szIntroVideo[kCampaignScenarios][kCampaignNameSize];
    char szOutroVideo[kCampaignScenarios][kCampaignNameSize];
    char szBriefing[kCampaignScenarios][kCampaignNameSize];
    char szVictory[kCampaignScenarios][kCampaignNameSize];
    char szWorld[10];
};
#pragma pack(pop)
static_assert(sizeof(CampaignFileRec) == 506);
static_assert(offsetof(CampaignFileRec, szTitle) == 9);
static_assert(offsetof(CampaignFileRec, nScenarios) == 44);
static_assert(offsetof(CampaignFileRec, szBriefing) == 316);
static_assert(offsetof(CampaignFileRec, szWorld) == 496);

// The points a won scenario grants (REWARD%d.DAT): up to four stats (1-5), each with its points.
#pragma pack(push, 1)
struct CampaignRewardRec {
    int16_t nCount; // stats named; 0 or less grants nothing
    uint16_t nStat[4];
    uint16_t nPoints[4];
};
#pragma pack(pop)
static_assert(sizeof(CampaignRewardRec) == 18);

// The whole file, every name terminated; false (with lastGameFileError saying why) when it does not
// open, is short or names a number of scenarios outside 1-10.
bool readCampaignFile(CampaignFileRec* rec);
// The name of the scenario's entry in a table of names; empty when the scenario lies outside the
// campaign (a save's index is not trusted) or the name is not a plain file name.
void campaignEntryName(const CampaignFileRec& rec, const char (&table)[kCampaignScenarios][kCampaignNameSize],
                       int32_t scenario, char* out, std::size_t size);

// REWARD%d.DAT of the scenario just won; false when it is missing or short, and (with
// lastGameFileError saying why) when it names more than four stats or a stat outside 1-5.
bool readCampaignReward(int32_t scenario, CampaignRewardRec* rec);
// OPT%d.DAT into g.Options, taken only whole: false, with the options as they were, when the file
// is missing or short.
bool readCampaignOptions(int32_t scenario);
// The points a reward grants for a stat (1-5); a stat named twice adds its points.
int32_t rewardPoints(const CampaignRewardRec& reward, int32_t stat);
