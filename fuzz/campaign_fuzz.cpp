// The campaign and side profile readers on damaged input. The first byte chooses: below 64 the rest
// is the campaign's CAMPAIGN.DAT, read and then asked for every scenario's names; below 96 an
// OPT0.DAT; below 128 a REWARD0.DAT, whose points are then spent on a carried type; below 160 a
// campaign state from a save, whose items are restored and bonuses applied; otherwise a side profile
// whose strings are cut and whose slots (the last 20 bytes) index the designer's lists before its
// points are summed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/input_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "setup/campaign_bonuses.h"
#include "setup/campaign_file.h"
#include "setup/campaign_heroes.h"
#include "setup/side_profile.h"
#include "world/campaign_state.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/item_records.h"

namespace {

bool prepare() {
    std::filesystem::create_directories(scratchFolder() + "/CAMPAIGN/FUZZ");
    installFileFolders();
    std::strcpy(gCampaign, "FUZZ");
    return true;
}

void campaignFile(const uint8_t* data, std::size_t size) {
    if (!writeInputFile("CAMPAIGN\\FUZZ\\CAMPAIGN.DAT", data, size)) std::abort();
    CampaignFileRec rec{};
    if (!readCampaignFile(&rec)) return;
    char name[32];
    for (int32_t s = -1; s <= kCampaignScenarios; ++s)
        for (const auto* table :
             {&rec.szFolder, &rec.szIntroVideo, &rec.szOutroVideo, &rec.szBriefing, &rec.szVictory})
            campaignEntryName(rec, *table, s, name, sizeof name);
}

void campaignOptions(const uint8_t* data, std::size_t size) {
    if (!writeInputFile("CAMPAIGN\\FUZZ\\OPT0.DAT", data, size)) std::abort();
    const OptionsRec before = g.Options;
    if (!readCampaignOptions(0) && std::memcmp(&before, &g.Options, sizeof before) != 0) std::abort();
}

void campaignReward(const uint8_t* data, std::size_t size) {
    if (!writeInputFile("CAMPAIGN\\FUZZ\\REWARD0.DAT", data, size)) std::abort();
    ArmyCustomiseWork w;
    if (!readCampaignReward(0, &w.reward)) return;
    std::strcpy(w.working.szBonusType[0], "TYPE");
    for (int32_t stat = -1; stat <= kBonusStats + 1; ++stat) {
        (void)pointsLeft(w, stat);
        for (int32_t step : {-1, 0, 1}) (void)canAdjustStat(w, 0, stat, step);
    }
}

void campaignState(const uint8_t* data, std::size_t size) {
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    std::memcpy(&gCampaignState, data, std::min(size, sizeof gCampaignState));
    for (int16_t item = -1; item <= kMaxItems; ++item) (void)restoreCampaignHeroItem(item);
    (void)applyCampaignArmyBonuses();
}

TypeChoiceRec choice(uint16_t cost) {
    TypeChoiceRec c{};
    std::strcpy(c.szFile, "TYPE");
    c.nCost = cost;
    return c;
}

void sideProfile(const uint8_t* data, std::size_t size) {
    SideDesignWork w;
    w.armies = {choice(0), choice(150), choice(65535)};
    w.ships = {choice(9)};
    w.heroes = {choice(40000)};
    std::memcpy(&w.profile, data, std::min(size, sizeof w.profile));
    terminateProfileStrings(w.profile);
    int16_t slots[20] = {};
    if (size > sizeof w.profile)
        std::memcpy(slots, data + sizeof w.profile, std::min(size - sizeof w.profile, sizeof slots));
    std::memcpy(w.standard, slots, sizeof w.standard);
    std::memcpy(w.ally, slots + 8, sizeof w.ally);
    std::memcpy(w.special, slots + 12, sizeof w.special);
    w.extra = slots[15];
    std::memcpy(w.hero, slots + 16, sizeof w.hero);
    if (sideDesignPoints(w) < 0) std::abort(); // a total never wraps
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = prepare();
    (void)ready;
    if (size == 0) return 0;
    if (data[0] < 64)
        campaignFile(data + 1, size - 1);
    else if (data[0] < 96)
        campaignOptions(data + 1, size - 1);
    else if (data[0] < 128)
        campaignReward(data + 1, size - 1);
    else if (data[0] < 160)
        campaignState(data + 1, size - 1);
    else
        sideProfile(data + 1, size - 1);
    return 0;
}
