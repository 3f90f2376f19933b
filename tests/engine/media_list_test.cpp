/*
 * The global media list is run on a virtual clock, first with fake players that count their calls,
 * then with players made from catalogue records in a temporary resource file. Items are added or
 * loaded, played, and then polled by xUpdate(), which notices an ended item and stops it or starts
 * it again. Time moves when a test advances it, and music can be rendered by hand, so the results
 * do not hang on real time. The list, the sound hooks, the drives and the music output are global,
 * so whatever a test changes has to be put back before the next one.
 */
#include "engine/media_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cd_audio.h"
#include "engine/digi.h"
#include "engine/midi_player.h"
#include "engine/res_file.h"
#include "engine/res_records.h"
#include "engine/res_writer.h"
#include "engine/result_codes.h"
#include "engine/sound_channels.h"
#include "platform/audio_device.h"
#include "platform/cd_player.h"
#include "platform/clock.h"
#include "platform/disc_tracks.h"
#include "platform/file_system.h"
#include "platform/midi_synth.h"
#include "platform/music_output.h"
#include "tests/support/fake_media.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_file.h"

namespace {

class MediaListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setVirtualClock(true, 1000);
        // Players left by an earlier test go before the hooks are emptied, and each test builds
        // its own list.
        gMediaList.xFree();
        gSoundHooks = {}; // no digital sound here
    }
    void TearDown() override {
        // The list is emptied while the test's own hooks are still set; the default ones come back
        // after that.
        gMediaList.xFree();
        gSoundHooks = xDefaultSoundHooks();
        platform::setVirtualClock(false);
    }
    FakePlayer* add(int32_t id, uint16_t kind, bool loop = false) {
        auto* p = new FakePlayer(id, kind, loop);
        // The list takes the player over and deletes it in xFree(), so the returned pointer must
        // not be used after that.
        gMediaList.xAddItem(p);
        return p;
    }
    // Polls every 10 ms for `ms` milliseconds.
    static void runFor(uint32_t ms) {
        // The poll comes before the clock moves, so the last 10 ms go by without one: runFor(90)
        // polls at 0 to 80 and leaves the clock at 90.
        for (uint32_t t = 0; t < ms; t += 10) {
            gMediaList.xUpdate();
            platform::advanceVirtualClock(10);
        }
    }
};

TEST_F(MediaListTest, EachChannelNoticesItsEndAtItsOwnCadenceAndRestartsOnlyLoopingItems) {
    struct Case {
        uint16_t kind;
        uint32_t period;
    };
    for (Case c : {Case{xk_MEDIA_MIDI, 100}, Case{xk_MEDIA_CDAUDIO, 1000}, Case{xk_MEDIA_AVI, 100}}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::to_string(c.kind) + (loop ? " looping" : " once"));
            // Removes the player of the previous round, so that each combination of kind and loop
            // starts alone.
            gMediaList.xFree();
            FakePlayer* p = add(7, c.kind, loop);
            p->xPlay();
            gMediaList.xUpdate(); // the first poll comes at once and sets the next one a period on
            p->device.stopped = true;
            // For a period of 100 the clock now stands at 90, with the last poll at 80, so the end
            // cannot have been noticed.
            runFor(c.period - 10);
            EXPECT_EQ(p->stops, 0) << "the end waits for the channel's next poll";
            // Polls at 90 and at 100 after the first one; the second is due and finds the end.
            runFor(20);
            EXPECT_EQ(p->stops, 1);
            // A looping item is stopped as well before it is played again, so stops is 1 in both
            // cases.
            EXPECT_EQ(p->plays, loop ? 2 : 1);
            EXPECT_EQ(p->bPlaying, loop ? 1u : 0u);
        }
    }
}

