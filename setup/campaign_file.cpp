#include "setup/campaign_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/file.h"
#include "setup/campaign.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"
#include "world/game_state.h"

namespace {

template <std::size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

void copyName(const char* name, char* out, std::size_t size) {
    if (!out || size == 0) return;
    const std::size_t n = std::min(std::strlen(name), size - 1);
    std::memcpy(out, name, n);
    out[n] = '\0';
}

} // namespace

bool readCampaignFile(CampaignFileRec* rec) {
    if (!rec) return false;
    CampaignFileRec r{};
    xcFile file;
    if (!file.xOpen("CAMPAIGN.DAT", xcFile::kRead, FILE_KIND_CAMPAIGN) ||
        file.xRead(&r, sizeof r) != sizeof r) {
        setGameFileError("CAMPAIGN.DAT is missing or shorter than 506 bytes");
        return false;
    }
    // The tables of names hold 10 scenarios; a larger count would read past them.
    if (r.nScenarios < 1 || r.nScenarios > kCampaignScenarios) {
        setGameFileError("CAMPAIGN.DAT names " + std::to_string(r.nScenarios) +
                         " scenarios; a campaign has 1 to 10");
        return false;
    }
    terminate(r.szUnused0);
    terminate(r.szTitle);
    for (int i = 0; i < kCampaignScenarios; ++i)
        for (auto* table : {r.szFolder, r.szIntroVideo, r.szOutroVideo, r.szBriefing, r.szVictory})
            terminate(table[i]);
    terminate(r.szWorld);
    *rec = r;
    return true;
}

void campaignEntryName(const CampaignFileRec& rec, const char (&table)[kCampaignScenarios][kCampaignNameSize],
                       int32_t scenario, char* out, std::size_t size) {
    if (out && size) out[0] = '\0';
    const int32_t count = std::min<int32_t>(rec.nScenarios, kCampaignScenarios);
    if (scenario < 0 || scenario >= count) return;
    const char* name = table[scenario];
    if (name[0] && xIsPlainName(name)) copyName(name, out, size);
}

bool readCampaignNames(char* campaign, char* scenario) {
    CampaignFileRec rec{};
    if (!readCampaignFile(&rec)) return false;
    copyName(rec.szTitle, campaign, 32);
    campaignEntryName(rec, rec.szBriefing, g.nCampaignScenario, scenario, 32);
    return true;
}
