/*
 * Checks how a campaign's files are read: the scenario table, the rewards and the options. Tests
 * write byte images into a temporary game folder under the campaign name TRIAL, read them back and
 * compare the result, and for the table and rewards also the recorded error text. A refused file
 * must leave the caller's data as it was. The name lookup works on a record in memory and needs no
 * folder.
 */
#include "setup/campaign_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/temp_folder.h"
#include "world/campaign_state.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"
#include "world/game_state.h"
#include "world/options_records.h"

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
        // Starts with old text, so a refused name has to empty the buffer and not merely leave it
        // alone.
        char out[32] = "stale";
        campaignEntryName(rec, rec.szBriefing, c.scenario, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.scenario;
    }
    // With the count at 3, entry 4 was refused although it holds a name. A count of 200 lets it
    // through, but index 10 is past the ten entries and still gives nothing.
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
        // Cuts the image to the row's size; 505 is one byte short of the whole record.
        folder.write("CAMPAIGN/TRIAL/CAMPAIGN.DAT", bytes.substr(0, c.size));
        // Without this, the reason left by the row before could satisfy the search below.
        clearGameFileError();
        CampaignFileRec out{};
        EXPECT_EQ(readCampaignFile(&out), c.read) << c.count;
        // An empty reason is found in any text, so the rows that succeed put no demand on the
        // message.
        EXPECT_NE(lastGameFileError().find(c.reason), std::string::npos) << lastGameFileError();
        EXPECT_EQ(out.nScenarios, c.read ? c.count : 0);
    }
    // Reached even after a failed check, since EXPECT macros do not leave the test.
    gCampaign[0] = '\0';
}

TEST(CampaignFile, ARewardNamingAStatOutsideOneToFiveOrMoreThanFourIsRefusedAndAStatNamedTwiceAdds) {
    TempGameFolder folder;
    installFileFolders();
    std::strcpy(gCampaign, "TRIAL");
    struct Case {
        CampaignRewardRec reward;
        size_t size;
        bool read;
        const char* reason;
    } cases[] = {{{2, {1, 1}, {3, 4}}, 18, true, ""},
                 {{0, {9}, {1}}, 18, true, ""}, // stats past the count are never read
                 {{1, {6}, {1}}, 18, false, "names stat 6"},
                 {{1, {0}, {1}}, 18, false, "names stat 0"},
                 {{5, {1, 1, 1, 1}, {1}}, 18, false, "names 5 stats"},
                 {{1, {1}, {1}}, 17, false, "shorter"}};
    for (const Case& c : cases) {
        // The number passed to the reader is the one in the file name: 2 reads REWARD2.DAT.
        folder.write("CAMPAIGN/TRIAL/REWARD2.DAT",
                     std::string(reinterpret_cast<const char*>(&c.reward), c.size));
        clearGameFileError();
        CampaignRewardRec out{};
        EXPECT_EQ(readCampaignReward(2, &out), c.read) << c.reason;
        EXPECT_NE(lastGameFileError().find(c.reason), std::string::npos) << lastGameFileError();
    }
    // Stat 1 stands in the first and third places, so its points add up to 3 + 4 = 7; a stat not
    // named has 0.
    const CampaignRewardRec twice{3, {1, 2, 1}, {3, 5, 4}};
    EXPECT_EQ(rewardPoints(twice, 1), 7);
    EXPECT_EQ(rewardPoints(twice, 2), 5);
    EXPECT_EQ(rewardPoints(twice, 3), 0);
    gCampaign[0] = '\0';
}

TEST(CampaignFile, AScenariosOptionsAreTakenOnlyWhole) {
    TempGameFolder folder;
    installFileFolders();
    std::strcpy(gCampaign, "TRIAL");
    OptionsRec file{};
    // The two records differ in every byte, so even one byte copied from a refused file would
    // show.
    std::memset(&file, 0x33, sizeof file);
    OptionsRec before{};
    std::memset(&before, 0x11, sizeof before);
    g.Options = before;
    // 41 bytes is one short of the 42 that are accepted below.
    folder.write("CAMPAIGN/TRIAL/OPT1.DAT", std::string(reinterpret_cast<const char*>(&file), 41));
    EXPECT_FALSE(readCampaignOptions(1));
    EXPECT_EQ(std::memcmp(&g.Options, &before, sizeof before), 0) << "a short file leaves no mix";
    EXPECT_FALSE(readCampaignOptions(2)) << "a missing file";
    folder.write("CAMPAIGN/TRIAL/OPT1.DAT", std::string(reinterpret_cast<const char*>(&file), 42));
    EXPECT_TRUE(readCampaignOptions(1));
    EXPECT_EQ(std::memcmp(&g.Options, &file, sizeof file), 0);
    gCampaign[0] = '\0';
}
