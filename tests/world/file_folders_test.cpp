/*
 * Checks how a file kind and a file name become the folder prefix put before the name.
 * resolveFileFolder takes the scenario, graphics set and campaign names from globals, and for
 * campaign and video files it looks on disk and turns to the data drive if the working folder
 * lacks the file. installFileFolders puts the same rules behind xcFile::xOpen. The fixture lays
 * out real files in a temporary folder, points the platform layer at them and undoes the global
 * settings afterwards.
 */
#include "world/file_folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/file.h"
#include "engine/path_prefix.h"
#include "platform/file_system.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/data_drive.h"
#include "world/game_state.h"

namespace fs = std::filesystem;

namespace {

// A working folder and a data drive D: with a few files in each.
class FileFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("dv3_file_folders_" + std::to_string(::getpid()));
        // A run that was killed may have left a folder with the same process id.
        fs::remove_all(root);
        touch("work/AREA.DAT");
        touch("work/RANDSCEN/Isle/MAP.DAT");
        touch("work/SCENARIO/Quest/MAP.DAT");
        touch("work/CAMPAIGN/Saga/CAMPAIGN.DAT");
        touch("work/VIDEO/INTRO.SMK");
        // This file exists only on the disc, where the campaign folder sits directly under the
        // root with no CAMPAIGN level.
        touch("disc/Saga/REWARD1.DAT");
        touch("disc/VIDEO/OUTRO.SMK");
        platform::setWorkingFolder((root / "work").string());
        platform::clearDrives();
        platform::setDrive('D', (root / "disc").string(), platform::DriveKind::CdRom);
        resetGameState();
        std::strcpy(gScenario, "Quest");
        std::strcpy(gGfxSet, "Stone");
        std::strcpy(gCampaign, "Saga");
        gDataDrive = 'D';
        gDataDriveReady = 1;
    }
    void TearDown() override {
        // The callback is global to the engine and would otherwise still steer file opens in later
        // tests.
        xSetPathCallback(nullptr);
        platform::setWorkingFolder("");
        platform::clearDrives();
        gScenario[0] = gGfxSet[0] = gCampaign[0] = 0;
        gDataDrive = 'E';
        gDataDriveReady = 0;
        fs::remove_all(root);
    }
    // Creates the parent folders as well, since an ofstream does not; the lookups need only the
    // file's presence, not its content.
    void touch(const std::string& path) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << "x";
    }
    fs::path root;
};

} // namespace

TEST_F(FileFolders, FixedKinds) {
    // Kind 16 takes its folder from gGfxSet, which the fixture sets to "Stone". Numbers outside
    // the range, such as -1 and 22, give an empty prefix, the working folder itself.
    const struct {
        int32_t kind;
        const char* prefix;
    } cases[] = {
        {0, ""},
        {2, "ARMY\\"},
        {3, "CITY\\"},
        {4, "HERO\\"},
        {5, "SHIELD\\"},
        {6, ""},
        {7, "TERRAIN\\DATA\\"},
        {8, ""},
        {9, "TERRAIN\\BONUS\\"},
        {10, "RUINS\\"},
        {11, "SITES\\"},
        {12, "ITEMS\\"},
        {13, "TERRAIN\\SUBTYPE\\"},
        {14, "FX\\"},
        {15, "ADVISOR\\"},
        {16, "SETS\\Stone\\"},
        {17, "FLAGS\\"},
        {19, "SPELL\\"},
        {20, "PGS\\"},
        {-1, ""},
        {22, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveFileFolder(c.kind, "X.DAT"), c.prefix) << "kind " << c.kind;
}

TEST_F(FileFolders, ScenarioKindFollowsTheScenarioAndRandomMaps) {
    EXPECT_EQ(resolveFileFolder(FILE_KIND_SCENARIO, "MAP.DAT"), "SCENARIO\\Quest\\");
    g.bRandomMap = 1;
    std::strcpy(gScenario, "Isle");
    // On a random map the file name matters too: AREA.DAT comes from the working folder, MAP.DAT
    // from the map's own folder.
    EXPECT_EQ(resolveFileFolder(FILE_KIND_SCENARIO, "AREA.DAT"), "");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_SCENARIO, "MAP.DAT"), "RANDSCEN\\Isle\\");
}

TEST_F(FileFolders, CampaignAndVideoFallBackToTheDataDrive) {
    EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "CAMPAIGN.DAT"), "CAMPAIGN\\Saga\\");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "REWARD1.DAT"), "D:\\Saga\\");
    // Found in neither place, so the prefix falls back to the working folder's path.
    EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "MISSING.DAT"), "CAMPAIGN\\Saga\\");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_VIDEO, "INTRO.SMK"), "VIDEO\\");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_VIDEO, "OUTRO.SMK"), "D:\\VIDEO\\");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_VIDEO, "NONE.SMK"), "VIDEO\\");
    // While the drive is not ready its files are not used, although they are still on the disc.
    gDataDriveReady = 0;
    EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "REWARD1.DAT"), "CAMPAIGN\\Saga\\");
    EXPECT_EQ(resolveFileFolder(FILE_KIND_VIDEO, "OUTRO.SMK"), "VIDEO\\");
}

// Names from peers and saves: nothing but a plain name reaches the path.
TEST_F(FileFolders, RefusesNamesThatAreNotPlain) {
    // Covers empty names, dot names, a drive letter and both kinds of slash.
    for (const char* bad : {"", "..", ".", "..\\..", "C:", "a\\b", "a/b", "\\"}) {
        SCOPED_TRACE(bad);
        std::strcpy(gScenario, bad);
        std::strcpy(gGfxSet, bad);
        std::strcpy(gCampaign, bad);
        // Windows does not allow a question mark in a file name, so the replacement cannot match a
        // real folder there.
        EXPECT_EQ(resolveFileFolder(FILE_KIND_SCENARIO, "MAP.DAT"), "SCENARIO\\?\\");
        EXPECT_EQ(resolveFileFolder(FILE_KIND_GFX_SET, "A.PCX"), "SETS\\?\\");
        EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "REWARD1.DAT"), "CAMPAIGN\\?\\");
    }
    // An unterminated name field is cut at its size, never read past it.
    std::memset(gScenario, 'A', sizeof gScenario);
    EXPECT_EQ(resolveFileFolder(FILE_KIND_SCENARIO, "MAP.DAT"), "SCENARIO\\AAAAAAAAAAAA\\");
    // A file name that climbs out is not probed on the data drive.
    std::strcpy(gCampaign, "Saga");
    // Taken from D:\Saga this path would reach the real REWARD1.DAT, so a probe would have
    // answered with the drive.
    EXPECT_EQ(resolveFileFolder(FILE_KIND_CAMPAIGN, "..\\Saga\\REWARD1.DAT"), "CAMPAIGN\\Saga\\");
}

TEST_F(FileFolders, InstalledAsTheEnginePathCallback) {
    installFileFolders();
    xcFile f;
    ASSERT_TRUE(f.xOpen("MAP.DAT", xcFile::kRead, FILE_KIND_SCENARIO));
    // The file object keeps the full path, prefix included, and not just the name it was given.
    EXPECT_STREQ(f.xGetName(), "SCENARIO\\Quest\\MAP.DAT");
    f.xClose();
    std::strcpy(gScenario, "..");
    // The same call opened the file a moment ago; only the scenario name has changed.
    EXPECT_FALSE(f.xOpen("MAP.DAT", xcFile::kRead, FILE_KIND_SCENARIO));
}
