// This machine's preferences: DATA\PREF.DAT, what applying them sets, and the host's speed settings.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/sound_channels.h"
#include "rules/combat_options.h"
#include "rules/preference_rules.h"
#include "tests/rules/message_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/preferences.h"

namespace {

// Checks how this machine's preferences are loaded, saved and applied, and how the host's speed
// settings spread to other players. Loading fills the global gPrefs from a file in a temporary
// game folder, and applying it sets the volumes and the movement animation and, on the host, sends
// a speed message. gPrefs and gCombatOptions outlive a test, so the fixture starts from the
// default preferences and puts both back afterwards.
class PreferencesTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        std::filesystem::create_directories(folder.host("DATA"));
        gPrefs = defaultPreferences();
        savedCombat = gCombatOptions;
    }
    void TearDown() override {
        gPrefs = defaultPreferences();
        gCombatOptions = savedCombat;
        MessageTest::TearDown();
    }
    static std::string bytes(const PrefsRec& p) { return {reinterpret_cast<const char*>(&p), sizeof p}; }

    TempGameFolder folder;
    CombatOptions savedCombat;
};

TEST_F(PreferencesTest, WithoutAFileTheDefaultsApplyAndOkWritesThemBackAsTheyAre) {
    // Set against the expected result, so that the 0 checked below must come from applying the
    // preferences.
    g.bNoMoveAnim = 1;
    loadPreferences();
    applyStoredPreferences();
    EXPECT_EQ(gPrefs.byFlags, 191);
    // The speed is in the top two bits of byFlags: 191 is 0xBF, and 0xBF >> 6 is 2. The lower six
    // bits are switches.
    EXPECT_EQ(prefSpeed(gPrefs), 2);
    EXPECT_EQ(bytes(gPrefs), std::string("\xBF\0\6\0\x09\0\1\1\1\1\1\1\1\1", 14));
    EXPECT_EQ(gMasterVolume, -1600);
    // Volume A sets this one at 4096 a step: the default 6 gives 24576 and the highest, 15, gives
    // 61440. Volume B sets gMasterVolume, from -10000 at 0 to 0 at 15.
    EXPECT_EQ(gCdVolume, 24576u);
    EXPECT_EQ(g.bNoMoveAnim, 0) << "the stored preferences switch the movement animation on";

    gPrefs.byFlags = 0x40 | kPrefMusic;
    gPrefs.nVolumeA = 15;
    gPrefs.nVolumeB = 0;
    gPrefs.byLogFilter[1] = 0;
    ASSERT_TRUE(savePreferences());
    const PrefsRec saved = gPrefs;
    EXPECT_EQ(folder.read("DATA/PREF.DAT"), bytes(saved));
    // Back to the defaults first, so that the comparison proves the values came from the file.
    gPrefs = defaultPreferences();
    loadPreferences();
    EXPECT_EQ(bytes(gPrefs), bytes(saved));
    applyPreferences(&gPrefs);
    EXPECT_EQ(gMasterVolume, -10000);
    EXPECT_EQ(gCdVolume, 61440u);
}

TEST_F(PreferencesTest, ADamagedFileCannotReachPastTheVolumeTables) {
    // The length is given because the text contains zero bytes. Volume A is 16, one above the
    // highest step, and volume B is 0xFFFF; both are brought down to 15.
    folder.write("DATA/PREF.DAT", std::string("\x7F\0\x10\0\xFF\xFF\0\0\0\0\0\0\0\0", 14));
    loadPreferences();
    EXPECT_EQ(gPrefs.nVolumeA, 15);
    EXPECT_EQ(gPrefs.nVolumeB, 15);
    EXPECT_EQ(gPrefs.byFlags, 0x7F) << "the rest is taken as it is";
    applyPreferences(&gPrefs);
    EXPECT_EQ(gCdVolume, 61440u);
    EXPECT_EQ(gMasterVolume, 0);

    // Only 4 of the 14 bytes are there. None of them is used, and the values loaded just before do
    // not stay either.
    folder.write("DATA/PREF.DAT", std::string("\x01\0\3\0", 4));
    loadPreferences();
    EXPECT_EQ(bytes(gPrefs), bytes(defaultPreferences())) << "a short file gives the defaults";
}

// The host's speed, paced moves and combat display options reach every machine; a guest's do not.
TEST_F(PreferencesTest, OnlyTheHostSetsTheSpeedOfEveryMachine) {
    playAs(0, 2);
    personSide(0, 0);
    personSide(1, 1);
    setPrefSpeed(gPrefs, 3);
    gPrefs.bPacedAiTurns = 0;
    gCombatOptions.nEndPause = 3;
    applyPreferences(&gPrefs);
    ASSERT_EQ(appliedCount(MSG_SPEED_SETTINGS), 1);
    SpeedSettingsMsg sent;
    std::memcpy(&sent, gApplied.back().payload.data(), sizeof sent);
    EXPECT_EQ(sent.nSpeed, 3);
    EXPECT_EQ(sent.byPref6, 0);
    EXPECT_EQ(sent.wCombat[1], 3);

    // On a guest: the host's message is taken, the speed masked to 0-3; a guest's own is refused.
    playAs(1, 2);
    gPrefs = defaultPreferences();
    // Cleared so that the 3 checked at the end can only come from the message, a copy of the one
    // the host sent.
    gCombatOptions.nEndPause = 0;
    SpeedSettingsMsg msg = sent;
    // The bits above the lowest two are set on purpose: 0xFD & 3 is 1, the speed expected once the
    // host's message is taken.
    msg.nSpeed = 0xFD;
    msg.byPref6 = 1;
    receive(MSG_SPEED_SETTINGS, 1, bytesOf(msg));
    EXPECT_EQ(prefSpeed(gPrefs), 2) << "from a guest";
    g.bNoMoveAnim = 1;
    receive(MSG_SPEED_SETTINGS, 0, bytesOf(msg));
    EXPECT_EQ(prefSpeed(gPrefs), 1);
    EXPECT_EQ(g.bNoMoveAnim, 0) << "stacks move animated at the host's speed";
    EXPECT_EQ(gPrefs.byFlags & 0x3F, 0x3F) << "the switches stay this machine's";
    EXPECT_EQ(gPrefs.bPacedAiTurns, 1);
    EXPECT_EQ(gCombatOptions.nEndPause, 3);

    gApplied.clear();
    applyPreferences(&gPrefs);
    EXPECT_EQ(appliedCount(MSG_SPEED_SETTINGS), 0) << "a guest shares nothing";
}

} // namespace