TEST_F(MediaListTest, APausedItemAtItsEndIsNeitherRestartedNorStopped) {
    FakePlayer* p = add(3, xk_MEDIA_MIDI, true);
    p->xPlay();
    p->xPause();
    p->device.stopped = true;
    // Long enough for several polls of the MIDI channel, and each has to leave the paused item
    // alone although its device has stopped.
    runFor(500);
    EXPECT_EQ(p->stops, 0);
    EXPECT_EQ(p->plays, 1);
    EXPECT_EQ(gMediaList.nCurrentMidi, 3);
}

TEST_F(MediaListTest, ANotificationEndsItsOwnChannelAtOnceAndOthersAreIgnored) {
    FakePlayer* midi = add(1, xk_MEDIA_MIDI);
    FakePlayer* cd = add(2, xk_MEDIA_CDAUDIO, true);
    midi->xPlay();
    cd->xPlay();
    // Uses up the first poll, which comes at once. The test never moves the clock, so whatever
    // ends later ends through a notification.
    gMediaList.xUpdate();
    FakeDevice stranger;
    // The device pointer is what ties a notification to a player: one that belongs to no player,
    // or none at all, changes nothing.
    gMediaList.xOnMciNotify(1, &stranger);
    gMediaList.xOnMciNotify(1, nullptr);
    gMediaList.xUpdate();
    EXPECT_EQ(midi->stops + cd->stops, 0);
    gMediaList.xOnMciNotify(1, &cd->device); // before the CD's next poll, a second away
    gMediaList.xUpdate();
    EXPECT_EQ(cd->stops, 1);
    EXPECT_EQ(cd->plays, 2) << "a looping track starts again on its notification";
    EXPECT_EQ(midi->stops, 0);
    // The device's own notification is taken on the next pass, not at the next poll.
    cd->device.stopped = true;
    // The device raises its own flag here instead of calling xOnMciNotify; the list has to clear
    // it, or the same end would count again.
    cd->device.notice = true;
    gMediaList.xUpdate();
    EXPECT_EQ(cd->plays, 3);
    EXPECT_FALSE(cd->device.notice);
}

TEST_F(MediaListTest, AnFlcAdvancesAtMostOneFrameEvery400MsAndSoundsAreServicedOnEveryPoll) {
    // The hook is a plain function pointer, so the lambda cannot capture and needs a static. It is
    // reset because a static keeps its value if the test runs again.
    static int services = 0;
    services = 0;
    gSoundHooks.pfnUpdate = [] { ++services; };
    FakePlayer* flc = add(9, xk_MEDIA_FLC);
    runFor(400);
    EXPECT_EQ(flc->ticks, 0) << "not current: never ticked";
    flc->xPlay();
    runFor(1200);
    // 1200 ms of play hold three periods of 400 ms, although the list was polled 120 times.
    EXPECT_EQ(flc->ticks, 3);
    // Both runs count, (400 + 1200) / 10 = 160 polls, so sounds are serviced while no item plays
    // too.
    EXPECT_EQ(services, 160);
}

class MediaCatalogueTest : public MediaListTest {
protected:
    TempGameFolder folder;

    static xcMediaRec rec(int32_t id, const char* name, int32_t kind, int32_t loop = 0) {
        xcMediaRec r{};
        r.nId = id;
        // The last byte is never written, and the record starts zeroed, so the name always ends.
        std::strncpy(r.szName, name, sizeof r.szName - 1);
        r.nKind = kind;
        r.nLoop = loop;
        r.nLocation = 14;
        return r;
    }
    // A null pointer writes a file with no media table at all, which is not the same as a table
    // that gives no players. The file has to be written before it can be opened under the game's
    // own form of the path.
    void open(const std::vector<xcMediaRec>* records) {
        xcResWriter w;
        if (records) w.xAddTable(xk_CHUNK_MEDIA, *records);
        folder.makeFolders("DATA");
        ASSERT_TRUE(w.xSave(folder.host("DATA/DRV3.RES")));
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gResFile.xOpen(), 0);
    }
    void TearDown() override {
        gResFile.xClose();
        MediaListTest::TearDown();
    }
};

