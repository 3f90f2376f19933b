#pragma once
// The running campaign, kept beside g and stored in a campaign game's save.

#include <cstddef>

inline constexpr std::size_t kCampaignStateSize = 2264;

extern char gCampaign[12]; // campaign folder name; empty outside a campaign (its first byte is the flag)
extern unsigned char gCampaignState[kCampaignStateSize]; // carried heroes, items and army bonuses
