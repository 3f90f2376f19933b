// The campaign's state machine with its screens answered here: each viewer, video, window and the
// scenario start is logged, and a viewer or window is closed by calling its continuation.
#include "setup/campaign.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text_table.h"
#include "setup/campaign_file.h"
#include "tests/support/temp_folder.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"

namespace {

// Entries stand in the order the machine made its calls. Several tests compare the whole vector,
// so an extra screen, a lost one or a changed order fails them.
std::vector<std::string> gLog;
void (*gPending)() = nullptr; // the open screen's continuation

// Stands in for the briefing and the text viewer. It reports success and keeps the continuation
// without calling it, so the machine's step returns first and the next one runs when answerAll
// takes it up.
bool viewer(const char* kind, const char* title, const char* file, void (*closed)()) {
    gLog.push_back(std::string(kind) + " " + file + " [" + title + "]");
    gPending = closed;
    return true;
}

class CampaignMachine : public ::testing::Test {
protected:
    TempGameFolder folder;
    CampaignFileRec rec{};

    void SetUp() override {
        installFileFolders();
        std::ifstream texts(DV3_GAME_DIR "/VORNTEXT.TEX", std::ios::binary);
        std::ostringstream bytes;
        bytes << texts.rdbuf();
        folder.write("VORNTEXT.TEX", bytes.str());
        gTextTable.xLoad("VORNTEXT.TEX");
        std::strcpy(gCampaign, "TRIAL");
        gLog.clear();
        gPending = nullptr;
        g.nCampaignScenario = 0;
        std::strcpy(gScenario, "FIRST"); // the scenario being played
        gCampaignState = {};
        // With the army records zeroed, the log's count of kept heroes is predictable: the
        // expected lines read "results 0 -> SECOND".
        std::memset(g.Army, 0, sizeof g.Army); // no heroes to keep
        g.bRandomMap = 0; // a random map's test may have left its folder in the file kinds' resolver
        // Controllers left by an earlier test are cleared before side 0 gets its person; otherwise
        // a lower or higher side might also count as a person's.
        for (SideRec& side : g.Side) side.nController = 0;
        g.Side[0].nController = kControllerPerson; // the reward goes to the first live person's side
        g.Side[0].bAlive = 1;
        g.Side[0].bInGame = 1;
        auto& s = campaignScreens();
        s.briefing = [](const char* t, const char* f, void (*c)()) { return viewer("briefing", t, f, c); };
        s.text = [](const char* t, const char* f, void (*c)()) { return viewer("text", t, f, c); };
        s.video = [](const char* name, uint16_t flags) {
            gLog.push_back("video " + std::string(name) + " " + std::to_string(flags));
        };
        // This hook is given no continuation, unlike the viewers, so the stub names campaignStep
        // itself as what closing the window leads to. The results hook does the same.
        s.customise = [](const CampaignRewardRec& r) {
            gLog.push_back("customise " + std::to_string(r.nPoints[0]));
            gPending = campaignStep;
        };
        s.results = [] {
            gLog.push_back("results " + std::to_string(gCampaignState.nKept) + " -> " + gScenario);
            gPending = campaignStep;
        };
        // A notice leaves gPending alone: the machine is expected to go on by itself after it, and
        // a test that waited for an answer here would stop too early.
        s.notice = [](const char* title, const char* text) {
            gLog.push_back(std::string("notice ") + title + ": " + text);
        };
        // The main menu, quitting and the scenario start set no continuation, and that is what
        // lets answerAll come to an end.
        s.mainMenu = [] { gLog.push_back("main menu"); };
        s.quit = [] { gLog.push_back("quit"); };
        s.start = [] { gLog.push_back(std::string("start ") + gScenario); };

        rec.nScenarios = 2;
        std::strcpy(rec.szTitle, "Trial Road");
        std::strcpy(rec.szWorld, "Trialand");
        const char* folders[] = {"FIRST", "SECOND"};
        // Index 0 gets folder FIRST with texts B1 and V1, index 1 gets SECOND with B2 and V2. The
        // limit of 9 leaves room for eight characters and the terminator.
        for (int i = 0; i < 2; ++i) {
            std::strcpy(rec.szFolder[i], folders[i]);
            std::snprintf(rec.szBriefing[i], 9, "B%d", i + 1);
            std::snprintf(rec.szVictory[i], 9, "V%d", i + 1);
        }
        // Just scenario index 1 has an intro and just index 0 an outro; the zeroed record leaves
        // the other names empty. A win of the first scenario therefore passes both videos, and a
        // new campaign passes none.
        std::strcpy(rec.szIntroVideo[1], "IN2");
        std::strcpy(rec.szOutroVideo[0], "OUT1");
        writeCampaign();
        for (const char* text : {"CAMPN.TXT", "B1.txt", "B2.txt", "V1.txt", "V2.txt", "LOSS1.TXT"})
            folder.write(std::string("CAMPAIGN/TRIAL/") + text, "text\r\n");
        // The scenario folders must exist because a win writes WORLD.DAT into the one just played.
        folder.makeFolders("SCENARIO/FIRST");
        folder.makeFolders("SCENARIO/SECOND");
    }
    // The screens, the campaign name and the campaign flag are globals, so they are put back here;
    // otherwise later tests would run with these stubs and this campaign.
    void TearDown() override {
        gTextTable.xFree();
        restoreCampaignScreens();
        gCampaign[0] = '\0';
        g.bCampaign = 0;
    }
    // Writes the record as raw bytes, as the campaign file is read. A test that changes rec must
    // call this again, because the machine gets the campaign from the file.
    void writeCampaign() {
        folder.write("CAMPAIGN/TRIAL/CAMPAIGN.DAT",
                     std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
    }
    // The braces fill the first stat and its points and zero the rest. The number in the file name
    // is the scenario's index from zero, so the first scenario's reward is REWARD0.DAT.
    void writeReward(int scenario, int16_t count, uint16_t stat, uint16_t points) {
        CampaignRewardRec r{count, {stat}, {points}};
        folder.write("CAMPAIGN/TRIAL/REWARD" + std::to_string(scenario) + ".DAT",
                     std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    // Closes every screen the machine opens until it opens none.
    void answerAll() {
        // The pointer is copied and cleared before the call, because the continuation may open
        // another screen and store its own. Clearing it afterwards would drop that screen and end
        // the loop early.
        while (gPending) {
            void (*next)() = gPending;
            gPending = nullptr;
            next();
        }
    }
};

} // namespace

TEST_F(CampaignMachine, ANewCampaignShowsItsIntroductionAndTheFirstBriefingThenStartsTheFirstScenario) {
    campaignScreenOpen(kCampaignNew);
    answerAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"briefing CAMPN.TXT [Trial Road]",
                                              "briefing B1.txt [Scenario 1]", "start FIRST"}));
    EXPECT_EQ(g.bCampaign, 1);
    EXPECT_STREQ(g.szCampaign, "TRIAL");
}