TEST_F(MediaCatalogueTest, RecordsBecomePlayersOfTheirKindAndUnknownKindsAreSkipped) {
    // The first record is blank and gives no player. Kinds 5 and -1 are unknown, which leaves the
    // MIDI piece and the CD track.
    const std::vector<xcMediaRec> records = {
        {}, rec(6, "M06", xk_MEDIA_MIDI, 1), rec(7, "5", 5), rec(8, "3", xk_MEDIA_CDAUDIO), rec(9, "X", -1)};
    open(&records);
    ASSERT_EQ(gMediaList.xInit(), 0);
    ASSERT_EQ(gMediaList.xCount(), 2);
    xcMediaItem* midi = gMediaList.xFind(6);
    ASSERT_NE(midi, nullptr);
    EXPECT_STREQ(midi->szName, "M06");
    EXPECT_EQ(midi->nLocation, 14u);
    EXPECT_EQ(midi->bLoop, 1u);
    auto* cd = dynamic_cast<xcCdAudio*>(gMediaList.xFind(8));
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->xOpen(), 0);
    // The track number comes from the name "3" in the record, and is read here after opening.
    EXPECT_EQ(cd->nTrack, 3);
    EXPECT_EQ(gMediaList.xFind(7), nullptr);
}

TEST_F(MediaCatalogueTest, AMissingCatalogueOrSoundDeviceFailsTheStartWithItsCode) {
    open(nullptr);
    EXPECT_EQ(gMediaList.xInit(), xk_ERROR_NOMEDIACHUNK);
    // The hook's code has to come back from xInit() unchanged.
    gSoundHooks.pfnOpen = [] { return static_cast<int16_t>(xk_ERROR_NOSOUND); };
    EXPECT_EQ(gMediaList.xInit(), xk_ERROR_NOSOUND);
    // An empty hook is skipped, so the next start-up can succeed without a sound device.
    gSoundHooks.pfnOpen = nullptr;
    // The next open() writes the same file name again, so the container is closed first.
    gResFile.xClose();
    // One blank record: the table exists, so the start succeeds with no players, while a missing
    // table is an error.
    const std::vector<xcMediaRec> onlyTheUnused(1);
    open(&onlyTheUnused);
    EXPECT_EQ(gMediaList.xInit(), 0);
    EXPECT_EQ(gMediaList.xCount(), 0);
}

// The digital sound of the catalogue, on the null device: a small sound marked preload loads at
// start-up, a large one waits for its play, and the list's end stops them and lets their voices go.
class CatalogueSoundTest : public MediaCatalogueTest {
protected:
    void SetUp() override {
        MediaCatalogueTest::SetUp();
        platform::selectAudioBackend(platform::AudioBackend::Null);
        gSoundChannels = xcSoundChannels{};
        // The base class has just emptied the hooks, so the real ones have to be set after it and
        // before xInit() opens the sound device.
        gSoundHooks = xDefaultSoundHooks();
        folder.write("SMALL.WAV", wavFile(22050, 1, 4000));
        folder.write("LARGE.WAV", wavFile(22050, 1, 40000));
        std::vector<xcMediaRec> records = {
            {}, rec(2, "SMALL", xk_MEDIA_WAV), rec(3, "LARGE", xk_MEDIA_WAV), rec(4, "SMALL", xk_MEDIA_WAV)};
        for (xcMediaRec& r : records) r.nLocation = 0; // the working folder
        // These are ids 2 and 3, the small and the large sound. Id 4 uses the same small file
        // without the mark, so the two can be compared.
        records[1].nPreload = records[2].nPreload = 1;
        open(&records);
        ASSERT_EQ(gMediaList.xInit(), 0);
    }
    void TearDown() override {
        // The base class empties the list first, so the sounds give up their voices while the
        // device is still open.
        MediaCatalogueTest::TearDown();
        platform::audio().close();
        gSoundChannels = xcSoundChannels{};
    }
    static xcDigi* sound(int32_t id) { return dynamic_cast<xcDigi*>(gMediaList.xFind(id)); }
};

