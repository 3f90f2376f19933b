// Reading "KEYS.D3" and the key command dispatch of the main screen.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net_session.h"
#include "mapscreen/key_bindings.h"
#include "mapscreen/key_commands.h"
#include "rules/session_events.h"
#include "tests/support/temp_folder.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace {

// Puts the five header lines the loader passes over in front of commandLines, so entry 0 becomes
// line six of the file and binds command 0. Lines end in CRLF, which must not end up in a key
// word.
std::string keyFile(const std::vector<std::string>& commandLines) {
    std::string text = "header 1\r\nheader 2\r\nheader 3\r\nheader 4\r\nheader 5\r\n";
    for (const std::string& line : commandLines) text += line + "\r\n";
    return text;
}

// Words match by exact case, so "enter" and "ctrl+a" stay unbound, while the letter after CTRL+
// may have either case and gives its place in the alphabet: a is 1, z is 26. A single character
// stands for itself. F10 has no code, so F11 follows F9 directly, 0x92 then 0x93.
TEST(KeyBindings, KeyNamesGiveTheirCodes) {
    struct Case {
        const char* word;
        uint16_t code;
    } const cases[] = {
        {"ENTER", 13},
        {"TAB", 9},
        {"ESCAPE", 27},
        {"SPACE", 32},
        {"BACKSPACE", 8},
        {"UP", 0x80},
        {"DOWN", 0x81},
        {"LEFT", 0x82},
        {"RIGHT", 0x83},
        {"PAGEUP", 0x84},
        {"PAGEDOWN", 0x85},
        {"INSERT", 0x86},
        {"DELETE", 0x87},
        {"HOME", 0x88},
        {"END", 0x89},
        {"F1", 0x8A},
        {"F9", 0x92},
        {"F11", 0x93},
        {"F12", 0x94},
        {"CTRL+a", 1},
        {"CTRL+A", 1},
        {"CTRL+z", 26},
        {"CTRL+Z", 26},
        {"a", 'a'},
        {"A", 'A'},
        {"$", '$'},
        {"NONE", kKeyUnbound},
        {"F10", kKeyUnbound},
        {"enter", kKeyUnbound},
        {"ctrl+a", kKeyUnbound},
        {"CTRL+", kKeyUnbound},
        {"CTRL+ab", kKeyUnbound},
        {"CTRL+1", kKeyUnbound},
        {"ab", kKeyUnbound},
        {"", kKeyUnbound},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeForName(c.word), c.code) << '"' << c.word << '"';
}

TEST(KeyBindings, LineSixPlusIBindsCommandI) {
    TempGameFolder folder;
    // The 602 characters must count as one line. If the part beyond the buffer were read as a
    // further line, BOGUS and every line after it would slip to the next command.
    const std::string longLine = "q " + std::string(600, 'x'); // longer than the line buffer
    // The position of a line decides its command, so the empty line and BOGUS each use up an index
    // and leave it unbound. Blanks or a tab before the word are skipped, and text after the word,
    // such as "Next stack", is ignored.
    folder.write("KEYS.D3", keyFile({"n  Next stack", "", "   SPACE   leading blanks", longLine, "BOGUS",
                                     "CTRL+e", "\tTAB"}));
    loadKeyBindings();
    const uint16_t expected[] = {'n', kKeyUnbound, 32, 'q', kKeyUnbound, 5, 9};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(gKeyBinding[i], expected[i]) << "command " << i;
    for (int i = 7; i < kKeyCommands; ++i) EXPECT_EQ(gKeyBinding[i], kKeyUnbound) << "command " << i;
}

TEST(KeyBindings, AMissingFileOrAHeaderOnlyLeavesEverythingUnbound) {
    TempGameFolder folder;
    // A stale binding planted before the load shows that the table is cleared even when there is
    // no file to read.
    gKeyBinding[3] = 'x';
    loadKeyBindings();
    EXPECT_EQ(gKeyBinding[3], kKeyUnbound);
    // Five lines are all header, so the "a" on the first of them must not become a binding.
    folder.write("KEYS.D3", "a\r\nb\r\nc\r\nd\r\ne\r\n");
    loadKeyBindings();
    for (uint16_t key : gKeyBinding) EXPECT_EQ(key, kKeyUnbound);
    EXPECT_EQ(findKeyCommand('a'), -1);
}

TEST(KeyBindings, OurKeyFileBindsEveryCommandToItsOwnKey) {
    TempGameFolder folder;
    // The installed file is copied into the temporary folder because loadKeyBindings() reads from
    // there. Binary mode keeps the line ends as they are.
    std::ifstream in(std::string(DV3_GAME_DIR) + "/KEYS.D3", std::ios::binary);
    ASSERT_TRUE(in) << "the data compiler installs KEYS.D3";
    std::stringstream text;
    text << in.rdbuf();
    folder.write("KEYS.D3", text.str());
    loadKeyBindings();
    std::set<uint16_t> keys;
    for (int i = 0; i < kKeyCommands; ++i) {
        EXPECT_NE(gKeyBinding[i], kKeyUnbound) << "command " << i;
        // insert() reports false for a key already in the set. Since the lowest command bound to a
        // key wins, a shared key would leave the later command out of reach.
        EXPECT_TRUE(keys.insert(gKeyBinding[i]).second) << "command " << i << " shares its key";
    }
    EXPECT_EQ(keys.count(19), 0u) << "Ctrl+S stays the screenshot";
    EXPECT_EQ(keys.count(0x94), 0u) << "F12 stays the main screen's";
    EXPECT_TRUE(std::ifstream(std::string(DV3_GAME_DIR) + "/HELP.TXT").good());
}

