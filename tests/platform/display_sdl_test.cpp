// The SDL2 backend on a virtual X server: a window opens, a frame is presented, and what was
// drawn into the window holds the palette colours of the surface.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display.h"
#include "platform/display_sdl.h"
#include "tests/support/virtual_x.h"

#if defined(__SANITIZE_ADDRESS__)
#define DV3_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DV3_LSAN 1
#endif
#endif
#ifdef DV3_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The system libraries under SDL (the message bus, the X libraries it loads and unloads) keep
// small allocations for the life of the process; they are not ours to report.
struct SystemLibraryAllocations {
#ifdef DV3_LSAN
    SystemLibraryAllocations() {
        __lsan_disable();
    }
    ~SystemLibraryAllocations() {
        __lsan_enable();
    }
#endif
};

// SDL on this video driver with its software renderer; false when SDL does not start on it.
bool startSdl(const char* videoDriver, bool windowed) {
    ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    return platform::selectBackend({platform::Backend::Sdl, windowed});
}

TEST(SdlDisplay, PresentedPixelsArePaletteColours) {
    [[maybe_unused]] SystemLibraryAllocations quiet;
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ::setenv("DISPLAY", x.display.c_str(), 1);
    if (!startSdl("x11", true)) GTEST_SKIP() << "SDL video does not start on " << x.display;
    platform::Display& d = platform::display();
    ASSERT_STREQ(d.name(), "sdl");
    ASSERT_TRUE(platform::openDisplay(64, 48));
    platform::Rgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
    d.setPalette(0, 256, colours);
    for (int y = 0; y < 48; ++y)
        for (int i = 0; i < 64; ++i) d.pixels()[y * d.pitch() + i] = static_cast<uint8_t>(i * 4 + y / 12);
    platform::requestPresentCapture(d);
    ASSERT_TRUE(d.present());
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::takePresentCapture(d, rgb, w, h));
    const platform::ViewRect v = platform::fitView(w, h, 64, 48);
    ASSERT_GE(v.w, 64);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int i = 0; i < 64; ++i) {
            // The centre of each game pixel's block in the window.
            const int wx = v.x + (2 * i + 1) * v.w / 128, wy = v.y + (2 * y + 1) * v.h / 96;
            const platform::Rgb c = colours[i * 4 + y / 12];
            const uint32_t want = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            if (rgb[static_cast<size_t>(wy) * w + wx] != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // Outside the frame the window is black.
    if (v.x > 0) {
        EXPECT_EQ(rgb[static_cast<size_t>(h / 2) * w], 0u);
    }
    // The mouse maps through the same view, clamped.
    int gx, gy;
    d.windowToGame(v.x + v.w - 1, v.y + v.h + 40, gx, gy);
    EXPECT_EQ(gx, 63);
    EXPECT_EQ(gy, 47);
    // Our conversion and SDL's own give the same frame.
    platform::requestPresentCapture(d);
    ASSERT_TRUE(platform::presentWithSdlConversion(d));
    std::vector<uint32_t> theirs;
    ASSERT_TRUE(platform::takePresentCapture(d, theirs, w, h));
    EXPECT_TRUE(theirs == rgb);

    // A video's true-colour picture goes over the frame, cut at its edge, until it is cleared.
    auto windowPixel = [&](const std::vector<uint32_t>& p, int gx, int gy) {
        return p[static_cast<size_t>(v.y + (2 * gy + 1) * v.h / 96) * w + v.x + (2 * gx + 1) * v.w / 128];
    };
    std::vector<uint32_t> video(size_t{10} * 8);
    for (size_t i = 0; i < video.size(); ++i) video[i] = 0x102030u + static_cast<uint32_t>(i);
    d.setOverlay(58, 44, 10, 8, video.data());
    platform::requestPresentCapture(d);
    ASSERT_TRUE(d.present());
    std::vector<uint32_t> over;
    ASSERT_TRUE(platform::takePresentCapture(d, over, w, h));
    EXPECT_EQ(windowPixel(over, 58, 44), video[0]);
    EXPECT_EQ(windowPixel(over, 63, 47), video[3 * 10 + 5]);
    EXPECT_EQ(windowPixel(over, 57, 44), windowPixel(rgb, 57, 44)) << "beside the video the frame stays";
    d.clearOverlay();
    platform::requestPresentCapture(d);
    ASSERT_TRUE(d.present());
    ASSERT_TRUE(platform::takePresentCapture(d, over, w, h));
    EXPECT_TRUE(over == rgb);

    // Only changed rows are converted again: a changed pixel, an unchanged frame, a new palette.
    std::vector<uint32_t> now;
    auto presentAndTake = [&] {
        platform::requestPresentCapture(d);
        ASSERT_TRUE(d.present());
        ASSERT_TRUE(platform::takePresentCapture(d, now, w, h));
    };
    d.pixels()[30 * d.pitch() + 5] = 200;
    presentAndTake();
    EXPECT_EQ(windowPixel(now, 5, 30), (uint32_t{200} << 16) | (uint32_t{55} << 8) | (200 * 7 & 0xFF));
    EXPECT_EQ(windowPixel(now, 6, 30), windowPixel(rgb, 6, 30));
    EXPECT_EQ(windowPixel(now, 5, 47), windowPixel(rgb, 5, 47));
    presentAndTake();
    EXPECT_EQ(windowPixel(now, 5, 30), (uint32_t{200} << 16) | (uint32_t{55} << 8) | (200 * 7 & 0xFF));
    const platform::Rgb red{255, 0, 0};
    d.setPalette(static_cast<int>(d.pixels()[0]), 1, &red);
    presentAndTake();
    EXPECT_EQ(windowPixel(now, 0, 0), 0xFF0000u) << "a palette change shows on unchanged rows";
    ASSERT_TRUE(platform::selectBackend({platform::Backend::Headless, false}));
}

// Without a graphics driver the frame is converted into the window's own surface: straight at
// scale 1, enlarged at 2, fitted when the frame is larger than the display (the dummy driver's
// display is 1024 x 768). Every game pixel's block shows its palette colour.
TEST(SdlDisplay, TheWindowSurfaceShowsTheFrameAtEveryScale) {
    if (!startSdl("dummy", false)) GTEST_SKIP() << "SDL's dummy video is missing";
    platform::Display& d = platform::display();
    for (const auto& [fw, fh, shownW] : {std::tuple{1024, 768, 1024}, {512, 384, 1024}, {1280, 960, 1024}}) {
        ASSERT_TRUE(platform::openDisplay(fw, fh));
        platform::Rgb colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 5),
                          static_cast<uint8_t>(255 - i)};
        d.setPalette(0, 256, colours);
        auto index = [](int x, int y) { return static_cast<uint8_t>(x / 16 * 3 + y / 16 * 7); };
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) d.pixels()[y * d.pitch() + x] = index(x, y);
        for (int pass = 0; pass < 2; ++pass) { // the second frame changes one block
            if (pass == 1)
                for (int y = 32; y < 48; ++y) std::memset(d.pixels() + y * d.pitch() + 64, 9, 16);
            platform::requestPresentCapture(d);
            ASSERT_TRUE(d.present());
            std::vector<uint32_t> rgb;
            int w = 0, h = 0;
            ASSERT_TRUE(platform::takePresentCapture(d, rgb, w, h));
            const platform::ViewRect v = platform::fitView(w, h, fw, fh);
            ASSERT_EQ(v.w, shownW) << fw << "x" << fh;
            int wrong = 0;
            for (int gy = 8; gy < fh; gy += 16)
                for (int gx = 8; gx < fw; gx += 16) {
                    const uint8_t i = pass == 1 && gx / 16 == 4 && gy / 16 == 2 ? 9 : index(gx, gy);
                    const platform::Rgb c = colours[i];
                    const int wx = v.x + (2 * gx + 1) * v.w / (2 * fw),
                              wy = v.y + (2 * gy + 1) * v.h / (2 * fh);
                    if (rgb[static_cast<size_t>(wy) * w + wx] !=
                        ((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << fw << "x" << fh << " pass " << pass;
        }
    }
    ASSERT_TRUE(platform::selectBackend({platform::Backend::Headless, false}));
}

// A width that is no multiple of the conversion's step: every pixel of the window as SDL's own
// conversion has it; a changed pixel in the step and in the tail shows, and so does its change back
// (what the output shows is remembered with each converted row).
TEST(SdlDisplay, OurConversionMatchesSdlsAtAnOddWidthAndFollowsChangesBack) {
    if (!startSdl("dummy", false)) GTEST_SKIP() << "SDL's dummy video is missing";
    platform::Display& d = platform::display();
    constexpr int kW = 1003, kH = 700;
    ASSERT_TRUE(platform::openDisplay(kW, kH));
    platform::Rgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x5A)};
    d.setPalette(0, 256, colours);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) d.pixels()[y * d.pitch() + x] = static_cast<uint8_t>(x * 7 + y * 13);
    int w = 0, h = 0;
    auto take = [&](bool sdls) {
        std::vector<uint32_t> rgb;
        platform::requestPresentCapture(d);
        EXPECT_TRUE(sdls ? platform::presentWithSdlConversion(d) : d.present());
        EXPECT_TRUE(platform::takePresentCapture(d, rgb, w, h));
        return rgb;
    };
    const std::vector<uint32_t> ours = take(false);
    ASSERT_FALSE(ours.empty());
    EXPECT_TRUE(ours == take(true));
    const platform::ViewRect v = platform::fitView(w, h, kW, kH);
    ASSERT_EQ(v.w, kW);
    auto shownAt = [&](const std::vector<uint32_t>& rgb, int x, int y) {
        return rgb[static_cast<size_t>(v.y + y) * w + v.x + x];
    };
    auto colour = [&](int i) {
        return (uint32_t{colours[i].r} << 16) | (uint32_t{colours[i].g} << 8) | colours[i].b;
    };
    take(false); // after SDL's conversion: the whole frame is ours again
    uint8_t* const tail = d.pixels() + 5 * d.pitch() + kW - 2;
    uint8_t* const step = d.pixels() + 600 * d.pitch() + 17;
    const uint8_t tailWas = *tail, stepWas = *step;
    *tail = 200;
    *step = 201;
    const std::vector<uint32_t> changed = take(false);
    EXPECT_EQ(shownAt(changed, kW - 2, 5), colour(200));
    EXPECT_EQ(shownAt(changed, 17, 600), colour(201));
    *tail = tailWas;
    *step = stepWas;
    EXPECT_TRUE(take(false) == ours) << "a pixel changed back shows its old colour again";
    ASSERT_TRUE(platform::selectBackend({platform::Backend::Headless, false}));
}