TEST_F(CatalogueSoundTest, SoundsMarkedPreloadLoadAtStartUpWhenSmallEnough) {
    ASSERT_NE(sound(2), nullptr);
    ASSERT_NE(sound(3), nullptr);
    ASSERT_NE(sound(4), nullptr);
    EXPECT_TRUE(sound(2)->bOpen && !sound(2)->bStreamed);
    EXPECT_FALSE(sound(3)->bOpen);
    // The mark is taken off at start-up, and playing the sound below opens it as a stream instead.
    EXPECT_EQ(sound(3)->bPreload, 0u) << "too large to load whole: opened when played";
    EXPECT_FALSE(sound(4)->bOpen);
    sound(3)->xPlay();
    EXPECT_TRUE(sound(3)->bPlaying && sound(3)->bStreamed);
}

TEST_F(CatalogueSoundTest, TheListsEndStopsItsSoundsAndLetsTheirVoicesGo) {
    sound(2)->xPlay();
    sound(4)->xPlay();
    // Copied now, because xFree() deletes the sounds and their voice ids with them.
    const platform::AudioVoiceId voices[] = {sound(2)->nBuffer, sound(4)->nBuffer};
    ASSERT_EQ(gSoundChannels.nPlayingCount, 2);
    gMediaList.xFree();
    EXPECT_EQ(gSoundChannels.nPlayingCount, 0);
    // A count of 0 alone would not show that the device itself has let the voices go.
    for (platform::AudioVoiceId v : voices) EXPECT_FALSE(platform::audio().voiceStatus(v).exists);
}

