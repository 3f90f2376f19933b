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

// The whole file, every name terminated; false (with lastGameFileError saying why) when it does not
// open, is short or names a number of scenarios outside 1-10.
bool readCampaignFile(CampaignFileRec* rec);
// The name of the scenario's entry in a table of names; empty when the scenario lies outside the
// campaign (a save's index is not trusted) or the name is not a plain file name.
void campaignEntryName(const CampaignFileRec& rec, const char (&table)[kCampaignScenarios][kCampaignNameSize],
                       int32_t scenario, char* out, std::size_t size);
