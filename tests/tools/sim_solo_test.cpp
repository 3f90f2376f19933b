// The headless driver alone: deterministic runs, its command line, scripts, save and load.
#include "tests/tools/sim_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "world/game_state.h"

namespace {

constexpr std::size_t kSaveGameAt = 207637; // g in a save of a game that is not a campaign

class SimSolo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE((game = newGameFolder(folder.root(), "game")).empty()); }
    // Runs dv3-sim to its end in the game folder; the exit code.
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

TEST_F(SimSolo, FiftyRoundsOfTheFirstScenarioGiveTheSameHashesEveryTime) {
    ASSERT_EQ(run("a", {"--scenario", kFirstScenario, "--turns", "50"}), 0) << err;
    const auto first = turnLines(out);
    ASSERT_EQ(first.size(), 200u) << "four sides, fifty rounds";
    EXPECT_EQ(first.front().rfind("turn 1 side 0 hash ", 0), 0u);
    EXPECT_EQ(first.back().rfind("turn 50 side 3 hash ", 0), 0u);
    ASSERT_EQ(run("b", {"--scenario", kFirstScenario, "--turns", "50"}), 0) << err;
    EXPECT_EQ(turnLines(out), first);
}

// The computer player writes shared state only through its messages: ten rounds of computer sides
// with every option, its turns guarded too (the guard aborts the driver at the first other write).
TEST_F(SimSolo, TheComputerPlayerChangesTheSharedStateOnlyInHandlers) {
    const char* was = std::getenv("DV3_STATE_GUARD");
    // The sanitizers' build runs without the guard (a copy of the state at every step takes minutes there).
    if (was && std::strcmp(was, "0") == 0) GTEST_SKIP() << "the guard is off in this build";
    const std::string before = was ? was : "";
    setenv("DV3_STATE_GUARD", "2", 1);
    const int rc =
        run("guarded", {"--scenario", kFirstScenario, "--turns", "10", "--computer", "all", "--quests", "1",
                        "--diplomacy", "1", "--spells", "1", "--razing", "2", "--hidden-map", "1"});
    if (was)
        setenv("DV3_STATE_GUARD", before.c_str(), 1);
    else
        unsetenv("DV3_STATE_GUARD");
    EXPECT_EQ(rc, 0) << err;
    EXPECT_EQ(turnLines(out).size(), 40u) << err;
}

TEST_F(SimSolo, TheBuiltInGameNeedsNoDataFiles) {
    ASSERT_EQ(run("a", {"--root", folder.root(), "--scenario", "@TEST", "--turns", "3"}), 0) << err;
    EXPECT_EQ(turnLines(out).size(), 12u);
    EXPECT_TRUE(err.empty()) << err;
}

// Two runs started from one folder, each given a game folder of its own: what a run writes (its
// turn history, its save, a dump named without a folder) is in its game folder, and nothing in the
// folder it started from.
TEST(SimFolders, EachRunWritesIntoItsOwnGameFolderOnly) {
    namespace fs = std::filesystem;
    const TempGameFolder folder;
    const std::string from = folder.host("started-here");
    fs::create_directories(from);
    const std::pair<const char*, const char*> runs[] = {{"one", "2"}, {"two", "3"}};
    for (const auto& [name, turns] : runs) {
        const std::string root = folder.host(name);
        fs::create_directories(root);
        SimProcess p(
            folder.root(), name,
            {"--root", root, "--scenario", "@TEST", "--turns", turns, "--save", "S", "--dump", "state.txt"},
            from);
        ASSERT_EQ(p.wait(), 0) << p.err();
        for (const char* made : {"HISTORY.DAT", "SAVES/S.SAV", "state.txt"})
            EXPECT_TRUE(fs::exists(root + "/" + made)) << name << ": " << made;
    }
    EXPECT_TRUE(fs::is_empty(from)) << fs::directory_iterator(from)->path();
    EXPECT_LT(fs::file_size(folder.host("one/HISTORY.DAT")), fs::file_size(folder.host("two/HISTORY.DAT")))
        << "a history of its own: two rounds against three";
}

TEST_F(SimSolo, ScriptedCommandsGoThroughTheGame) {
    ASSERT_EQ(run("plain", {"--scenario", kFirstScenario, "--turns", "4"}), 0);
    const auto plain = turnLines(out);
    folder.write("gold.txt", "# side 2 gets gold on turn 3\n3 2 gold 500\n* 1 end\n");
    ASSERT_EQ(
        run("gold", {"--scenario", kFirstScenario, "--turns", "4", "--script", folder.host("gold.txt")}), 0)
        << err;
    const auto scripted = turnLines(out);
    ASSERT_EQ(scripted.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i]);
        EXPECT_EQ(scripted[i] == plain[i], i < 10) << "the state differs from turn 3 side 2 on";
    }
}

