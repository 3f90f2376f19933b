// An e-mail game played by the headless driver one turn a run, as its players would: each in a
// game folder of his own, the turn files carried between the folders as mail would.
#include "tests/tools/sim_test_support.h"

#include <cstring>
#include <map>

#include "net/email_registry.h"
#include "world/game_state.h"

namespace {

constexpr std::size_t kSaveGameAt = 207637; // g in a save of a game that is not a campaign
const std::map<int, std::string> kPasswords = {{0, "oak"}, {1, "elm"}};

class SimEmail : public ::testing::Test {
protected:
    int run(const std::string& game, const std::string& password) {
        SimProcess p(folder.root(), "run" + std::to_string(runs++),
                     {"--root", game, "--scenario", "@TEST", "--email", "Duel", "--computer", "2,3",
                      "--turns", "6", "--password", password});
        const int rc = p.wait();
        out = p.out();
        err = p.err();
        return rc;
    }
    // The file the last run mailed, "" when none.
    std::string mailed() const {
        const auto at = out.find("mailed ");
        return at == std::string::npos ? "" : out.substr(at + 7, out.find('\n', at) - at - 7);
    }
    static EmailRegistryRec record(const std::string& path) {
        EmailRegistryRec r{};
        const std::string bytes = readText(path);
        if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
    // Plays the game to its end: `folderOf` names the folder each side's player plays in. The
    // turn lines of every run, in order.
    std::vector<std::string> play(const std::function<std::string(int side)>& folderOf, bool refuseOnce) {
        std::vector<std::string> lines;
        std::string from = folderOf(-1);
        EXPECT_EQ(run(from, ""), 0) << err;
        for (std::string file = mailed(); !file.empty(); file = mailed()) {
            const int side = file[file.find("_P") + 2] - '0';
            const std::string to = folderOf(side);
            if (to != from)
                std::filesystem::copy_file(from + "/EMAIL/" + file + ".EML", to + "/EMAIL/" + file + ".EML");
            if (refuseOnce && file == "Duel_P0_T3") {
                refuseOnce = false;
                const std::string reg = readText(to + "/DATA/DRV3.REG");
                EXPECT_EQ(run(to, "birch"), 1) << "a wrong password opens nothing";
                EXPECT_NE(err.find("password"), std::string::npos) << err;
                EXPECT_EQ(readText(to + "/DATA/DRV3.REG"), reg) << "and counts nothing";
                // The registry's first file is lost: the counts go on from the other.
                std::filesystem::remove(to + "/DATA/DRV3.REG");
            }
            EXPECT_EQ(run(to, kPasswords.at(side)), 0) << file << ": " << err;
            for (const std::string& l : turnLines(out)) lines.push_back(l);
            from = to;
        }
        EXPECT_NE(out.find("game over"), std::string::npos) << out << err;
        return lines;
    }
    TempGameFolder folder;
    int runs = 0;
    std::string out, err;
};

TEST_F(SimEmail, ThreeFoldersPlayTheGameOfOneFolderAndCountEveryTurnOpened) {
    std::map<int, std::string> games;
    for (int who : {-1, 0, 1}) {
        games[who] = newGameFolder(folder.root(), "player" + std::to_string(who + 1));
        ASSERT_FALSE(games[who].empty());
        std::filesystem::create_directories(games[who] + "/EMAIL");
    }
    const std::vector<std::string> apart = play([&](int side) { return games[side]; }, true);
    ASSERT_EQ(apart.size(), 24u) << "six rounds of four sides";
    EXPECT_EQ(apart.back().rfind("turn 6 side 3 ", 0), 0u);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        for (const char* file : {"/DATA/DRV3.REG", "/PICTS/PICTS.DAT"}) {
            const EmailRegistryRec r = record(games[side] + file);
            EXPECT_STREQ(r.szGame, "Duel") << file;
            EXPECT_EQ(r.nCountA[side], 6) << file << ": six turns opened";
        }
    }
    // The last turn file carries both sides' counts as the statistics window shows them.
    const std::string last = readText(games[0] + "/EMAIL/Duel_P1_T6.EML");
    uint16_t counts[8];
    std::memcpy(counts, last.data() + kSaveGameAt + offsetof(GameRec, nEmailCodeA), sizeof counts);
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 5);

    const std::string one = newGameFolder(folder.root(), "one");
    std::filesystem::create_directories(one + "/EMAIL");
    EXPECT_EQ(play([&](int) { return one; }, false), apart) << "the same game in one folder";
    EXPECT_EQ(record(one + "/DATA/DRV3.REG").nCountA[1], 6);
}

} // namespace
