// The video play loop on the headless screen: a fake source for the flags, our own Smacker file
// for the whole path from the file to the screen.
#include <array>
#include <cstring>
#include <vector>

#include "dialogs/video_milestones.h"
#include "dialogs/video_play.h"
#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/palette.h"
#include "platform/audio_device.h"
#include "platform/smk_writer.h"
#include "platform/video_source.h"
#include "platform/video_stream.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/preferences.h"

namespace {

// Solid frames of colour 20 + frame number, each with a palette of its own.
class FakeSource final : public platform::VideoSource {
public:
    // One byte for each pixel of the 16 by 8 frame.
    explicit FakeSource(int n) : frames(n), image(16 * 8) {}
    int width() const override { return 16; }
    int height() const override { return 8; }
    int frameCount() const override { return frames; }
    // Five frames therefore last 50 ms, the figure that the pump counts below are chosen against.
    int msPerFrame() const override { return 10; }
    // Past the end it returns false and leaves the image alone, so the last frame stays readable.
    // Unlike the position, the shown count is not reset by a rewind.
    bool nextFrame() override {
        if (at >= frames) return false;
        std::memset(image.data(), 20 + at, image.size());
        // Every entry gets the same colour, different for each frame, so a game palette that was
        // not restored afterwards cannot pass for the real one.
        pal.fill(static_cast<uint32_t>(at * 8) << 16);
        ++at;
        ++shown;
        return true;
    }
    bool rewind() override {
        at = 0;
        ++rewinds;
        return true;
    }
    const uint8_t* pixels() const override { return image.data(); }
    const std::array<uint32_t, 256>& palette() const override { return pal; }
    bool paletteChanged() const override { return true; }