// Side 0's first stack, at (52,66), cannot take the city at (22,31) from thirty cells away.
TEST_F(SimSolo, AStackAttacksOnlyNextToWhereItStands) {
    folder.write("far.txt", "1 0 cell 52066\n1 0 select\n1 0 cell 22031\n1 0 attack\n");
    ASSERT_EQ(run("far", {"--scenario", kFirstScenario, "--turns", "1", "--script", folder.host("far.txt")}),
              0)
        << err;
    EXPECT_NE(err.find("side 0 attacked 22,31 (no battle)"), std::string::npos) << err;
    EXPECT_EQ(err.find(" took city "), std::string::npos) << err;
}

// The tutorial's three lessons on its own map: the stack by Emberwatch marches up the road, beats
// the wolves on it and takes Stonebridge on the next turn.
TEST_F(SimSolo, TheTutorialIsWonByMarchingFightingAndTakingStonebridge) {
    folder.write("lessons.txt", "1 0 cell 6017\n1 0 select\n1 0 cell 10016\n1 0 move\n"
                                "1 0 cell 10015\n1 0 attack\n"
                                "2 0 capture 0\n2 0 cell 10015\n2 0 select\n2 0 cell 14012\n2 0 move\n"
                                "2 0 cell 15011\n2 0 attack\n");
    ASSERT_EQ(run("tutorial", {"--scenario", "TUTORIAL", "--turns", "2", "--seed", "2", "--script",
                               folder.host("lessons.txt")}),
              0)
        << err;
    EXPECT_EQ(turnLines(out).size(), 4u) << "the person and the Iron Crowns";
    EXPECT_NE(err.find("side 0 moved to 10,16"), std::string::npos) << err;
    EXPECT_NE(err.find("side 0 attacked 10,15 (won)"), std::string::npos) << err;
    EXPECT_NE(err.find("side 0 took city 1"), std::string::npos) << err;
}

// Side 0's hero walks from (52,66) to the Fane of Embers at (47,61) and searches it; the ruin,
// explored then, cannot be searched again.
TEST_F(SimSolo, AScriptedHeroSearchesARuinOnce) {
    folder.write("search.txt", "1 0 cell 52066\n1 0 select\n1 0 cell 47061\n1 0 move\n1 0 search\n"
                               "2 0 cell 47061\n2 0 select\n2 0 search\n");
    ASSERT_EQ(
        run("search", {"--scenario", kFirstScenario, "--turns", "2", "--script", folder.host("search.txt")}),
        0)
        << err;
    EXPECT_NE(err.find("side 0 moved to 47,61"), std::string::npos) << err;
    EXPECT_NE(err.find("searched ruin 2: won"), std::string::npos) << err;
    EXPECT_NE(err.find("search for side 0: no hero able to search a ruin at 47,61"), std::string::npos)
        << err;
}

// A played game: side 0's capital builds a type of slot 6 sent on to Emberfall, which builds slot 4
// sent back, so that the save of turn 4 holds production in high type slots, vectoring and armies
// in transit both ways. Loaded, turns 5 and 6 leave what they leave without the save.
TEST_F(SimSolo, ASavedGameGoesOnFromTheStateItWasSavedIn) {
    folder.write("vector.txt", "1 0 city 9\n1 0 buy 6\n1 0 vector 10\n1 0 city 10\n1 0 produce 3\n"
                               "1 0 vector 9\n");
    const std::string script = folder.host("vector.txt");
    const std::string straight = folder.host("straight.dump"), loaded = folder.host("loaded.dump");
    ASSERT_EQ(run("straight",
                  {"--scenario", kFirstScenario, "--turns", "6", "--script", script, "--dump", straight}),
              0)
        << err;
    ASSERT_EQ(
        run("first", {"--scenario", kFirstScenario, "--turns", "4", "--script", script, "--save", "HALF"}), 0)
        << err;

    const std::string save = readText(folder.host("game/SAVES/HALF.SAV"));
    ASSERT_GT(save.size(), kSaveGameAt + sizeof(GameRec));
    GameRec game;
    std::memcpy(&game, save.data() + kSaveGameAt, sizeof game);
    for (int city : {9, 10}) {
        const CityRec& c = game.City[city];
        EXPECT_GE(c.nCurSlot, 4) << c.szName;
        EXPECT_GT(c.nTurnsLeft, 0) << c.szName;
        EXPECT_TRUE(c.bVectorOn && c.nVectorTo == 19 - city) << c.szName; // the other of the two
    }
    int inTransit = 0;
    for (const ArmyRec& a : game.Army)
        if (armyInUse(a) && a.nX == kArmyInTransit) ++inTransit;
    EXPECT_EQ(inTransit, 2);

    ASSERT_EQ(run("second", {"--load", "HALF", "--turns", "2", "--script", script, "--dump", loaded}), 0)
        << err;
    const auto lines = turnLines(out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("turn 5 side 0 ", 0), 0u)
        << "the saved game goes on with the side whose turn it is";
    std::istringstream a(readText(straight)), b(readText(loaded));
    std::vector<std::string> differ;
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);)
        if (la != lb) differ.push_back(la);
    EXPECT_TRUE(differ.empty()) << differ.size() << " lines differ, the first: " << differ.front();
}

