/*
 * Checks which track playMusic starts for a mood, a variant and the preference switches, and when
 * it leaves the current one running. The media list is filled with fake players that count their
 * plays, so no sound is needed. Results are read from those players and from gMusicPlaying and
 * gMusicMood, which the calls share. SetUp rebuilds all of this, and one test also calls it
 * between its cases.
 */
#include "world/music.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/dice.h"
#include "tests/support/fake_media.h"
#include "world/data_drive.h"
#include "world/preferences.h"

namespace {

constexpr uint8_t kSecond = 0x01, kMusic = 0x02, kBoth = kSecond | kMusic;

class MusicTest : public ::testing::Test {
protected:
    // Copied when the fixture is constructed, before SetUp changes the preferences, so TearDown
    // can put them back.
    PrefsRec saved = gPrefs;

    void SetUp() override {
        // Emptied first because SetUp may run several times in one test. Otherwise players and
        // their play counts would pile up.
        gMediaList.xFree();
        // As the data set has them: the disc's tracks, and MIDI pieces for 19 to 22.
        for (int32_t id : {1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
            gMediaList.xAddItem(new FakePlayer(id, id >= 19 ? xk_MEDIA_MIDI : xk_MEDIA_CDAUDIO, false));
        gDataDriveReady = 1;
        // 191 is 0xBF, which has both the kSecond and the kMusic bit on.
        gPrefs.byFlags = 191;
        gMusicPlaying = 0;
        gMusicMood = 0;
    }
    void TearDown() override {
        gMediaList.xFree();
        gDataDriveReady = 0;
        gPrefs = saved;
        gMusicPlaying = 0;
    }
    // The cast holds because the list contains only FakePlayer objects added by SetUp.
    static FakePlayer* track(int32_t id) { return static_cast<FakePlayer*>(gMediaList.xFind(id)); }
    static int totalPlays() {
        int n = 0;
        for (int32_t i = 0; i < gMediaList.xCount(); ++i)
            n += static_cast<FakePlayer*>(gMediaList.xItemAt(i))->plays;
        return n;
    }
};

TEST_F(MusicTest, EachMoodPlaysItsTrackUnderItsSwitches) {
    struct Case {
        uint8_t flags;
        uint16_t mood;
        int16_t variant;
        int32_t id; // 0: nothing plays
    };
    // A variant past the end of a mood's table takes the last entry: in mood 1 both 8 and 40 give
    // track 16. A variant below the table, such as -3 in mood 5, gives the first, 14. Mood 3 plays
    // disc track 18 with both switches and MIDI piece 21 with kSecond alone. Mood 6 plays with
    // both switches off, and mood 9 has no track.
    const Case cases[] = {
        {kBoth, 0, -1, 1},    {kSecond, 0, -1, 0},  {kBoth, 1, 0, 7},     {kBoth, 1, 8, 16},
        {kBoth, 1, 40, 16},   {kSecond, 1, 0, 0},   {kBoth, 2, 1, 10},    {kBoth, 2, 9, 16},
        {kBoth, 3, -1, 18},   {kSecond, 3, -1, 21}, {0, 3, -1, 0},        {kSecond, 4, -1, 22},
        {kMusic, 4, -1, 22},  {0, 4, -1, 0},        {kMusic, 5, 0, 14},   {kMusic, 5, 1, 6},
        {kMusic, 5, 7, 18},   {kMusic, 5, -3, 14},  {kSecond, 5, 1, 0},   {0, 6, 0, 20},
        {0, 6, 1, 21},        {0, 6, 5, 21},        {kSecond, 7, -1, 20}, {0, 7, -1, 0},
        {kSecond, 8, -1, 19}, {kMusic, 8, -1, 0},   {kBoth, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gPrefs.byFlags = static_cast<uint8_t>(0xC0 | c.flags);
        playMusic(c.mood, c.variant, true);
        SCOPED_TRACE("mood " + std::to_string(c.mood) + " variant " + std::to_string(c.variant) + " flags " +
                     std::to_string(c.flags));
        EXPECT_EQ(totalPlays(), c.id ? 1 : 0);
        if (c.id) {
            EXPECT_EQ(track(c.id)->plays, 1);
        }
        EXPECT_EQ(gMusicPlaying, c.id);
        EXPECT_EQ(gMusicMood, c.mood) << "the mood is noted even when nothing plays";
    }
}

TEST_F(MusicTest, ARandomTrackComesFromTheMoodsTableAndNeverMovesTheSharedDice) {
    // The two generators are seeded apart: the cosmetic one picks the track, and the shared one
    // must still hold 777 at the end.
    xSetCosmeticSeed(12345);
    xSetRandomSeed(777);
    std::set<int32_t> chosen;
    for (int i = 0; i < 200; ++i) {
        // Variant -1 asks for a random pick, and forcing makes every call choose again instead of
        // keeping the current track.
        playMusic(1, -1, true);
        chosen.insert(gMusicPlaying);
    }
    EXPECT_EQ(chosen, (std::set<int32_t>{7, 8, 9, 11, 13, 14, 15, 16, 17}));
    chosen.clear();
    for (int i = 0; i < 100; ++i) {
        playMusic(2, -1, true);
        chosen.insert(gMusicPlaying);
    }
    EXPECT_EQ(chosen, (std::set<int32_t>{6, 10, 12, 16}));
    EXPECT_EQ(xGetRandomSeed(), 777u) << "which track plays is this machine's own choice";
}

TEST_F(MusicTest, TheMoodThatPlaysIsNotStartedAgainUnlessForcedOrEnded) {
    playMusic(2, 0, false);
    playMusic(2, 1, false);
    EXPECT_EQ(totalPlays(), 1) << "two requests for mood 2 start one track";
    EXPECT_EQ(gMusicPlaying, 6);
    playMusic(2, 1, true);
    EXPECT_EQ(gMusicPlaying, 10);
    EXPECT_EQ(track(6)->bPlaying, 0u) << "one music at a time";
    track(10)->xStop(); // played to its end
    // No force is needed here, although the mood is still 2, because its track no longer plays.
    playMusic(2, 2, false);
    EXPECT_EQ(gMusicPlaying, 12);
}

TEST_F(MusicTest, APieceOfAnotherKindTakesOverAndStopMusicEndsIt) {
    playMusic(1, 0, false); // a disc track
    playMusic(8, -1, true); // a MIDI piece
    EXPECT_EQ(track(7)->bPlaying, 0u);
    EXPECT_EQ(track(19)->bPlaying, 1u);
    stopMusic();
    EXPECT_EQ(track(19)->bPlaying, 0u);
    EXPECT_EQ(gMusicPlaying, 0);
}

TEST_F(MusicTest, WithoutTheDataDriveNothingPlays) {
    gDataDriveReady = 0;
    playMusic(0, -1, true);
    // Mood 6 plays even with every switch off, so here only the missing drive can keep it silent.
    playMusic(6, 0, true);
    EXPECT_EQ(totalPlays(), 0);
    EXPECT_EQ(gMusicPlaying, 0);
}

} // namespace