    int frames, at = 0, shown = 0, rewinds = 0;

private:
    std::vector<uint8_t> image;
    std::array<uint32_t, 256> pal{};
};

class VideoPlay : public DialogWindowTest {
protected:
    // The palette is loaded before its 768 bytes are copied into game, which paletteIsTheGames
    // later compares with. The clock becomes virtual and starts at 0, so the frames' timing does
    // not depend on the machine's speed.
    void SetUp() override {
        DialogWindowTest::SetUp();
        gScreenWidth = 640; // the fixture's screen; another test may have left another size
        gScreenHeight = 480;
        gPalette.xLoad("DRV3.PAL");
        platform::setVirtualClock(true, 0);
        gPalette.xGetEntries(0, 256, game.data());
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        DialogWindowTest::TearDown();
    }
    // Runs `act(n)` at the n-th pump of the play loop.
    void atPump(int n, std::function<void()> act, uint32_t window = kPlainMainScreen) {
        struct Count {
            int left;
            std::function<void()> act;
            uint32_t window;
            void operator()() {
                // Each pump moves the virtual clock on by 1 ms, so pump n comes with at least n ms
                // gone.
                platform::advanceVirtualClock(1);
                if (--left == 0) return act();
                // Puts a copy of itself, with the lowered count, back in line for the next pump.
                // With n = 3 the count goes 2, 1, 0 and the action runs on the third.
                after(window, *this);
            }
        };
        after(window, Count{n, std::move(act), window});
    }
    bool paletteIsTheGames() const {
        std::array<uint8_t, 768> now{};
        gPalette.xGetEntries(0, 256, now.data());
        return now == game;
    }
    std::array<uint8_t, 768> game{};
};

TEST_F(VideoPlay, FlagsDecideWhatStopsTheVideo) {
    struct Case {
        const char* what;
        uint16_t flags;
        int16_t type;
        int32_t a;
        bool stopsEarly;
    } cases[] = {
        {"Escape with its flag", kVideoEscapeStops | kVideoLoop, xk_EV_KEY, 27, true},
        {"a press with its flag", kVideoPressStops | kVideoLoop, xk_EV_LBUTTON, 1, true},
        {"a held control's press", kVideoPressStops | kVideoLoop, xk_EV_HELDPRESS, 5, true},
        {"a release is no press", kVideoPressStops, xk_EV_LBUTTON, 0, false},
        {"Escape without its flag", kVideoPressStops, xk_EV_KEY, 27, false},
        {"a press without its flag", kVideoEscapeStops, xk_EV_LBUTTON, 1, false},
        {"another key", kVideoEscapeStops, xk_EV_KEY, 'a', false},
    };
    for (const Case& c : cases) {
        FakeSource src(5);
        // Pump 80 is past the 50 ms that five frames take: a looping video has started over by
        // then, and one without the loop flag has already ended by itself.
        atPump(80, [&] { post(c.type, c.a); }); // past the fifth frame
        EXPECT_TRUE(playSmk(src, c.flags, 100, 50, nullptr)) << c.what;
        // Where the video ended before pump 80 the step is still waiting; without this it would go
        // off during the next case.
        steps().clear();
        if (c.stopsEarly) {
            EXPECT_GT(src.rewinds, 0) << c.what << ": a looping video plays on until stopped";
        } else {
            EXPECT_EQ(src.shown, 5) << c.what;
            EXPECT_EQ(src.rewinds, 0) << c.what;
        }
        EXPECT_TRUE(paletteIsTheGames()) << c.what;
    }
}

TEST_F(VideoPlay, AFrameGoesToItsPlaceAndTheAreaIsClearedWhenAsked) {
    FakeSource src(3);
    // The third frame has colour 20 + 2 = 22 and stays on the screen. At (100, 50) it covers x 100
    // to 115 and y 50 to 57, so (115, 57) is its last corner and x 116 lies outside.
    playSmk(src, 0, 100, 50, nullptr);
    EXPECT_EQ(pixel(100, 50), 22);
    EXPECT_EQ(pixel(115, 57), 22);
    EXPECT_NE(pixel(116, 57), 22);
    FakeSource again(3);
    playSmk(again, kVideoClear, 100, 50, nullptr);
    EXPECT_EQ(pixel(100, 50), 0);
}

TEST_F(VideoPlay, AQuitEndsTheVideoAndStaysForTheMainLoop) {
    FakeSource src(5);
    // The video loops and no Escape comes, so only the quit can end it. The request has to remain
    // set afterwards, or the main loop would never learn of it.
    atPump(3, [] { gVorn.xPostQuit(0); });
    EXPECT_TRUE(playSmk(src, kVideoLoop | kVideoEscapeStops, 0, 0, nullptr));
    EXPECT_LT(src.shown, 5);
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_TRUE(paletteIsTheGames());
}

TEST_F(VideoPlay, OurSmackerFilePlaysThroughTheSettingAndIsCentred) {
    // Both frames are the same solid colour 40, so the pixel checks do not depend on which of them
    // was shown last.
    std::vector<platform::SmkFrame> frames(2);
    for (auto& f : frames) {
        f.pixels.assign(32 * 16, 40);
        f.palette.fill(0x102030);
    }
    const auto bytes = platform::writeSmk(32, 16, 20, frames);
    // Only the low version is written. Setting 1 finds it, setting 2 looks for CLIP.SMK and fails,
    // and setting 0 plays nothing.
    folder.write("lo_CLIP.SMK", std::string(bytes.begin(), bytes.end()));
    struct Case {
        const char* ini;
        bool plays;
    } cases[] = {{"1\r\n", true}, {"2\r\n", false}, {"0\r\n", false}};
    for (const Case& c : cases) {
        folder.write("VIDEO.INI", c.ini);
        EXPECT_EQ(playVideo("CLIP.SMK", 0, 0, -1, 10, 0), c.plays) << c.ini;
    }
    // An x of -1 centres the 32 pixels on the 640 wide screen, columns 304 to 335, while y stays
    // 10 as given, rows 10 to 25. These are two opposite corners.
    EXPECT_EQ(pixel(320 - 16, 10), 40);
    EXPECT_EQ(pixel(320 + 15, 25), 40);
    EXPECT_TRUE(paletteIsTheGames());
    // Sixty bytes end inside the file's header, so there is nothing to play even though the name
    // and the setting fit.
    folder.write("lo_CLIP.SMK", std::string(bytes.begin(), bytes.begin() + 60));
    folder.write("VIDEO.INI", "1\r\n");
    EXPECT_FALSE(playVideo("CLIP.SMK", 0, 0, -1, -1, 0)) << "a truncated file is refused";
}

} // namespace

namespace dv3data {
// Both builders are declared here by hand, so these lines must follow any change to their
// definitions.
bool buildDialogArt(const DataContext& ctx);
bool buildEventVideos(const DataContext& ctx);
} // namespace dv3data