// The driver answers the boxes the game shows the person as he would, names each, and the run goes
// on: with quests on every side is told after ten turns without a quest that its heroes are idle;
// a save that fails at the end is reported in a box too.
TEST_F(SimSolo, TheBoxesShownToAPersonAreAnsweredAndNamed) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* box;
        size_t count;
    } const cases[] = {
        {{"--turns", "12", "--quests", "1"},
         0,
         "side 0: message box \"Idle Heroes\" \"Ten turns without a quest: seek one in a city.\" answered OK",
         4},
        {{"--turns", "1", "--save", "LOST"}, 1, "message box \"Save Game\" \"The game could not be saved", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (c.code != 0) { // the save fails: its folder is a file
            std::filesystem::remove_all(folder.host("game/SAVES"));
            folder.write("game/SAVES", "not a folder");
        }
        std::vector<std::string> args = {"--scenario", kFirstScenario};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run("boxes", args), c.code) << err;
        const auto boxes = linesWith(err, "box \"");
        EXPECT_EQ(boxes.size(), c.count) << err;
        EXPECT_EQ(linesWith(err, c.box).size(), 1u) << err;
        EXPECT_EQ(linesWith(err, "\" answered OK").size(), c.count) << err;
    }
}

// A refused load, scenario or save says why.
TEST_F(SimSolo, RefusalsSayWhy) {
    folder.write("game/SAVES/CUT.SAV", std::string(1000, 'x'));
    EXPECT_EQ(run("cut", {"--load", "CUT"}), 1);
    EXPECT_NE(err.find("the saved game CUT could not be loaded: the file is shorter than a saved game"),
              std::string::npos)
        << err;

    folder.write("game/SAVES/NONE.SAV", "");
    EXPECT_EQ(run("none", {"--load", "NONE"}), 1);
    EXPECT_NE(err.find("the saved game NONE could not be loaded: the file is empty"), std::string::npos)
        << err;

    // A damaged scenario file is named as such, in printable text only; the program ends cleanly
    // after it (a sanitizer build would stop at what it does wrong on the way out).
    struct Damage {
        const char* file;
        std::string bytes; // empty: the file emptied; else its every byte becomes this one
        const char* said;
    };
    const Damage damages[] = {{"SIDES.DAT", "", "SIDES.DAT is missing or short"},
                              {"MISC.DAT", "\xFF", "MISC.DAT is damaged"},
                              {"SIDES.DAT", "\xFF", "SIDES.DAT is damaged"}};
    for (const Damage& d : damages) {
        const std::string path = std::string("game/SCENARIO/KALDMERE/") + d.file;
        const std::string kept = folder.read(path);
        folder.write(path, d.bytes.empty() ? std::string() : std::string(kept.size(), d.bytes[0]));
        EXPECT_EQ(run("damaged", {"--scenario", kFirstScenario, "--turns", "1"}), 1) << d.said;
        EXPECT_NE(err.find(d.said), std::string::npos) << err;
        EXPECT_TRUE(std::all_of(err.begin(), err.end(), [](char c) {
            return c == '\n' || (c >= 0x20 && c < 0x7F);
        })) << err;
        folder.write(path, kept);
    }

    std::filesystem::remove(folder.host("game/SCENARIO/KALDMERE/MAP.DAT"));
    EXPECT_EQ(run("nomap", {"--scenario", kFirstScenario, "--turns", "1"}), 1);
    EXPECT_NE(err.find("the scenario KALDMERE could not be loaded: MAP.DAT missing"), std::string::npos)
        << err;

    std::filesystem::remove_all(folder.host("game/SAVES"));
    folder.write("game/SAVES", "not a folder");
    EXPECT_EQ(run("nosaves", {"--scenario", "@TEST", "--turns", "1", "--save", "LOST"}), 1);
    EXPECT_NE(err.find("could not be saved as LOST: its folder cannot take a new file"), std::string::npos)
        << err;
}

