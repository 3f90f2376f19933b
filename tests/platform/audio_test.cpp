#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

const AudioFormat kMono16{22050, 1, 16};

std::vector<uint8_t> pcm16(size_t frames, int16_t value) {
    std::vector<uint8_t> bytes(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return bytes;
}

// The null device on the virtual clock, opened at time 0.
class NullAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setVirtualClock(true, 0);
        selectAudioBackend(AudioBackend::Null);
        ASSERT_TRUE(audio().open());
    }
    void TearDown() override {
        audio().close();
        setVirtualClock(false);
    }
};

} // namespace

TEST(AudioGain, VolumeAndPanInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan, left, right;
    } cases[] = {
        {0, 0, 32768, 32768},    {-2000, 0, 3277, 3277}, {-10000, 0, 0, 0},
        {-600, 0, 16423, 16423}, {0, 2000, 3277, 32768}, {0, -2000, 32768, 3277},
        {0, 10000, 0, 32768},    {500, 0, 32768, 32768}, // above full is full
        {0, -30000, 32768, 0},   {-20000, 0, 0, 0},      // out of range: clamped
    };
    for (const Case& c : cases) {
        int32_t l = -1, r = -1;
        audioPanGainsQ15(c.volume, c.pan, l, r);
        EXPECT_EQ(l, c.left) << c.volume << "/" << c.pan;
        EXPECT_EQ(r, c.right) << c.volume << "/" << c.pan;
    }
}

TEST(AudioMixer, MixesVoicesWithGainPanAndResampling) {
    AudioMixer m;
    // Half rate, 100 frames: played over 200 device frames, then it stops and rests at the start.
    const AudioVoiceId a = m.createVoice(kMono16, 200);
    const auto loud = pcm16(100, 10000);
    ASSERT_EQ(m.writeVoice(a, 0, loud.data(), 1000), 200u); // clipped to the buffer
    uint8_t back[4] = {};
    EXPECT_EQ(m.readVoice(a, 198, back, 4), 2u);
    EXPECT_EQ(back[0] | back[1] << 8, 10000);
    m.setVoiceVolume(a, -600);
    m.setVoicePan(a, 10000); // right only
    ASSERT_TRUE(m.playVoice(a, false));
    EXPECT_EQ(m.voiceStatus(a, 0).volume, -600);
    EXPECT_EQ(m.voiceStatus(a, 0).pan, 10000);
    // An 8-bit stereo voice at the device rate adds its own channels.
    const AudioVoiceId b = m.createVoice({kAudioDeviceRate, 2, 8}, 2 * 300);
    std::vector<uint8_t> st(600);
    for (size_t i = 0; i < 300; ++i) st[2 * i] = 0x80 + 10, st[2 * i + 1] = 0x80 - 10; // +2560, -2560
    m.writeVoice(b, 0, st.data(), 600);
    m.playVoice(b, true);

    std::vector<int16_t> out(size_t{2} * 250);
    m.mix(out.data(), 250);
    EXPECT_EQ(out[0], 2560); // left: b only
    EXPECT_EQ(out[1], 10000 * 16423 / 32768 - 2560);
    EXPECT_EQ(out[2 * 220 + 1], -2560); // a has ended
    EXPECT_FALSE(m.voiceStatus(a, 0).playing);
    EXPECT_EQ(m.voiceStatus(a, 0).playPos, 0u);
    // b loops: 250 frames into a 300-frame buffer, then wraps.
    EXPECT_EQ(m.voiceStatus(b, 0).playPos, 2 * 250u);
    m.mix(out.data(), 100);
    EXPECT_EQ(m.voiceStatus(b, 0).playPos, 2 * 50u);
    EXPECT_TRUE(m.voiceStatus(b, 0).looping);
}

TEST(AudioMixer, RefusesBadVoicesAndLimitsTheSum) {
    AudioMixer m;
    EXPECT_EQ(m.createVoice({22050, 1, 12}, 100), 0);
    EXPECT_EQ(m.createVoice({22050, 3, 16}, 100), 0);
    EXPECT_EQ(m.createVoice({50, 1, 16}, 100), 0);
    EXPECT_EQ(m.createVoice(kMono16, 0), 0);
    EXPECT_EQ(m.createVoice(kMono16, 1), 0); // not one whole frame
    EXPECT_EQ(m.createVoice(kMono16, kAudioMaxVoiceBytes + 2), 0);
    const auto max = pcm16(10, 30000);
    for (int i = 0; i < 2; ++i) {
        const AudioVoiceId v = m.createVoice({kAudioDeviceRate, 1, 16}, 20);
        m.writeVoice(v, 0, max.data(), 20);
        m.playVoice(v, true);
    }
    int16_t out[2];
    m.mix(out, 1);
    EXPECT_NEAR(out[0], 31000, 2) << "turned down to the limiter's ceiling, not clipped";
}