TEST_F(CampaignMachine, AWonScenarioRecordsItsWorldSpendsTheRewardKeepsHeroesAndStartsTheNext) {
    // A count of one with stat 3 and 2 points: the 2 comes back in the log as "customise 2".
    writeReward(0, 1, 3, 2);
    campaignScreenOpen(kCampaignWon);
    answerAll();
    // The outro belongs to the scenario just won and precedes its victory text. The switch to the
    // next scenario has happened by the time the results are shown, so the intro and briefing
    // after them are those of index 1.
    EXPECT_EQ(gLog, (std::vector<std::string>{"video OUT1.SMK 149", "text V1.txt [Victory]", "customise 2",
                                              "results 0 -> SECOND", "video IN2.SMK 181",
                                              "briefing B2.txt [Scenario 2]", "start SECOND"}));
    EXPECT_EQ(g.nCampaignScenario, 1);
    // Nine bytes are the eight letters of "Trialand" and the terminating zero. The length is given
    // because a string built from the bare literal would stop before that zero.
    EXPECT_EQ(folder.read("SCENARIO/FIRST/WORLD.DAT"), std::string("Trialand\0", 9));
}

TEST_F(CampaignMachine, AWorldThatCannotBeRecordedIsSaidAndTheCampaignGoesOn) {
    // Without the folder there is nowhere to put WORLD.DAT, which makes the write fail while the
    // rest of the campaign stays readable.
    std::filesystem::remove_all(folder.host("SCENARIO/FIRST"));
    campaignScreenOpen(kCampaignWon);
    answerAll();
    // Entry 0 is the outro video, so the notice is entry 1. The size is asserted first so that the
    // index cannot run past a short log.
    ASSERT_GE(gLog.size(), 3u);
    EXPECT_EQ(gLog[1],
              "notice The campaign's world was not recorded: WORLD.DAT could not be written into the "
              "scenario's folder.");
    EXPECT_EQ(gLog.back(), "start SECOND");
}