// The program's end: a sound still in the list when the statics go is deleted after the sound
// device, which let it go first (a sanitizer build sees any use of the gone device).
TEST_F(CatalogueSoundTest, ASoundStillPlayingAtExitEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // other tests' threads may still run
    // std::exit runs the destructors of the statics, which is the part under test. Code 7 means
    // the sound was playing and the end went through; 1 means it never started, and a crash gives
    // neither.
    EXPECT_EXIT(
        {
            sound(2)->xPlay();
            std::filesystem::remove_all(folder.root()); // the exit skips the fixture's end
            std::exit(sound(2)->bPlaying ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// The drive test is a plain function that cannot capture, so it reports through this flag that it
// was called.
bool gTestCalled = false;
bool nineteenTracks(uint16_t tracks) {
    gTestCalled = true;
    return tracks == 19;
}

TEST_F(MediaCatalogueTest, TheCdDriveIsTheFirstWhoseDiscPassesTheTestWhenThereIsAChoice) {
    // Files for tracks 2 to 19 make a disc that counts as 19 tracks, although there is none for
    // track 1. Their content is not audio, since the choice goes by the tracks present.
    for (int t = 2; t <= 19; ++t) folder.write("music/" + platform::discTrackName(t, "OGG"), "x");
    folder.write("other/TRACK02.WAV", "x");
    struct Case {
        std::string drives;
        bool tested;
        int32_t drive;
    };
    // A single drive is taken untested, even with the wrong disc. With several, the first that
    // passes wins: in the third case D has no disc and E fails, so F gives index 2. If none
    // passes, the choice falls back to 0.
    const Case cases[] = {
        {"D=" + folder.host("music") + ":cdrom", false, 0},
        {"D=" + folder.host("other") + ":cdrom", false, 0},
        {"D=" + folder.host("none") + ":cdrom;E=" + folder.host("other") +
             ":cdrom;F=" + folder.host("music") + ":cdrom",
         true, 2},
        {"D=" + folder.host("other") + ":cdrom;E=" + folder.host("other") + ":cdrom", true, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::configureDrives(c.drives));
        gTestCalled = false;
        // A value that no case expects, so a 0 afterwards must have been set by the call.
        gMediaList.nCdDrive = 5;
        gMediaList.xSelectCdDrive(nineteenTracks);
        EXPECT_EQ(gTestCalled, c.tested) << c.drives;
        EXPECT_EQ(gMediaList.nCdDrive, c.drive) << c.drives;
    }
    gMediaList.nCdDrive = 5;
    // The last case's two drives are still configured, so even with a choice, no test means drive
    // 0.
    gMediaList.xSelectCdDrive(nullptr);
    EXPECT_EQ(gMediaList.nCdDrive, 0);
    platform::clearDrives();
}

TEST_F(MediaCatalogueTest, PlayingTheTrackThatPlaysStartsItOverAndItsEndStopsIt) {
    // Half a second in the music output's own format, rendered here rather than by a device.
    const uint32_t frames = platform::kMusicRate / 2;
    folder.write("disc/TRACK02.WAV", wavFile(platform::kMusicRate, 2, frames));
    ASSERT_TRUE(platform::configureDrives("D=" + folder.host("disc") + ":cdrom"));
    // No device takes the music from here on, so the track moves on just when render() asks for
    // frames.
    platform::setMusicOutputForTest(false);
    const std::vector<xcMediaRec> records = {
        {}, rec(1, "2", xk_MEDIA_CDAUDIO), rec(2, "3", xk_MEDIA_CDAUDIO)};
    open(&records);
    ASSERT_EQ(gMediaList.xInit(), 0);
    xcMediaItem* track = gMediaList.xFind(1);
    auto render = [](int count) {
        // Two samples for each stereo frame.
        std::vector<int16_t> block(static_cast<size_t>(count) * 2);
        // The rendering has to hold the lock of the music output while it reads the players'
        // state.
        std::lock_guard<std::mutex> lock(platform::musicLock());
        platform::renderMusic(block.data(), count);
    };
    track->xPlay();
    // Stops 1000 frames before the end, so that the second play comes while the track is still
    // running.
    render(static_cast<int>(frames) - 1000);
    track->xPlay();
    EXPECT_EQ(gMediaList.nCurrentCd, 1);
    // Without a new start this would have run far past the end; with it, 1000 frames are left
    // again.
    render(static_cast<int>(frames) - 1000);
    // A full second, so that the CD channel, polled once a second, looks at the track in this
    // state.
    runFor(1000);
    EXPECT_EQ(track->bPlaying, 1u) << "started over, so not at its end yet";
    // More than the 1000 frames left, so the track ends and a poll in the next second stops it.
    render(2000);
    runFor(1000);
    EXPECT_EQ(track->bPlaying, 0u);
    EXPECT_EQ(gMediaList.nCurrentCd, 0);
    // This is track 3, and the disc folder holds just track 2.
    gMediaList.xFind(2)->xPlay();
    EXPECT_EQ(gMediaList.nCurrentCd, 0) << "a track the disc does not hold plays nothing";
    platform::setMusicOutputForTest(true);
    platform::clearDrives();
}

// As the game plays it: the track's frames go through the music's stream of the sound device, here
// the null one on the clock, and the poll finds the end once the clock has played it out.
TEST_F(MediaCatalogueTest, OnTheNullDeviceATrackPlaysOutOnTheClock) {
    folder.write("disc/TRACK02.WAV",
                 wavFile(platform::kMusicRate, 2, 2 * platform::kMusicRate)); // two seconds
    ASSERT_TRUE(platform::configureDrives("D=" + folder.host("disc") + ":cdrom"));
    platform::stopMusicOutput();
    // The device is closed and opened again so that it starts from this test's virtual time and
    // not from an earlier clock.
    platform::audio().close(); // opened again on this test's clock, as the digital sound does
    ASSERT_TRUE(platform::audio().open());
    const std::vector<xcMediaRec> records = {{}, rec(1, "2", xk_MEDIA_CDAUDIO)};
    open(&records);
    ASSERT_EQ(gMediaList.xInit(), 0);
    xcMediaItem* track = gMediaList.xFind(1);
    track->xPlay();
    // 1500 ms is short of the two-second track, and the next run takes the clock to 2500 ms, past
    // its end.
    runFor(1500);
    EXPECT_EQ(track->bPlaying, 1u);
    runFor(1000);
    EXPECT_EQ(track->bPlaying, 0u) << "two seconds played out, and the next poll saw it";
    // The output is stopped before the drives go, so nothing still plays from the disc folder.
    platform::stopMusicOutput();
    platform::clearDrives();
}

// The error box is replaced by a function that cannot capture, so its text is kept here.
std::string gBoxText;

// One MIDI plays at a time: another stops it first; a file that is no MIDI file is reported in the
// error box and plays nothing; a missing one answers 20.
TEST_F(MediaCatalogueTest, MidiPiecesPlayOneAtATimeAndABadFileIsReported) {
    if (!platform::systemSoundFont()) GTEST_SKIP() << "no soundfont installed";
    platform::setMusicOutputForTest(false);
    // Built from single characters because the data holds zero bytes, at which a plain C string
    // would end.
    const std::string tune = {'M',  'T',
                              'h',  'd',
                              0,    0,
                              0,    6,
                              0,    0,
                              0,    1,
                              1,    static_cast<char>(0xE0),
                              'M',  'T',
                              'r',  'k',
                              0,    0,
                              0,    4,
                              0,    static_cast<char>(0xFF),
                              0x2F, 0};
    folder.write("A.MID", tune);
    folder.write("B.MID", tune);
    folder.write("BAD.MID", "MThd");
    const std::vector<xcMediaRec> records = {{},
                                             rec(1, "A", xk_MEDIA_MIDI),
                                             rec(2, "B", xk_MEDIA_MIDI),
                                             rec(3, "BAD", xk_MEDIA_MIDI),
                                             rec(4, "NONE", xk_MEDIA_MIDI)};
    open(&records);
    ASSERT_EQ(gMediaList.xInit(), 0);
    // The location is changed after loading and before the first play; the files are looked for
    // when a piece is played.
    for (int32_t id = 1; id <= 4; ++id) gMediaList.xFind(id)->nLocation = 0; // the working folder
    // Kept so that later tests get the real box back at the end.
    auto* previousBox = gMidiErrorBox;
    gMidiErrorBox = [](const char* text) { gBoxText = text; };
    xcMediaItem* a = gMediaList.xFind(1);
    xcMediaItem* b = gMediaList.xFind(2);
    EXPECT_EQ(a->xPlay(), 0);
    EXPECT_EQ(gMediaList.nCurrentMidi, 1);
    EXPECT_EQ(b->xPlay(), 0);
    EXPECT_EQ(gMediaList.nCurrentMidi, 2);
    EXPECT_EQ(a->bPlaying, 0u);
    EXPECT_EQ(a->bOpen, 0u) << "stopping closes";
    // Emptied so that the text checked next can come from this file alone.
    gBoxText.clear();
    // The result is 0 although nothing plays: the box has already reported the bad file. A missing
    // file below gives an error code instead.
    EXPECT_EQ(gMediaList.xFind(3)->xPlay(), 0);
    EXPECT_NE(gBoxText.find("BAD.MID"), std::string::npos) << gBoxText;
    EXPECT_EQ(gMediaList.nCurrentMidi, 0) << "the piece that played was stopped first";
    EXPECT_EQ(gMediaList.xFind(4)->xPlay(), xk_ERROR_FILEOPEN);
    EXPECT_EQ(gMediaList.xFind(4)->bPlaying, 0u);
    gMidiErrorBox = previousBox;
    platform::setMusicOutputForTest(true);
}

} // namespace