namespace {

constexpr uint32_t kBackdropList = 714; // window 114's controls

class EventVideo : public VideoPlay {
protected:
    // The art and videos are built into the test folder first; only then is the bitmap list
    // emptied and set up again, so that it works with the new files and not with entries from
    // before.
    void SetUp() override {
        VideoPlay::SetUp();
        dv3data::DataContext ctx;
        ctx.source = folder.host("src");
        ctx.out = folder.root();
        ASSERT_TRUE(dv3data::buildDialogArt(ctx) && dv3data::buildEventVideos(ctx));
        // The engine alone has no file kinds: the video folder's files sit in the game folder.
        for (const auto& e : std::filesystem::directory_iterator(folder.host("VIDEO")))
            std::filesystem::copy_file(e.path(), folder.host(e.path().filename().string()));
        gBmapList.xRemoveAll();
        gBmapList.xInit();
        gPrefs.byFlags |= kPrefVideos;
    }
};

TEST_F(EventVideo, PlaysInItsWindowUnderTheFrameAndOnlyWhenVideosAreOn) {
    // Both switches have to allow the video, VIDEO.INI and the preferences flag, and the number
    // must have a video at all. The last three cases each fail exactly one of these.
    struct Case {
        const char* what;
        const char* ini;
        bool prefs;
        int16_t number;
        bool plays;
    } cases[] = {
        {"gold, full size", "2\r\n", true, 8, true},
        {"gold, low", "1\r\n", true, 8, true},
        {"videos off in VIDEO.INI", "0\r\n", true, 8, false},
        {"videos off in the preferences", "2\r\n", false, 8, false},
        {"a number without a video", "2\r\n", true, 3, false},
    };
    for (const Case& c : cases) {
        folder.write("VIDEO.INI", c.ini);
        if (c.prefs)
            gPrefs.byFlags |= kPrefVideos;
        else
            gPrefs.byFlags &= static_cast<uint8_t>(~kPrefVideos);
        bool inWindow = false;
        // Runs only if the video's window really opens, which is how the test knows that it
        // played. The Escape then ends the video at once.
        after(kBackdropList, [&] {
            inWindow = true;
            post(xk_EV_KEY, 27);
        });
        playEventVideo(c.number);
        // Cases that open no window leave their step unused; it must not carry over to the next
        // case.
        steps().clear();
        EXPECT_EQ(inWindow, c.plays) << c.what;
        EXPECT_NE(gDialogStack.xGetCurrentId(), kBackdropList) << c.what << ": the window is closed after";
        EXPECT_TRUE(paletteIsTheGames()) << c.what;
    }
}

TEST_F(EventVideo, AFrameOfTheVideoInItsWindow) {
    folder.write("VIDEO.INI", "2\r\n");
    bool shown = false;
    // The picture is taken well into the video and before the Escape, as the window closes once
    // the video stops. If pump 400 were never reached, shown would stay false and the test would
    // fail.
    atPump(
        400,
        [&] {
            const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(dir);
            shown = platform::display().saveScreenshot((dir / "event_video.bmp").string());
            post(xk_EV_KEY, 27);
        },
        kBackdropList);
    playEventVideo(12);
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

TEST_F(EventVideo, ItsSoundGoesThroughTheMixerWhileItPlays) {
    folder.write("VIDEO.INI", "2\r\n");
    platform::AudioStreamId stream = 0;
    platform::AudioStreamStatus midway;
    // The status is read from inside the play loop, because the stream exists only while the video
    // plays. The id is kept so that the same stream can be asked about again afterwards.
    atPump(
        400,
        [&] {
            stream = platform::videoSoundStream();
            midway = platform::audio().streamStatus(stream);
            post(xk_EV_KEY, 27);
        },
        kBackdropList);
    playEventVideo(16);
    ASSERT_NE(stream, 0) << "a stream is open while the video plays";
    // The bound below is a quarter of the rate, 250 ms of sound, which leaves room below the 400
    // ms elapsed for sound that arrives in pieces.
    EXPECT_TRUE(midway.exists);
    // 400 ms in: about that much sound has reached the stream, played or waiting.
    EXPECT_GT(midway.queued + midway.played, platform::kVideoSoundRate / 4u);
    EXPECT_FALSE(platform::audio().streamStatus(stream).exists) << "and closes with it";
}

} // namespace