// Four loud effects at once: the sum is turned down, keeps its shape while it lasts, and the gain
// comes back for what plays after it.
TEST(AudioMixer, FourLoudVoicesAreLimitedNotClipped) {
    AudioMixer m;
    constexpr size_t kFrames = kAudioDeviceRate / 2;
    std::vector<int16_t> tone(kFrames);
    for (size_t i = 0; i < kFrames; ++i)
        tone[i] = static_cast<int16_t>(
            std::lround(29000 * std::sin(2 * M_PI * 220 * double(i) / kAudioDeviceRate)));
    std::vector<uint8_t> bytes(kFrames * 2);
    std::memcpy(bytes.data(), tone.data(), bytes.size());
    for (int v = 0; v < 4; ++v) {
        const AudioVoiceId id = m.createVoice({kAudioDeviceRate, 1, 16}, static_cast<uint32_t>(bytes.size()));
        m.writeVoice(id, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
        m.playVoice(id, false);
    }
    const AudioVoiceId quiet = m.createVoice({kAudioDeviceRate, 1, 16}, 2000);
    const auto level = pcm16(1000, 8000);
    m.writeVoice(quiet, 0, level.data(), 2000);

    std::vector<int16_t> out(kFrames * 2);
    m.mix(out.data(), kFrames);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, 31000) << "no sample reaches full scale";
    EXPECT_GT(peak, 30000) << "the ceiling is used";
    // After the first peak the gain holds: the output is the sum scaled, not flattened at its tops.
    const double gain = double(out[2 * 2000]) / (4.0 * tone[2000]);
    for (size_t i = 1000; i < kFrames; i += 7)
        ASSERT_NEAR(out[2 * i], gain * 4.0 * tone[i], 3.0) << "frame " << i;

    // The loud voices have ended: a later sound plays at its own level again.
    std::vector<int16_t> rest(size_t{2} * kAudioDeviceRate);
    m.mix(rest.data(), kAudioDeviceRate);
    m.playVoice(quiet, true);
    m.mix(rest.data(), 500);
    EXPECT_EQ(rest[2 * 499], 8000);
}

// Skipping moves every voice and stream exactly as mixing does: what plays next sounds the same.
TEST(AudioMixer, SkipMovesOnAsMixDoes) {
    struct Case {
        AudioFormat format;
        uint32_t frames, rate; // buffer frames; the frequency set (0 keeps the format's)
        bool loop;
        size_t skip;
    };
    const Case cases[] = {
        {kMono16, 100, 0, false, 150},                 // ends inside the skip
        {kMono16, 100, 0, false, 199},                 // one frame before its end
        {kMono16, 7, 0, true, 10007},                  // wraps many times
        {{kAudioDeviceRate, 2, 8}, 3, 91000, true, 5}, // a step of several frames on a tiny loop
        {{11025, 1, 16}, 1000, 13001, true, 12345},    // an odd fraction
        {{11025, 1, 16}, 1, 0, false, 3},              // a single frame
    };
    for (const Case& c : cases) {
        AudioMixer mixed, skipped;
        std::vector<uint8_t> bytes(size_t{c.frames} * c.format.blockAlign());
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 % 64 + 96);
        const int16_t pushed[] = {100, -100, 200, -200, 300, -300, 400, -400};
        std::vector<int16_t> out(c.skip * 2);
        for (AudioMixer* m : {&mixed, &skipped}) {
            const AudioVoiceId v = m->createVoice(c.format, static_cast<uint32_t>(bytes.size()));
            m->writeVoice(v, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
            m->setVoiceFrequency(v, c.rate);
            m->setVoiceVolume(v, -1000); // under the limiter, which only mixing moves
            m->playVoice(v, c.loop);
            const AudioStreamId s = m->openStream(16000, {});
            m->pushStream(s, pushed, 4);
        }
        mixed.mix(out.data(), c.skip);
        skipped.skip(c.skip);
        const auto a = mixed.voiceStatus(1, 0), b = skipped.voiceStatus(1, 0);
        EXPECT_EQ(a.playing, b.playing) << c.frames << "/" << c.skip;
        EXPECT_EQ(a.playPos, b.playPos) << c.frames << "/" << c.skip;
        EXPECT_EQ(mixed.streamStatus(2).played, skipped.streamStatus(2).played);
        EXPECT_EQ(mixed.streamStatus(2).underruns, skipped.streamStatus(2).underruns);
        std::vector<int16_t> next(64), nextSkipped(64);
        mixed.mix(next.data(), 32);
        skipped.mix(nextSkipped.data(), 32);
        EXPECT_EQ(next, nextSkipped) << c.frames << "/" << c.skip;
    }
}

