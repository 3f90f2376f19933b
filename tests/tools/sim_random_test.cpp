// dv3-sim --random: a random map of every size written and played by the computer.
#include "tests/tools/sim_test_support.h"

#include <filesystem>

namespace {

// Runs dv3-sim with --random in a game folder made afresh for each test and judges it by exit
// code, turn lines and written map. Each test calls run(), which waits for the driver to end and
// leaves its output in out and err for the checks that follow. Runs within one test share the
// folder, so files of an earlier run are still there for the next.
class SimRandom : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE((game = newGameFolder(folder.root(), "game")).empty()); }
    int run(const std::string& name, std::vector<std::string> args) {
        args.insert(args.begin(), {"--root", game});
        SimProcess p(folder.root(), name, args);
        const int rc = p.wait();
        out = p.out();
        err = p.err();
        return rc;
    }
    TempGameFolder folder;
    std::string game, out, err;
};

TEST_F(SimRandom, EverySizePlaysFiftyRoundsOfComputerSides) {
    // Each size with the most landmasses it offers; the layouts beyond are the writer's tests.
    const char* kChoices[] = {"0,11,15,10,15,1", "1,12,25,15,20,1", "2,13,35,20,25,0",
                              "3,14,50,30,35,2", "4,15,65,40,45,2", "5,16,80,50,50,4"};
    for (const char* choice : kChoices) {
        ASSERT_EQ(run(choice, {"--random", choice, "--turns", "50", "--computer", "all"}), 0)
            << choice << err;
        EXPECT_FALSE(turnLines(out).empty()) << choice;
        EXPECT_EQ(err.find("error"), std::string::npos) << choice << err;
        EXPECT_TRUE(std::filesystem::exists(game + "/RandScen/SIMRAND/MAP.DAT")) << choice;
    }
}

TEST_F(SimRandom, TheSameChoicesPlayTheSameGame) {
    ASSERT_EQ(run("a", {"--random", "3,500", "--turns", "10", "--computer", "all"}), 0) << err;
    // Copied before the next run, which overwrites out.
    const auto first = turnLines(out);
    ASSERT_EQ(run("b", {"--random", "3,500", "--turns", "10", "--computer", "all"}), 0) << err;
    EXPECT_EQ(turnLines(out), first);
    // One step in the second value, 500 to 501, must already change the turn lines.
    ASSERT_EQ(run("c", {"--random", "3,501", "--turns", "10", "--computer", "all"}), 0) << err;
    EXPECT_NE(turnLines(out), first);
}

TEST_F(SimRandom, TheChoicesAreChecked) {
    // One, three or seven values, a non-number, 70000 and a negative first value must each end in
    // exit code 2.
    for (const char* bad : {"3", "3,1,2", "3,x", "3,70000", "1,2,3,4,5,6,7", "-1,2"}) {
        EXPECT_EQ(run("bad", {"--random", bad, "--turns", "1"}), 2) << bad;
    }
}

} // namespace
