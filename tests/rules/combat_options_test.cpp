// The combat display options: defaults, DATA\COMBAT.DAT, the matchup table, the network share.
#include "rules/combat_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/net_session.h"
#include "tests/support/temp_folder.h"
#include "world/game_messages.h"
#include "world/game_state.h"

namespace {

// Checks the options that decide which battles are shown and how long they pause. They are saved
// as a 13-byte file, clamped when read from the file or from a network message, and looked up by
// the controllers of the two sides. The fixture starts each test as a solo session with a DATA
// folder to save into; the session's role matters because load and save refuse a guest.
class CombatOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        gNet = xcNet();
        gNet.xUseSolo();
        std::filesystem::create_directories(folder.host("DATA"));
    }
    // The session is global, so the guest role set by one test must not reach the next.
    void TearDown() override { gNet = xcNet(); }
    TempGameFolder folder;
};

TEST_F(CombatOptionsTest, WithoutAFileTheDefaultsStayAndASavedFileReadsBackByteForByte) {
    CombatOptions o;
    EXPECT_FALSE(o.load());
    EXPECT_EQ(o, CombatOptions{});
    uint8_t bytes[kCombatFileSize];
    o.toBytes(bytes);
    // The length is passed explicitly because the bytes contain zeros, which would otherwise end
    // the string.
    EXPECT_EQ(std::string(bytes, bytes + sizeof bytes), std::string("\1\1\1\1\1\1\0\2\0\1\0\6\0", 13));

    o.bShowHumanNeutral = 0;
    o.bShowComputerNeutral = 1;
    o.nStartPause = 3;
    o.nEndPause = 0;
    o.nEventDelay = 10;
    ASSERT_TRUE(o.save());
    // The pauses and the delay are 16-bit values, low byte first, from bytes 7, 9 and 11. Octal 12
    // is the delay of 10.
    EXPECT_EQ(folder.read("DATA/COMBAT.DAT"), std::string("\1\1\1\0\1\1\1\3\0\0\0\12\0", 13));
    CombatOptions back;
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back, o);
}

TEST_F(CombatOptionsTest, OutOfRangeValuesAreClampedAndAShortFileChangesNothing) {
    // The start pause of 9 and the end pause of 65535 both become 3, and the delay of 99 becomes
    // 10.
    folder.write("DATA/COMBAT.DAT", std::string("\0\0\0\0\0\0\0\x09\0\xFF\xFF\x63\0", 13));
    CombatOptions o;
    ASSERT_TRUE(o.load());
    EXPECT_EQ(o.nStartPause, 3);
    EXPECT_EQ(o.nEndPause, 3);
    EXPECT_EQ(o.nEventDelay, 10);
    EXPECT_EQ(o.bShowHumanHuman, 0);

    // Only exactly 13 bytes are accepted: one fewer or one more leaves the defaults.
    for (const std::string& bad : {std::string("\0\0\0\0\0\0\0\1\0\1\0\1", 12), std::string(14, '\0')}) {
        folder.write("DATA/COMBAT.DAT", bad);
        CombatOptions d;
        EXPECT_FALSE(d.load()) << bad.size() << " bytes";
        EXPECT_EQ(d, CombatOptions{});
    }
}

TEST_F(CombatOptionsTest, OnlyTheHostReadsAndWritesTheFile) {
    CombatOptions o;
    o.nEventDelay = 2;
    ASSERT_TRUE(o.save());
    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 1;
    CombatOptions guest;
    EXPECT_FALSE(guest.load());
    EXPECT_EQ(guest.nEventDelay, 6);
    guest.nEventDelay = 9;
    EXPECT_FALSE(guest.save());
    gNet.nLocalPlayer = 0;
    // The host's 2 is still there. A 9 would mean the guest had saved, and a 6 that nothing was
    // loaded.
    ASSERT_TRUE(guest.load());
    EXPECT_EQ(guest.nEventDelay, 2) << "the guest wrote nothing";
}

TEST_F(CombatOptionsTest, EachMatchupFollowsItsOwnByte) {
    g.Side[0].nController = kControllerPerson;
    g.Side[1].nController = kControllerPerson;
    // Controllers 1 and 2 both count as computer, and sides 8 and 9 both as neutral.
    g.Side[2].nController = 1;
    g.Side[3].nController = 2;
    struct Case {
        int16_t attacker, defender;
        uint8_t CombatOptions::*byte;
    } const cases[] = {
        {0, 1, &CombatOptions::bShowHumanHuman},       {0, 2, &CombatOptions::bShowHumanComputer},
        {0, 8, &CombatOptions::bShowHumanNeutral},     {2, 0, &CombatOptions::bShowComputerHuman},
        {2, 3, &CombatOptions::bShowComputerComputer}, {3, 8, &CombatOptions::bShowComputerNeutral},
        {0, 9, &CombatOptions::bShowHumanNeutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attacker) + " against " + std::to_string(c.defender));
        // Only the case's own byte decides: every other one is the opposite.
        for (uint8_t on : {0, 1}) {
            CombatOptions o;
            o.bShowHumanHuman = o.bShowHumanComputer = o.bShowHumanNeutral = static_cast<uint8_t>(!on);
            o.bShowComputerHuman = o.bShowComputerComputer = o.bShowComputerNeutral =
                static_cast<uint8_t>(!on);
            o.*c.byte = on;
            EXPECT_EQ(o.shouldShow(c.attacker, c.defender), on != 0);
        }
    }
}

TEST_F(CombatOptionsTest, TheSpeedMessageCarriesTheDisplayOptionsClamped) {
    CombatOptions host;
    host.bShowComputerComputer = 0;
    host.nStartPause = 0;
    host.nEventDelay = 1;
    SpeedSettingsMsg msg{};
    host.toSpeedSettings(msg);
    CombatOptions guest;
    guest.bFlag0 = 0; // not carried
    guest.fromSpeedSettings(msg);
    EXPECT_EQ(guest.bFlag0, 0);
    // The message leaves this flag alone, so it is put back to the host's value before the records
    // are compared whole.
    guest.bFlag0 = 1;
    EXPECT_EQ(guest, host);
    // Values are clamped on receipt too: 7 becomes 3 and 500 becomes 10.
    msg.wCombat[1] = 7;
    msg.wCombat[2] = 500;
    guest.fromSpeedSettings(msg);
    EXPECT_EQ(guest.nEndPause, 3);
    EXPECT_EQ(guest.nEventDelay, 10);
}

} // namespace