TEST_F(CampaignMachine, ARewardWithoutPointsOrWithoutAFileGoesStraightToTheResults) {
    // The values 0 and -1 are written as the reward's count. The 1 marks the pass without a file:
    // it removes what the earlier passes wrote.
    for (int16_t count : {0, -1, 1}) {
        if (count == 1)
            std::filesystem::remove(folder.host("CAMPAIGN/TRIAL/REWARD0.DAT"));
        else
            writeReward(0, count, 1, 5);
        gLog.clear();
        // A win moves on to the next scenario, so the index and the scenario name are set back to
        // the first one for each pass.
        g.nCampaignScenario = 0;
        std::strcpy(gScenario, "FIRST");
        campaignScreenOpen(kCampaignWon);
        answerAll();
        // Entries 0 and 1 are the outro and the victory text; results in entry 2 means that no
        // customise window came between.
        EXPECT_EQ(gLog.at(2), "results 0 -> SECOND") << count;
    }
}

TEST_F(CampaignMachine, WinningTheLastScenarioFinishesTheCampaignInTheMainMenu) {
    // Index 1 is the last of the two scenarios. It has no outro, so the victory text comes first,
    // and neither reward nor results follow it.
    g.nCampaignScenario = 1;
    campaignScreenOpen(kCampaignWon);
    answerAll();
    EXPECT_EQ(campaignMode(), kCampaignFinished);
    EXPECT_EQ(gLog, (std::vector<std::string>{"text V2.txt [Victory]", "main menu"}));

    // Without a victory text the outro leads straight to the main menu.
    rec.szVictory[1][0] = '\0';
    // The index is not set again: the second win relies on the finished campaign having left it at
    // 1, which is why the outro is stored in slot 1.
    std::strcpy(rec.szOutroVideo[1], "END");
    writeCampaign();
    gLog.clear();
    campaignScreenOpen(kCampaignWon);
    answerAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"video END.SMK 149", "main menu"}));
}

TEST_F(CampaignMachine, ALostScenarioShowsItsLossTextAndReplaysTheSameScenario) {
    g.nCampaignScenario = 1;
    // A folder name from outside the campaign shows that the replay takes its scenario from the
    // campaign record: the log ends with "start SECOND".
    std::strcpy(gScenario, "ELSEWHERE");
    campaignScreenOpen(kCampaignLost);
    answerAll();
    // The loss text carries the index from zero, LOSS1.TXT for index 1, while the briefing B2
    // comes from the record's slot 1.
    EXPECT_EQ(gLog, (std::vector<std::string>{"text LOSS1.TXT [Defeat]", "video IN2.SMK 181",
                                              "briefing B2.txt [Scenario 2]", "start SECOND"}));
}

TEST_F(CampaignMachine, AMissingBriefingIsSaidAndPassedOverAndAMissingCampaignFileEndsTheProgram) {
    std::filesystem::remove(folder.host("CAMPAIGN/TRIAL/B1.txt"));
    std::strcpy(gScenario, "FIRST"); // a continued campaign's save names its scenario
    campaignScreenOpen(kCampaignContinue);
    answerAll();
    // Continuing skips the introduction CAMPN.TXT, and the missing briefing opens no viewer, so
    // the notice and the start are all that is logged.
    EXPECT_EQ(gLog, (std::vector<std::string>{"notice Scenario 1: This campaign's text B1.txt is missing.",
                                              "start FIRST"}));

    std::filesystem::remove(folder.host("CAMPAIGN/TRIAL/CAMPAIGN.DAT"));
    gLog.clear();
    campaignScreenOpen(kCampaignContinue);
    answerAll();
    // Exactly two entries: after the missing campaign file is announced, no screen may open and no
    // scenario may start before the program quits.
    ASSERT_EQ(gLog.size(), 2u);
    EXPECT_NE(gLog[0].find("CAMPAIGN.DAT is missing"), std::string::npos) << gLog[0];
    EXPECT_EQ(gLog[1], "quit");
}

TEST_F(CampaignMachine, TheCampaignIsLostWhenNoLiveSideIsAPersons) {
    // All sides are wiped first, so the one live side with controller 0xFFFF decides the answer.
    // Side 2 keeps the campaign going; once it is dead, the same values on side 8 do not.
    for (SideRec& s : g.Side) s = {};
    g.Side[2].bAlive = 1;
    g.Side[2].nController = 0xFFFF;
    EXPECT_FALSE(isCampaignLost());
    g.Side[2].bAlive = 0;
    g.Side[8].bAlive = 1;
    g.Side[8].nController = 0xFFFF; // the neutral side never counts
    EXPECT_TRUE(isCampaignLost());
    // With an empty campaign name there is no campaign to lose, so the answer is false although
    // the sides are unchanged.
    gCampaign[0] = '\0';
    EXPECT_FALSE(isCampaignLost());
}
