// The start-up window's states, buttons and keys.
#include "net/connect_states.h"

#include "engine/net_session.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Works the start-up window through button presses, key codes, edits and ticks, and reads the
// outcome from the window state, the lobby globals and the INI files in a temporary folder.
// Message boxes land in one list of strings, so a failed connection can be checked by its text.
// The fixture closes any earlier session, resets the globals and starts the window in state 1. The
// address parser is tested apart from all this, without the fixture.
std::vector<std::string> gBoxes;

class ConnectStates : public ::testing::Test {
protected:
    void SetUp() override {
        closeLobbySession();
        gNet = xcNet();
        gLobbyDone = 0;
        gBoxes.clear();
        gConnect = ConnectWindowState();
        // Ports of this test's own, so that parallel runs do not meet.
        const auto base = static_cast<uint16_t>(47800 + ::getpid() % 300 * 2);
        // Process 1234 gets 47800 + 34 * 2 = 47868 and 47869; the step of two keeps neighbouring
        // pairs from overlapping.
        gConnect.where = {"127.0.0.1", base, static_cast<uint16_t>(base + 1)};
        // Kept short because a search that finds nobody lasts this long.
        gConnect.nSearchMs = 100;
        gConnectCalls.pfnMessage = [](const char* t) { gBoxes.emplace_back(t); };
        connectWindowStart("Ignored", "Ignored");
    }
    // Runs before the folder member is destroyed, so the session is closed while its files still
    // exist.
    void TearDown() override { closeLobbySession(); }
    TempGameFolder folder;
};

} // namespace

TEST_F(ConnectStates, StartsAtTheChoiceWithTheNamesOfNetIni) {
    EXPECT_EQ(gConnect.nState, 1);
    // With no NET.INI these defaults show, not the names passed to connectWindowStart.
    EXPECT_STREQ(gConnect.szGameName, "Your Game");
    EXPECT_STREQ(gConnect.szPlayerName, "Your Name");
    folder.write("NET.INI", "NET\r\nHarbour\r\nAnna\r\n");
    folder.write("SCREEN.INI", "1024 768 8 ");
    // The files are read when the window starts, so it has to start again to see them.
    connectWindowStart("x", "y");
    EXPECT_STREQ(gConnect.szGameName, "Harbour");
    EXPECT_STREQ(gConnect.szPlayerName, "Anna");
    EXPECT_EQ(gConnect.nResolution, kScreenChoice1024);
}

TEST_F(ConnectStates, ButtonsAndKeysMoveBetweenStates) {
    struct Step {
        bool key;
        int32_t input;
        int16_t state;
    };
    // Each step starts from the state the one before left, so the order matters. Key 27 is Esc and
    // 13 is Enter, which acts as Join in state 2. The last step presses Create in state 1, where
    // it must change nothing.
    const Step steps[] = {
        {false, kConnectMulti, 2},
        {true, 27, 1},
        {false, kConnectMulti, 2},
        {false, kConnectJoin, 3},
        {false, kConnectCancel, 2},
        {true, 13, 3},
        {true, 27, 2},
        {false, kConnectCancel, 1},
        {false, kConnectCreate, 1},
    };
    for (const Step& s : steps) {
        if (s.key)
            connectKey(s.input);
        else
            connectPress(s.input);
        EXPECT_EQ(gConnect.nState, s.state) << (s.key ? "key " : "button ") << s.input;
    }
    EXPECT_EQ(folder.read("NET.INI"), "NET\r\nYour Game\r\nYour Name\r\n") << "the names are kept on the way";
    // In state 1 Enter starts a game for one player.
    connectKey(13);
    EXPECT_EQ(gConnect.end, ConnectEnd::Play);
    EXPECT_EQ(gLobbyDone, 1u);
    EXPECT_EQ(gNet.nPlayers, 1);

    connectWindowStart("x", "y");
    connectKey(27);
    EXPECT_EQ(gConnect.end, ConnectEnd::Quit) << "Esc at the first choice ends the program";
}

TEST_F(ConnectStates, TheRadiosWriteTheirFiles) {
    // The screen radios have consecutive ids, so one past 640 is 800.
    connectPress(kConnectScreen640 + 1);
    connectPress(kConnectVideoNone);
    EXPECT_EQ(folder.read("SCREEN.INI"), "800 600 8 ");
    EXPECT_EQ(folder.read("VIDEO.INI"), "0 ");
    EXPECT_EQ(gConnect.nResolution, kScreenChoice800);
    EXPECT_EQ(gConnect.nVideo, 0);
}

TEST_F(ConnectStates, CreatingOpensTheLobbyAndCancelClosesIt) {
    connectPress(kConnectMulti);
    connectEdit(kConnectPlayerEdit, "Anna");
    connectPress(kConnectCreate);
    connectEdit(kConnectGameEdit, "Harbour");
    connectPress(kConnectSelect);
    ASSERT_EQ(gConnect.nState, 5) << (gBoxes.empty() ? "" : gBoxes.back());
    EXPECT_STREQ(connectHeading(), "Waiting for other players to join");
    // The host counts as the first player in his own lobby.
    EXPECT_EQ(gLobbyCount, 1);
    EXPECT_STREQ(gLobbyNames[0], "Anna");
    EXPECT_EQ(folder.read("NET.INI"), "NET\r\nHarbour\r\nAnna\r\n");
    connectTick();
    // Esc goes from state 5 straight to 1, past the states between, and must drop the transport.
    connectKey(27);
    EXPECT_EQ(gConnect.nState, 1);
    EXPECT_FALSE(gNetTransport);
}

TEST_F(ConnectStates, ASearchOrAnAddressThatFindsNothingSaysSo) {
    connectPress(kConnectMulti);
    connectPress(kConnectJoin);
    connectPress(kConnectSelect);
    // An empty search stays in state 3 for another try, while a failed address below falls back to
    // 2.
    EXPECT_EQ(gConnect.nState, 3);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"No sessions were found to connect to"});

    connectSelectEntry(kConnectMethodList, kConnectByAddress);
    connectEdit(kConnectAddressEdit, "127.0.0.1:1");
    connectPress(kConnectSelect);
    EXPECT_EQ(gConnect.nState, 2);
    EXPECT_EQ(gBoxes.back(), "Error opening session");
    EXPECT_FALSE(gNetTransport);
}

TEST(ConnectAddress, TakesANumericAddressAndAnOptionalPort) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t ipv4;
        uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1", true, 0x7F000001, kGameSessionPort},
        {"10.1.2.3:5000", true, 0x0A010203, 5000},
        {"10.1.2.3:", false, 0, 0},
        {"10.1.2.3:70000", false, 0, 0},
        {"10.1.2.3:0", false, 0, 0},
        {"10.1.2.3:50x", false, 0, 0},
        {"host.example", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t ipv4 = 0;
        uint16_t port = 0;
        EXPECT_EQ(parseConnectAddress(c.text, ipv4, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ipv4, c.ipv4) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}
