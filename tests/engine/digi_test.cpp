#include "engine/digi.h"
#include "engine/sound_channels.h"
#include "engine/wav_writer.h"
#include "platform/audio_device.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/debug_log.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t kWavHeader = 44; // a PCM file's bytes before its data

// Data byte i is a pattern that shows where each byte came from.
uint8_t pattern(uint32_t i) {
    return static_cast<uint8_t>(i * 7 + i / 256);
}

// Digital sound on the null device and the virtual clock, in a folder of its own.
class DigiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setVirtualClock(true, 0);
        platform::selectAudioBackend(platform::AudioBackend::Null);
        gSoundChannels = xcSoundChannels{};
        gMasterVolume = 0;
        ASSERT_EQ(gSoundChannels.xOpen(), 0);
    }
    void TearDown() override {
        items.clear();
        platform::audio().close();
        gSoundChannels = xcSoundChannels{};
        platform::setVirtualClock(false);
    }

    // A 16-bit mono WAV at 22,050 frames a second (44,100 bytes a second) of `dataBytes` data bytes.
    xcDigi& wav(const char* name, uint32_t dataBytes, bool loop = false, bool preload = false) {
        std::vector<uint8_t> data(dataBytes);
        for (uint32_t i = 0; i < dataBytes; ++i) data[i] = pattern(i);
        const std::vector<uint8_t> file = xWriteWav(xPcmFormat(22050, 1, 16), data.data(), dataBytes);
        dir.write(std::string(name) + ".WAV", std::string(file.begin(), file.end()));
        items.push_back(
            std::make_unique<xcDigi>(static_cast<int32_t>(items.size() + 1), name, 0, preload, loop));
        return *items.back();
    }

    std::vector<uint8_t> bufferBytes(const xcDigi& d, uint32_t offset, uint32_t count) {
        std::vector<uint8_t> out(count);
        out.resize(platform::audio().readVoice(d.nBuffer, offset, out.data(), count));
        return out;
    }

    // Ticks every 100 ms until the sound stops; the time it stopped (ms), or 0 when it still plays.
    uint32_t tickUntilStopped(const xcDigi& d, uint32_t limitMs) {
        for (uint32_t t = 0; t < limitMs; t += 100) {
            platform::advanceVirtualClock(100);
            gSoundChannels.xUpdate();
            if (!d.bPlaying) return platform::msClock();
        }
        return 0;
    }

    TempGameFolder dir;
    std::vector<std::unique_ptr<xcDigi>> items;
};

} // namespace

TEST_F(DigiTest, SmallFilesLoadWholeAndLargerOnesStream) {
    xcDigi& whole = wav("WHOLE", xk_DIGI_WHOLE_MAX - kWavHeader);
    xcDigi& streamed = wav("STREAM", xk_DIGI_WHOLE_MAX - kWavHeader + 2); // 32,702 bytes
    ASSERT_EQ(whole.xOpen(), 0);
    EXPECT_FALSE(whole.bStreamed);
    EXPECT_EQ(whole.nBufferSize, xk_DIGI_WHOLE_MAX - kWavHeader);
    EXPECT_EQ(bufferBytes(whole, 1000, 1)[0], pattern(1000));
    ASSERT_EQ(streamed.xOpen(), 0);
    EXPECT_TRUE(streamed.bStreamed);
    EXPECT_EQ(streamed.nBufferSize, xk_DIGI_STREAM_BUFFER);

    // A large file asked to preload stays closed and opens when played.
    xcDigi& big = wav("BIG", 100000, false, true);
    EXPECT_EQ(big.xLoadWav(true), 0);
    EXPECT_FALSE(big.bOpen);
    EXPECT_FALSE(big.bPreload);
    big.xPlay();
    EXPECT_TRUE(big.bOpen && big.bPlaying);

    xcDigi missing(99, "MISSING", 0, false, false);
    EXPECT_EQ(missing.xOpen(), xk_DIGI_NOT_FOUND);
    dir.write("BAD.WAV", "RIFF....WAVEjunk");
    xcDigi bad(98, "BAD", 0, false, false);
    EXPECT_EQ(bad.xOpen(), xk_DIGI_NO_BUFFER);
    bad.xPlay();
    EXPECT_FALSE(bad.bPlaying);
    EXPECT_EQ(gSoundChannels.nPlayingCount, 1);
}

