/*
 * Reads the campaign's fixed-size records from its folder: the scenario tables, the rewards and
 * the options. Each reader loads a local record, checks it and only then hands it over, so a
 * failed read leaves the destination as it was and sets the game file error. The remaining
 * functions take names and points out of records already read.
 */
#include "setup/campaign_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/file.h"
#include "setup/campaign.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"
#include "world/game_state.h"
#include "world/options_records.h"

namespace {

// Overwrites the last byte, so a 9-byte name keeps at most 8 characters. N is deduced from the
// array, which is why it takes no bare pointer.
template <std::size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

// Cuts a long name to fit: a size of 32 keeps 31 characters and the terminator. The source must be
// terminated, since its length is taken with strlen.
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
    // A name may fill its field in the file with no zero at the end; later string calls would then
    // run on into the next field.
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
    // Cleared first, so each early return below leaves an empty name rather than old text.
    if (out && size) out[0] = '\0';
    // With 4 scenarios the valid indexes are 0 to 3. The cap keeps the index inside the table even
    // for a record that did not pass readCampaignFile.
    const int32_t count = std::min<int32_t>(rec.nScenarios, kCampaignScenarios);
    if (scenario < 0 || scenario >= count) return;
    const char* name = table[scenario];
    if (name[0] && xIsPlainName(name)) copyName(name, out, size);
}

// Each buffer given must hold 32 bytes, so a longer title is cut to 31 characters; a null one is
// skipped.
bool readCampaignNames(char* campaign, char* scenario) {
    CampaignFileRec rec{};
    if (!readCampaignFile(&rec)) return false;
    copyName(rec.szTitle, campaign, 32);
    campaignEntryName(rec, rec.szBriefing, g.nCampaignScenario, scenario, 32);
    return true;
}

namespace {

// Bounds the loops over the four entries: a count of -1 gives 0 and one of 9 gives 4.
int32_t namedStats(const CampaignRewardRec& reward) {
    return std::clamp<int32_t>(reward.nCount, 0, 4);
}

} // namespace

bool readCampaignReward(int32_t scenario, CampaignRewardRec* rec) {
    if (!rec) return false;
    const std::string name = "REWARD" + std::to_string(scenario) + ".DAT";
    CampaignRewardRec r{};
    xcFile file;
    if (!file.xOpen(name.c_str(), xcFile::kRead, FILE_KIND_CAMPAIGN) ||
        file.xRead(&r, sizeof r) != sizeof r) {
        setGameFileError(name + " is missing or shorter than 18 bytes");
        return false;
    }
    // Each stat indexes a six-word bonus record: a value outside 1-5 would reach past it.
    if (r.nCount > 4) {
        setGameFileError(name + " names " + std::to_string(r.nCount) + " stats; a reward has at most 4");
        return false;
    }
    // Only the entries counted are checked; those after them may hold anything, as rewardPoints
    // does not read them either.
    for (int32_t k = 0; k < namedStats(r); ++k)
        if (r.nStat[k] < 1 || r.nStat[k] > 5) {
            setGameFileError(name + " names stat " + std::to_string(r.nStat[k]) + "; the stats are 1 to 5");
            return false;
        }
    *rec = r;
    return true;
}

bool readCampaignOptions(int32_t scenario) {
    const std::string name = "OPT" + std::to_string(scenario) + ".DAT";
    OptionsRec block{};
    xcFile file;
    if (!file.xOpen(name.c_str(), xcFile::kRead, FILE_KIND_CAMPAIGN) ||
        file.xRead(&block, sizeof block) != sizeof block) {
        setGameFileError(name + " is missing or shorter than 42 bytes; the options stay as they were");
        return false;
    }
    // Assigned in one go after a full read, so the options never end up as a mix of old and new
    // values.
    g.Options = block;
    return true;
}

// With stats 1, 3, 1 and points 2, 1, 3, stat 1 gets 5 points, stat 3 gets 1 and the others 0.
int32_t rewardPoints(const CampaignRewardRec& reward, int32_t stat) {
    int32_t points = 0;
    for (int32_t k = 0; k < namedStats(reward); ++k)
        if (reward.nStat[k] == stat) points += reward.nPoints[k];
    return points;
}