TEST_F(NullAudioTest, VoicePositionsFollowTheClock) {
    const AudioVoiceId v = audio().createVoice(kMono16, 44100); // one second
    ASSERT_NE(v, 0);
    audio().playVoice(v, false);
    advanceVirtualClock(500);
    AudioVoiceStatus s = audio().voiceStatus(v);
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(s.playPos, 22050u);
    EXPECT_EQ(s.writePos, 22050u + 2 * 221); // one 10 ms block ahead
    audio().stopVoice(v);
    advanceVirtualClock(5000);
    EXPECT_EQ(audio().voiceStatus(v).playPos, 22050u); // stopped keeps its place
    audio().playVoice(v, false);
    advanceVirtualClock(600);
    s = audio().voiceStatus(v);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.playPos, 0u);

    // Looping wraps; the write position wraps with it.
    audio().setVoicePosition(v, 44000);
    audio().playVoice(v, true);
    advanceVirtualClock(250);
    s = audio().voiceStatus(v);
    EXPECT_TRUE(s.looping);
    EXPECT_EQ(s.playPos, (22000u + 5512u) % 22050u * 2);
    EXPECT_LT(s.writePos, s.playPos + 2 * 222);
    // The frequency control plays it twice as fast.
    audio().setVoiceFrequency(v, 44100);
    const uint32_t before = audio().voiceStatus(v).playPos;
    advanceVirtualClock(100);
    EXPECT_EQ(audio().voiceStatus(v).playPos, (before + 8820u) % 44100u);
}

TEST_F(NullAudioTest, StreamsArePushedOrPulled) {
    const AudioStreamId push = audio().openStream(22050);
    ASSERT_NE(push, 0);
    std::vector<int16_t> frames(size_t{2} * 30000, 100);
    EXPECT_EQ(audio().pushStream(push, frames.data(), 30000), 22050u); // a second at most
    EXPECT_EQ(audio().pushStream(push, frames.data(), 10), 0u);
    advanceVirtualClock(500);
    AudioStreamStatus s = audio().streamStatus(push);
    EXPECT_EQ(s.played, 11025u);
    EXPECT_EQ(s.queued, 22050u - 11025u);
    EXPECT_EQ(s.capacity, 22050u);
    advanceVirtualClock(1000); // runs dry: the rest plays as silence
    s = audio().streamStatus(push);
    EXPECT_EQ(s.queued, 0u);
    EXPECT_GT(s.underruns, 0u);

    size_t asked = 0;
    const AudioStreamId pull = audio().openStream(48000, [&](int16_t* out, size_t count) {
        std::fill(out, out + 2 * count, int16_t{7});
        asked += count;
        return count;
    });
    ASSERT_NE(pull, 0);
    EXPECT_EQ(audio().pushStream(pull, frames.data(), 10), 0u); // a pulled stream takes no pushes
    advanceVirtualClock(1000);
    EXPECT_NEAR(static_cast<double>(audio().streamStatus(pull).played), 48000.0, 2.0);
    EXPECT_GE(asked, 48000u);
    EXPECT_LT(asked, 48000u + 1024u);
    audio().closeStream(pull);
    EXPECT_FALSE(audio().streamStatus(pull).exists);
    EXPECT_EQ(audio().openStream(4000), 0);
}

TEST_F(NullAudioTest, CloseDropsEverythingAndReopens) {
    const AudioVoiceId v = audio().createVoice(kMono16, 100);
    const AudioStreamId s = audio().openStream(22050);
    audio().close();
    EXPECT_FALSE(audio().isOpen());
    EXPECT_FALSE(audio().voiceStatus(v).exists);
    EXPECT_FALSE(audio().streamStatus(s).exists);
    EXPECT_EQ(audio().createVoice(kMono16, 100), 0);
    EXPECT_EQ(audio().openStream(22050), 0);
    ASSERT_TRUE(audio().open());
    const AudioVoiceId w = audio().createVoice(kMono16, 100);
    EXPECT_NE(w, 0);
    EXPECT_NE(w, v); // ids are not reused
}

TEST(AudioDevice, NoSoundCardFallsBackToSilence) {
    // SDL's own variable names a driver that does not exist: the device cannot open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    selectAudioBackend(AudioBackend::Sdl);
    EXPECT_FALSE(openAudioOrSilence());
    EXPECT_EQ(currentAudioBackend(), AudioBackend::Null);
    EXPECT_TRUE(audio().isOpen());
    audio().close();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, SdlDummyDriverMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    selectAudioBackend(AudioBackend::Sdl);
    ASSERT_TRUE(openAudioOrSilence());
    const AudioVoiceId v = audio().createVoice(kMono16, 2000);
    ASSERT_NE(v, 0);
    audio().playVoice(v, false);
    for (int i = 0; i < 200 && audio().voiceStatus(v).playing; ++i) sleepMs(5);
    EXPECT_FALSE(audio().voiceStatus(v).playing);
    audio().close();
    selectAudioBackend(AudioBackend::Null);
    unsetenv("SDL_AUDIODRIVER");
}
