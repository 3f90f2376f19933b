#include "setup/campaign_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/temp_folder.h"
#include "world/campaign_state.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"

TEST(CampaignFile, AScenariosNameIsTakenOnlyInsideTheCampaignAndOnlyAsAPlainName) {
    CampaignFileRec rec{};
    rec.nScenarios = 3;
    std::strcpy(rec.szBriefing[0], "B1");
    std::strcpy(rec.szBriefing[1], "..\\X");
    std::strcpy(rec.szBriefing[2], "C:EVIL");
    std::strcpy(rec.szBriefing[4], "B5");
    const struct {
        int32_t scenario;
        const char* name;
    } cases[] = {{0, "B1"}, {1, ""}, {2, ""}, {4, ""}, {-1, ""}, {65535, ""}};
    for (const auto& c : cases) {
        char out[32] = "stale";
        campaignEntryName(rec, rec.szBriefing, c.scenario, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.scenario;
    }
    rec.nScenarios = 200; // a damaged count stops at the table's end
    char out[32] = {};
    campaignEntryName(rec, rec.szBriefing, 4, out, sizeof out);
    EXPECT_STREQ(out, "B5");
    campaignEntryName(rec, rec.szBriefing, 10, out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST(CampaignFile, ACountOutsideOneToTenOrAShortFileIsRefusedWithAReason) {
    TempGameFolder folder;
    installFileFolders();
    std::strcpy(gCampaign, "TRIAL");
    struct Case {
        uint16_t count;
        size_t size;
        bool read;
        const char* reason;
    } cases[] = {{1, 506, true, ""},
                 {10, 506, true, ""},
                 {0, 506, false, "names 0 scenarios"},
                 {11, 506, false, "names 11 scenarios"},
                 {3, 505, false, "shorter"}};
    for (const Case& c : cases) {
        CampaignFileRec rec{};
        rec.nScenarios = c.count;
        std::string bytes(reinterpret_cast<const char*>(&rec), sizeof rec);
        folder.write("CAMPAIGN/TRIAL/CAMPAIGN.DAT", bytes.substr(0, c.size));
        clearGameFileError();
        CampaignFileRec out{};
        EXPECT_EQ(readCampaignFile(&out), c.read) << c.count;
        EXPECT_NE(lastGameFileError().find(c.reason), std::string::npos) << lastGameFileError();
        EXPECT_EQ(out.nScenarios, c.read ? c.count : 0);
    }
    gCampaign[0] = '\0';
}