// The geometry "WxH+X+Y" of the program's window as the X server has it, "" when not found.
std::string windowGeometry(const std::string& display) {
    const std::string command = "DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return "";
    std::string found;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        const std::string s = line;
        if (s.find("\"Dravans 3\"") == std::string::npos) continue;
        const size_t close = s.find(')');
        const size_t start = s.find_first_not_of(' ', close + 1);
        found = s.substr(start, s.find(' ', start) - start);
    }
    ::pclose(p);
    return found;
}

// Full screen under an X server without a window manager, at a display size that is no multiple
// of the game's: the window covers the display, and the picture is scaled by the largest whole
// factor and centred in it; the pointer maps through the same view.
TEST(SdlDisplay, FullScreenCoversTheDisplayWithThePictureScaledAndCentred) {
    [[maybe_unused]] SystemLibraryAllocations quiet;
    VirtualX x("1280x1024x24");
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ::setenv("DISPLAY", x.display.c_str(), 1);
    if (!startSdl("x11", false)) GTEST_SKIP() << "SDL video does not start on " << x.display;
    platform::Display& d = platform::display();
    ASSERT_TRUE(platform::openDisplay(640, 480));
    platform::Rgb colours[256] = {};
    colours[1] = {200, 100, 50};
    d.setPalette(0, 256, colours);
    for (int y = 0; y < 480; ++y) std::memset(d.pixels() + y * d.pitch(), 1, 640);
    platform::requestPresentCapture(d);
    ASSERT_TRUE(d.present());
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::takePresentCapture(d, rgb, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 1024);
    const uint32_t picture = 0xC86432u;
    // Scale 2 fills the width; 32 rows of black above and below.
    for (const auto& [px, py, want] : {std::tuple{640, 31, 0u},
                                       {640, 32, picture},
                                       {0, 500, picture},
                                       {1279, 991, picture},
                                       {640, 992, 0u}})
        EXPECT_EQ(rgb[static_cast<size_t>(py) * w + px], want) << px << "," << py;
    int gx = -1, gy = -1;
    d.windowToGame(641, 513, gx, gy);
    EXPECT_EQ(gx, 320);
    EXPECT_EQ(gy, 240);
    d.windowToGame(1279, 1023, gx, gy);
    EXPECT_EQ(gx, 639);
    EXPECT_EQ(gy, 479) << "the bar below maps to the picture's last row";
    // What the X server shows is that window, not one of the game's size in the middle.
    const std::string geometry = windowGeometry(x.display);
    if (geometry.empty()) {
        GTEST_LOG_(INFO) << "xwininfo is missing: the window's place is not checked";
    } else {
        EXPECT_EQ(geometry, "1280x1024+0+0");
    }
    ASSERT_TRUE(platform::selectBackend({platform::Backend::Headless, false}));
}

} // namespace
