#include "engine/media_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cd_audio.h"
#include "engine/res_file.h"
#include "engine/res_records.h"
#include "engine/res_writer.h"
#include "engine/result_codes.h"
#include "platform/clock.h"
#include "tests/support/temp_folder.h"

namespace {

class FakeDevice : public xcMediaDevice {
public:
    bool stopped = false;
    bool xIsStopped() override { return stopped; }
};

// A player that keeps its channel of the list the way the real ones do and counts its calls.
class FakePlayer : public xcMediaItem {
public:
    FakeDevice device;
    int plays = 0, stops = 0, ticks = 0;

    FakePlayer(int32_t id, uint16_t kind, bool loop) {
        nId = id;
        nKind = kind;
        bLoop = loop ? 1 : 0;
    }
    int16_t xPlay() override {
        ++plays;
        device.stopped = false;
        channel() = nId;
        if (xcMediaDevice** d = deviceSlot()) *d = &device;
        bPlaying = 1;
        bPaused = 0;
        return 0;
    }
    void xStop() override {
        ++stops;
        if (channel() == nId) channel() = 0;
        bPlaying = bPaused = 0;
    }
    int16_t xOpen() override { return 0; }
    void xClose() override {}
    void xPause() override { bPaused = 1; }
    void xResume() override { bPaused = 0; }
    void xSetVolume(int32_t) override {}
    void xTick() override { ++ticks; }

private:
    int32_t& channel() {
        switch (nKind) {
        case xk_MEDIA_MIDI:
            return gMediaList.nCurrentMidi;
        case xk_MEDIA_CDAUDIO:
            return gMediaList.nCurrentCd;
        case xk_MEDIA_AVI:
            return gMediaList.nCurrentAvi;
        default:
            return gMediaList.nCurrentFlc;
        }
    }
    xcMediaDevice** deviceSlot() {
        switch (nKind) {
        case xk_MEDIA_MIDI:
            return &gMediaList.pMidiDevice;
        case xk_MEDIA_CDAUDIO:
            return &gMediaList.pCdDevice;
        case xk_MEDIA_AVI:
            return &gMediaList.pAviDevice;
        default:
            return nullptr;
        }
    }
};

class MediaListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setVirtualClock(true, 1000);
        gMediaList.xFree();
    }
    void TearDown() override {
        gMediaList.xFree();
        gSoundHooks = {};
        platform::setVirtualClock(false);
    }
    FakePlayer* add(int32_t id, uint16_t kind, bool loop = false) {
        auto* p = new FakePlayer(id, kind, loop);
        gMediaList.xAddItem(p);
        return p;
    }
    // Polls every 10 ms for `ms` milliseconds.
    static void runFor(uint32_t ms) {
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
            gMediaList.xFree();
            FakePlayer* p = add(7, c.kind, loop);
            p->xPlay();
            gMediaList.xUpdate(); // the first poll comes at once and sets the next one a period on
            p->device.stopped = true;
            runFor(c.period - 10);
            EXPECT_EQ(p->stops, 0) << "the end waits for the channel's next poll";
            runFor(20);
            EXPECT_EQ(p->stops, 1);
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
    gMediaList.xUpdate();
    FakeDevice stranger;
    gMediaList.xOnMciNotify(1, &stranger);
    gMediaList.xOnMciNotify(1, nullptr);
    gMediaList.xUpdate();
    EXPECT_EQ(midi->stops + cd->stops, 0);
    gMediaList.xOnMciNotify(1, &cd->device); // before the CD's next poll, a second away
    gMediaList.xUpdate();
    EXPECT_EQ(cd->stops, 1);
    EXPECT_EQ(cd->plays, 2) << "a looping track starts again on its notification";
    EXPECT_EQ(midi->stops, 0);
}

TEST_F(MediaListTest, AnFlcAdvancesAtMostOneFrameEvery400MsAndSoundsAreServicedOnEveryPoll) {
    static int services = 0;
    services = 0;
    gSoundHooks.pfnUpdate = [] { ++services; };
    FakePlayer* flc = add(9, xk_MEDIA_FLC);
    runFor(400);
    EXPECT_EQ(flc->ticks, 0) << "not current: never ticked";
    flc->xPlay();
    runFor(1200);
    EXPECT_EQ(flc->ticks, 3);
    EXPECT_EQ(services, 160);
}

class MediaCatalogueTest : public MediaListTest {
protected:
    TempGameFolder folder;

    static xcMediaRec rec(int32_t id, const char* name, int32_t kind, int32_t loop = 0) {
        xcMediaRec r{};
        r.nId = id;
        std::strncpy(r.szName, name, sizeof r.szName - 1);
        r.nKind = kind;
        r.nLoop = loop;
        r.nLocation = 14;
        return r;
    }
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
    const std::vector<xcMediaRec> records = {{}, rec(6, "M06", xk_MEDIA_MIDI, 1), rec(7, "5", 5),
                                             rec(8, "3", xk_MEDIA_CDAUDIO), rec(9, "X", -1)};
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
    EXPECT_EQ(cd->nTrack, 3);
    EXPECT_EQ(gMediaList.xFind(7), nullptr);
}

TEST_F(MediaCatalogueTest, AMissingCatalogueOrSoundDeviceFailsTheStartWithItsCode) {
    open(nullptr);
    EXPECT_EQ(gMediaList.xInit(), xk_ERROR_NOMEDIACHUNK);
    gSoundHooks.pfnOpen = [] { return static_cast<int16_t>(xk_ERROR_NOSOUND); };
    EXPECT_EQ(gMediaList.xInit(), xk_ERROR_NOSOUND);
    gSoundHooks = {};
    gResFile.xClose();
    const std::vector<xcMediaRec> onlyTheUnused(1);
    open(&onlyTheUnused);
    EXPECT_EQ(gMediaList.xInit(), 0);
    EXPECT_EQ(gMediaList.xCount(), 0);
}

} // namespace
