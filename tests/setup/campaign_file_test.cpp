#include "setup/campaign_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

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