TEST_F(DigiTest, AStreamIsRefilledOnTheTickAndStopsAfterItsEnd) {
    // 200,000 bytes: 150,000 at open, then segment 0 takes the last 50,000 once playing has left it.
    xcDigi& d = wav("LONG", 200000);
    d.xPlay();
    ASSERT_TRUE(d.bPlaying);
    EXPECT_EQ(d.stream.xDataLeft(), 50000u);
    EXPECT_EQ(bufferBytes(d, 149999, 1)[0], pattern(149999));
    uint32_t refilledAt = 0, endedAt = 0;
    uint32_t stoppedAt = 0;
    for (uint32_t t = 0; t < 8000 && !stoppedAt; t += 100) {
        platform::advanceVirtualClock(100);
        gSoundChannels.xUpdate();
        if (!refilledAt && d.stream.xDataLeft() == 0) {
            refilledAt = platform::msClock();
            EXPECT_EQ(bufferBytes(d, 0, 1)[0], pattern(150000));
            EXPECT_EQ(bufferBytes(d, 49999, 1)[0], pattern(199999));
            EXPECT_FALSE(d.bStreamEnded);
        }
        if (!endedAt && d.bStreamEnded) {
            endedAt = platform::msClock();
            EXPECT_TRUE(d.bSegmentEnded[1]);
            EXPECT_EQ(bufferBytes(d, 50000, 50000), std::vector<uint8_t>(50000, 0));
        }
        if (!d.bPlaying) stoppedAt = platform::msClock();
    }
    // 44,100 bytes a second: segment 0 is left after 1.13 s, segment 1 after 2.27 s, and segment 1's
    // turn comes round again once the play has passed 250,000 bytes (5.67 s).
    EXPECT_EQ(refilledAt, 1200u);
    EXPECT_EQ(endedAt, 2300u);
    EXPECT_EQ(stoppedAt, 5700u);
    EXPECT_EQ(gSoundChannels.nPlayingCount, 0);
    EXPECT_FALSE(d.bOpen); // not preloaded: closed when it stops
    EXPECT_FALSE(gSoundChannels.bBusy[0]);
}

TEST_F(DigiTest, AStreamShorterThanItsBufferEndsInSilenceMarkedAtOpen) {
    xcDigi& d = wav("SHORT", 60000);
    ASSERT_EQ(d.xOpen(), 0);
    EXPECT_TRUE(d.bStreamEnded);
    EXPECT_TRUE(d.bSegmentEnded[1]);
    EXPECT_EQ(bufferBytes(d, 59999, 1)[0], pattern(59999));
    EXPECT_EQ(bufferBytes(d, 60000, 90000), std::vector<uint8_t>(90000, 0));
    d.xPlay();
    // Stopped once segment 1 is left (100,000 bytes, 2.27 s), never reading beyond the data.
    EXPECT_EQ(tickUntilStopped(d, 10000), 2300u);
}

TEST_F(DigiTest, ALoopingStreamRestartsItsDataWithoutAGap) {
    xcDigi& d = wav("LOOP", 60000, true);
    d.xPlay();
    EXPECT_FALSE(d.bStreamEnded);
    // Segment 1 holds the last 10,000 bytes and then the data from its start.
    EXPECT_EQ(bufferBytes(d, 59999, 1)[0], pattern(59999));
    EXPECT_EQ(bufferBytes(d, 60000, 1)[0], pattern(0));
    EXPECT_EQ(bufferBytes(d, 149999, 1)[0], pattern(29999));
    EXPECT_EQ(tickUntilStopped(d, 20000), 0u);
    EXPECT_TRUE(platform::audio().voiceStatus(d.nBuffer).looping);
}

TEST_F(DigiTest, FourSoundsAtOnceAndTheFifthRefused) {
    for (const char* name : {"A", "B", "C", "D", "E"}) wav(name, 4000).xPlay();
    EXPECT_EQ(gSoundChannels.nPlayingCount, 4);
    EXPECT_FALSE(items[4]->bPlaying);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->nChannel, i);
    // A sound already playing is not restarted.
    platform::advanceVirtualClock(20);
    const uint32_t at = platform::audio().voiceStatus(items[0]->nBuffer).playPos;
    items[0]->xPlay();
    EXPECT_EQ(platform::audio().voiceStatus(items[0]->nBuffer).playPos, at);
    EXPECT_GT(at, 0u);
    // 4,000 bytes play for 91 ms: the next tick frees every channel.
    platform::advanceVirtualClock(100);
    gSoundChannels.xUpdate();
    EXPECT_EQ(gSoundChannels.nPlayingCount, 0);
    items[4]->xPlay();
    EXPECT_EQ(items[4]->nChannel, 0);
}