TEST_F(SimSolo, TheCommandLineIsDocumentedAndChecked) {
    ASSERT_EQ(run("help", {"--help"}), 0);
    for (const char* option : {"--root", "--scenario", "--turns", "--script", "--save", "--load", "--host",
                               "--players", "--join", "--dump", "--razing", "--computer", "--ai-level"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    struct Bad {
        std::vector<std::string> args;
        int code;
    };
    folder.write("bad.txt", "1 0 fly\n");
    const Bad bad[] = {
        {{"--turns", "5"}, 2},
        {{"--scenario", "@TEST", "--turns", "zero"}, 2},
        {{"--scenario", "@TEST", "--razing", "3"}, 2},
        {{"--scenario", "@TEST", "--players", "3"}, 2},
        {{"--scenario", "@TEST", "--computer", "8"}, 2},
        {{"--scenario", "@TEST", "--computer", "0,,1"}, 2},
        {{"--scenario", "@TEST", "--ai-level", "0"}, 2},
        {{"--scenario", "@TEST", "--script", folder.host("bad.txt")}, 2},
        {{"--scenario", "NOSUCHPLACE"}, 1},
        {{"--load", "NOSUCHSAVE"}, 1},
        {{"--scenario", "@TEST", "--join", "127.0.0.1:1", "--timeout", "5"}, 1},
        // A network game of computer sides only would be over before it began.
        {{"--scenario", "@TEST", "--host", "0", "--players", "2", "--timeout", "5", "--computer", "all"}, 2},
        {{"--scenario", "@TEST", "--join", "127.0.0.1:1", "--timeout", "5", "--computer", "all"}, 2},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.args.back());
        EXPECT_EQ(run("bad", b.args), b.code);
        EXPECT_NE(err.find("dv3-sim: "), std::string::npos) << "with the reason";
    }
}

// The sides given to the computer take its level and are played by it (their turn lines come from
// the computer's turn); the others stay a person's.
TEST_F(SimSolo, TheComputerPlaysTheSidesGivenToIt) {
    struct Case {
        std::vector<std::string> args;
        const char* controllers; // sides 0-3: the controller word's two bytes
    } const cases[] = {
        {{}, "ff ff|ff ff|ff ff|ff ff"},
        {{"--computer", "0,2", "--ai-level", "2"}, "01 00|ff ff|01 00|ff ff"},
        {{"--computer", "all"}, "02 00|02 00|02 00|02 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controllers);
        const std::string dump = folder.host("computer.dump");
        std::vector<std::string> args = {"--scenario", "@TEST", "--turns", "3", "--dump", dump};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run("computer", args), 0) << err;
        EXPECT_EQ(turnLines(out).size(), 12u);
        const std::string text = readText(dump);
        std::string controllers;
        for (int s = 0; s < 4; ++s) {
            const std::string key = "Side[" + std::to_string(s) + "]@208 ";
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos);
            controllers += (s ? "|" : "") + text.substr(at + key.size() + std::size_t{12} * 3, 5);
        }
        EXPECT_EQ(controllers, c.controllers);
    }
}

} // namespace

namespace {

// Side 0's hero asks for an errand on turn 1: the quest the choice would offer first is the side's.
TEST_F(SimSolo, AScriptedHeroTakesAQuest) {
    folder.write("quest.txt", "1 0 quest 0\n");
    const std::string dump = folder.host("quest.dump");
    ASSERT_EQ(run("quest", {"--scenario", kFirstScenario, "--turns", "1", "--script",
                            folder.host("quest.txt"), "--dump", dump}),
              0)
        << err;
    EXPECT_NE(err.find("side 0 asked for quest kind"), std::string::npos) << err;
    EXPECT_NE(readText(dump).find("Quest[0]@0 01 00"), std::string::npos) << "the quest is active";
}

// Sides 0 and 1, and 2 and 3, agree on peace on turn 1; it takes effect at the turn-2 start of the
// first of each pair, and side 3 then declares war on side 2 again, which leaves both proposals at war.
TEST_F(SimSolo, ScriptedSidesMakePeaceAndWar) {
    folder.write("peace.txt", "1 0 diplomacy 11\n1 1 diplomacy 1\n1 2 diplomacy 31\n1 3 diplomacy 21\n"
                              "2 3 diplomacy 23\n");
    const std::string dump = folder.host("peace.dump");
    ASSERT_EQ(run("peace", {"--scenario", kFirstScenario, "--turns", "2", "--script",
                            folder.host("peace.txt"), "--dump", dump}),
              0)
        << err;
    EXPECT_NE(err.find("side 3 declared war on side 2"), std::string::npos) << err;
    const std::string state = readText(dump);
    // Each row: the states towards sides 0-8, then the proposals.
    EXPECT_NE(state.find("Diplomacy[0]@0 02 01 02 02 02 02 02 02 02 02 01 02"), std::string::npos) << state;
    EXPECT_NE(state.find("Diplomacy[1]@0 01 02 02 02 02 02 02 02 02 01 02 02"), std::string::npos) << state;
    EXPECT_NE(state.find("Diplomacy[3]@0 02 02 02 02 02 02 02 02 02 02 02 02"), std::string::npos) << state;
}

} // namespace