class KeyCommandTest : public ::testing::Test {
protected:
    // Static, so that the runner set in SetUp(), a lambda without captures, can record into it. It
    // outlives each test and must be cleared there.
    static inline std::vector<int16_t> ran;
    void SetUp() override {
        resetGameState();
        for (uint16_t& key : gKeyBinding) key = kKeyUnbound;
        ran.clear();
        gKeyCommandRunner = [](int16_t command) { ran.push_back(command); };
        g.nCurSide = 0;
        g.Side[0].nController = kControllerPerson;
        // No capital to begin with; 0 would already name the first city.
        g.Side[0].nCapital = -1;
        gTurnSequencer.nSide = 0;
        gTurnSequencer.nTurn = 1;
        gTurnSequencer.setWaiting(false);
        gSelection[0] = {};
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
    }
    void TearDown() override {
        // The runner is a global, so the real one is put back before other tests use it.
        gKeyCommandRunner = runKeyCommand;
        gNet.nPlayers = 1;
    }
};

// The search stops at the first command bound to the key, and only then is its availability asked.
// A bound key therefore returns true even if nothing runs, which keeps the main screen from giving
// it a second meaning.
TEST_F(KeyCommandTest, TheLowestBoundCommandRunsAndABoundKeyIsTakenEvenWhenUnavailable) {
    gKeyBinding[7] = 'e';  // End Turn
    gKeyBinding[51] = 'e'; // help, later in the table
    gKeyBinding[35] = 19;  // Events Report on Ctrl+S: unavailable on turn 1
    gKeyBinding[0] = 'n';  // next stack: needs a selected stack
    EXPECT_TRUE(doKeyCommand('e'));
    EXPECT_EQ(ran, std::vector<int16_t>{7});
    ran.clear();
    EXPECT_TRUE(doKeyCommand(19)) << "taken: the screenshot is not made";
    EXPECT_TRUE(doKeyCommand('n'));
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(doKeyCommand('z')) << "unbound: the main screen's own";

    gTurnSequencer.setWaiting(true); // handed on: End Turn is unavailable, help is not asked
    EXPECT_TRUE(doKeyCommand('e'));
    EXPECT_TRUE(ran.empty());
    // The turn number alone makes the Events Report available; the sequencer is still waiting
    // here.
    gTurnSequencer.nTurn = 2;
    EXPECT_TRUE(doKeyCommand(19));
    EXPECT_EQ(ran, std::vector<int16_t>{35});
}

// With two players and a computer side to move, bound and unbound keys alike are reported as taken
// and nothing runs.
TEST_F(KeyCommandTest, EveryKeyIsSwallowedDuringAComputerTurnOfANetworkGame) {
    gKeyBinding[51] = KEY_F1;
    gNet.nPlayers = 2;
    g.Side[1].nController = 1;
    gTurnSequencer.nSide = 1;
    EXPECT_TRUE(doKeyCommand(KEY_F1));
    EXPECT_TRUE(doKeyCommand('z'));
    EXPECT_TRUE(ran.empty());
    gNet.nPlayers = 1; // alone, a computer turn leaves the keys alone
    EXPECT_TRUE(doKeyCommand(KEY_F1));
    EXPECT_FALSE(doKeyCommand('z'));
    EXPECT_EQ(ran, std::vector<int16_t>{51});
}

// Each row asks for the same command before and after one change of state, so a failure points at
// the single condition named in the row.
TEST_F(KeyCommandTest, ConditionsFollowTheGameState) {
    struct Case {
        const char* name;
        int16_t command;
        void (*state)();
        bool before, after;
    } const cases[] = {
        {"next stack: a selected stack", 0, [] { gSelection[0].nLeader = 5, g.Army[5].wState = 1u << 14; },
         false, true},
        {"centre on the capital", 9, [] { g.nCity = 1, g.Side[0].nCapital = 0; }, false, true},
        {"save: one player", 58, [] { gNet.nPlayers = 2; }, true, false},
        {"save: not an e-mail game", 57, [] { g.Options.byTurn = 1; }, true, false},
        {"diplomacy overview: its option", 34, [] { g.Options.byRules |= 0x08; }, false, true},
        {"mana report: spells", 38, [] { g.Options.byRules |= 0x80; }, false, true},
        {"ruin report: ruins on the map", 40, [] { g.nRuin = 1; }, false, true},
        {"chat: more than one player", 52, [] { gNet.nPlayers = 2; }, false, true},
        {"new game: the host while not handed on", 60,
         [] { gNetworkGame = 1, gNet.nPlayers = 2, gNet.nLocalPlayer = 1; }, true, false},
        {"quit: always", 61, [] { gTurnSequencer.setWaiting(true); }, true, true},
    };
    for (const Case& c : cases) {
        // Starts every row from the same state, so that a change made by one row, such as a second
        // player, does not carry over to the next.
        SetUp();
        EXPECT_EQ(keyCommandAvailable(c.command), c.before) << c.name;
        c.state();
        EXPECT_EQ(keyCommandAvailable(c.command), c.after) << c.name;
        // SetUp() does not reset this flag, so the loop clears it after the new game row has set
        // it.
        gNetworkGame = 0;
    }
}

} // namespace