TEST_F(DigiTest, VolumeAndPanAreClamped) {
    struct Case {
        int32_t master, offset, pan;
        bool swap;
        int32_t volume, playedPan;
    } cases[] = {
        {-2000, -800, 4000, false, -2800, 4000},
        {-9000, -5000, 0, false, -10000, 0}, // below silent
        {-200, 800, 0, false, 0, 0},         // above full
        {0, 0, 2000, true, 0, -2000},        // stereo swapped
        {0, 0, 30000, false, 0, 10000},
    };
    xcDigi& d = wav("PAN", 4000);
    for (const Case& c : cases) {
        gMasterVolume = c.master;
        gSoundChannels.bSwapStereo = c.swap;
        d.xPlayPanned(c.offset, c.pan);
        const platform::AudioVoiceStatus s = platform::audio().voiceStatus(d.nBuffer);
        EXPECT_EQ(s.volume, c.volume) << c.master << " " << c.offset;
        EXPECT_EQ(s.pan, c.playedPan) << c.pan;
        d.xStop();
    }
    // The volume of an open sound follows the master volume; a closed sound ignores it.
    gMasterVolume = -1000;
    ASSERT_EQ(d.xOpen(), 0);
    xcDebugCapture log;
    d.xSetVolume(-500);
    EXPECT_EQ(platform::audio().voiceStatus(d.nBuffer).volume, -1500);
    EXPECT_EQ(log.xText(), "xcDigi::xSetVolume: -500\n");
    d.xClose();
    d.xSetVolume(-100);
    EXPECT_FALSE(d.bOpen);
}

TEST_F(DigiTest, TheDeviceIsClosedAndReopenedAroundAVideo) {
    xcDigi& pre = wav("PRE", 4000, false, true);
    xcDigi& other = wav("OTHER", 4000);
    ASSERT_EQ(pre.xLoadWav(true), 0);
    pre.xPlay();
    other.xPlay();
    ASSERT_EQ(gSoundChannels.nPlayingCount, 2);
    gSoundChannels.xClose();
    EXPECT_EQ(gSoundChannels.nPlayingCount, 0);
    EXPECT_FALSE(pre.bOpen || other.bOpen);
    EXPECT_TRUE(gSoundChannels.bReady);
    other.xPlay(); // no sound starts while the video has the device
    EXPECT_FALSE(other.bPlaying);
    // The video's stream still plays meanwhile.
    EXPECT_NE(platform::audio().openStream(22050), 0);
    ASSERT_EQ(gSoundChannels.xOpenAndStart(), 0);
    EXPECT_TRUE(pre.bOpen);
    EXPECT_FALSE(other.bOpen);
    other.xPlay();
    EXPECT_TRUE(other.bPlaying);
    // A preloaded sound stays open when it stops.
    pre.xPlay();
    pre.xStop();
    EXPECT_TRUE(pre.bOpen);
}

TEST_F(DigiTest, NothingPlaysBeforeTheDeviceIsReady) {
    gSoundChannels = xcSoundChannels{};
    xcDigi& d = wav("EARLY", 4000);
    d.xPlay();
    EXPECT_FALSE(d.bPlaying);
    d.xStop();
    EXPECT_EQ(gSoundChannels.nPlayingCount, 0);
}

TEST(SoundChannels, AMachineWithoutASoundDeviceStartsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::selectAudioBackend(platform::AudioBackend::Sdl);
    gSoundChannels = xcSoundChannels{};
    xcDebugCapture log;
    EXPECT_EQ(gSoundChannels.xOpen(), 0);
    EXPECT_EQ(log.xText(), "No sound device: the game runs silent\n");
    EXPECT_EQ(platform::currentAudioBackend(), platform::AudioBackend::Null);
    platform::audio().close();
    gSoundChannels = xcSoundChannels{};
    unsetenv("SDL_AUDIODRIVER");
}