namespace {

// Side 2's hero knows Stone Skin: cast on turn 1, the spell is active and its cost is paid.
TEST_F(SimSolo, AScriptedHeroCastsASpell) {
    folder.write("cast.txt", "1 2 cast 0\n1 2 cast 5\n");
    const std::string dump = folder.host("cast.dump");
    ASSERT_EQ(run("cast", {"--scenario", kFirstScenario, "--turns", "1", "--spells", "1", "--script",
                           folder.host("cast.txt"), "--dump", dump}),
              0)
        << err;
    EXPECT_NE(err.find("side 2's hero"), std::string::npos) << err;
    EXPECT_NE(err.find("casts Stone Skin"), std::string::npos) << err;
    EXPECT_NE(err.find("cast 5 for side 2: no such spell"), std::string::npos) << err;
    EXPECT_NE(readText(dump).find("Spell[0]@0 01 00"), std::string::npos) << "the spell is active";
}

// Corin Saltwater (side 1, at 8,50) starts with the Far Lantern: he drops it on turn 1 and takes it
// up again on turn 2; with nothing left on his cell a third take finds nothing.
TEST_F(SimSolo, AScriptedHeroDropsAnItemAndTakesItAgain) {
    folder.write("items.txt", "1 1 drop\n2 1 take\n3 1 take\n");
    ASSERT_EQ(
        run("items", {"--scenario", kFirstScenario, "--turns", "3", "--script", folder.host("items.txt")}), 0)
        << err;
    EXPECT_NE(err.find("side 1's hero drops item"), std::string::npos) << err;
    EXPECT_NE(err.find("side 1's hero takes item"), std::string::npos) << err;
    EXPECT_NE(err.find("take for side 1: no item at 8,50"), std::string::npos) << err;
    EXPECT_EQ(err.find("refused"), std::string::npos) << err;
}

} // namespace

namespace {

// The in-use heroes of a state dump and their levels ("Hero[i]@0 XX": the class byte).
std::vector<int> heroLevels(const std::string& dump) {
    std::vector<int> levels;
    for (int i = 0; i < 40; ++i) {
        const std::string key = "Hero[" + std::to_string(i) + "]@0 ";
        const size_t at = dump.find(key);
        if (at == std::string::npos) break;
        const int byClass = std::stoi(dump.substr(at + key.size(), 2), nullptr, 16);
        if (byClass & 0x10) levels.push_back(byClass & 0x0F);
    }
    return levels;
}

// The start heroes have the experience of two levels. Side 0 takes every hero who offers himself
// and, on turn 2, its new levels; side 1 takes none, so its hero keeps his level.
TEST_F(SimSolo, AScriptedSideHiresTheHeroesOfferedAndTakesItsNewLevels) {
    giveStartHeroesExperience(game, 130);
    folder.write("heroes.txt", "* 0 gold 3000\n* 0 hire\n2 0 levelup\n");
    const std::string dump = folder.host("heroes.dump");
    // A seed under which heroes offer themselves to side 0 within the eight rounds.
    ASSERT_EQ(run("heroes", {"--scenario", kFirstScenario, "--turns", "8", "--seed", "1", "--script",
                             folder.host("heroes.txt"), "--dump", dump}),
              0)
        << err;
    const size_t hired = linesWith(err, "side 0 hired a hero").size();
    EXPECT_GE(hired, 1u) << err;
    EXPECT_EQ(linesWith(err, "of side 0 rises to level 3").size(), 1u) << err;
    EXPECT_EQ(linesWith(err, "refused").size(), 0u) << err;
    const std::vector<int> levels = heroLevels(readText(dump));
    ASSERT_EQ(levels.size(), 4 + hired) << "the four start heroes and those hired";
    EXPECT_EQ(levels[0], 2) << "side 0's start hero climbed two levels";
    EXPECT_EQ(levels[1], 0) << "side 1 took no level";
}

} // namespace
