// The scenario data check: the checksum over a scenario folder's files and the verdict.
#include "net/scenario_checksum.h"

#include "tests/support/temp_folder.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks that the scenario checksum reacts to small differences in any of the listed files, and
// that the players' answers are combined into the right verdict. The first test writes two
// identical folders, damages one file at a time in the second and restores it before going on. The
// second test feeds recorded answers straight to the check, without files or a network.
constexpr const char* kFiles[] = {"SCENARIO.DAT", "MAP.DAT",     "CITY.DAT", "RUIN.DAT",  "SITE.DAT",
                                  "SIDES.DAT",    "TERRAIN.DAT", "ITEM.DAT", "MISC.DAT",  "AREA.DAT",
                                  "ARMY.INI",     "CITY.INI",    "HERO.INI", "DIPLOM.INI"};

// A scenario folder with every file, each holding its own name and a few more bytes.
void writeScenario(const TempGameFolder& folder, const char* scenario) {
    for (const char* name : kFiles)
        folder.write(std::string("SCENARIO/") + scenario + "/" + name,
                     std::string(name) + "-0123456789abcdef");
}

// The checksum takes its folder from the global gScenario, so a call leaves that set to the
// scenario last asked for.
uint32_t checksumOf(const char* scenario) {
    std::strcpy(gScenario, scenario);
    return checksumScenarioFiles();
}

} // namespace

TEST(ScenarioChecksum, TellsApartAnyChangedMovedOrMissingByte) {
    TempGameFolder folder;
    installFileFolders();
    g.bRandomMap = 0;
    writeScenario(folder, "SAME");
    writeScenario(folder, "OTHER");
    EXPECT_EQ(checksumOf("SAME"), checksumOf("OTHER")) << "identical folders agree";
    for (const char* name : kFiles) {
        const std::string path = std::string("SCENARIO/OTHER/") + name;
        const std::string kept = folder.read(path);
        std::string changed = kept;
        // Flips the lowest bit of the last byte, turning the final f into g: the smallest change
        // at the same length.
        changed.back() ^= 1;
        std::string swapped = kept;
        std::swap(swapped[0], swapped.back()); // bytes moved, as a sum of words would not see
        // In turn: one bit changed, two bytes exchanged, the last byte cut off, and the file
        // present but empty.
        for (const std::string& bytes : {changed, swapped, kept.substr(0, kept.size() - 1), std::string()}) {
            folder.write(path, bytes);
            EXPECT_NE(checksumOf("SAME"), checksumOf("OTHER")) << name;
        }
        std::filesystem::remove(folder.host(path));
        EXPECT_NE(checksumOf("SAME"), checksumOf("OTHER")) << name << " missing";
        // Put back before the next file, so that a mismatch there can come only from that file.
        folder.write(path, kept);
    }
    EXPECT_EQ(checksumOf("SAME"), checksumOf("OTHER"));
    std::strcpy(gScenario, "OTHER");
    EXPECT_TRUE(scenarioFilesFound());
    std::strcpy(gScenario, "NONE");
    EXPECT_FALSE(scenarioFilesFound());
}

TEST(ScenarioChecksum, TheVerdictComesOnceEveryPlayerHasAnswered) {
    struct Answer {
        int16_t player, found;
        uint32_t sum;
    };
    struct Case {
        std::vector<Answer> answers;
        int16_t state;
    };
    // Three players are expected throughout. In the fourth case the sums agree, yet one player
    // lacks the files, which is enough to fail. In the last, players 8, -1 and 3 lie outside 0 to
    // 2, so only two answers count and the check goes on waiting.
    const Case cases[] = {
        {{{0, 1, 7}, {1, 1, 7}}, kCheckWaiting},
        {{{0, 1, 7}, {1, 1, 7}, {2, 1, 7}}, kCheckVerified},
        {{{0, 1, 7}, {1, 1, 8}, {2, 1, 7}}, kCheckIncompatible},
        {{{0, 1, 7}, {1, 0, 7}, {2, 1, 7}}, kCheckIncompatible},
        {{{0, 1, 7}, {8, 1, 7}, {-1, 1, 7}, {3, 1, 7}, {1, 1, 7}}, kCheckWaiting}, // outside the players
    };
    for (const Case& c : cases) {
        // Answers are kept in a global, so those of the previous case would otherwise count
        // towards this one.
        scenarioCheckClear();
        for (const Answer& a : c.answers) scenarioCheckRecord(a.player, a.found, a.sum, 3);
        EXPECT_EQ(gScenarioCheck.nState, c.state) << c.answers.size() << " answers";
    }
}
