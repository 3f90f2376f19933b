/*
 * Checks the view geometry, the option parsing, the headless display and the input queue without
 * opening a window. The geometry tests go both ways through one rectangle: fitView places the
 * game's frame in the output, and viewToGame takes output points back to game pixels. The display
 * and input tests work on what platform::display() and platform::input() hand out, so state left
 * by an earlier test matters to them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/bmp_writer.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

using platform::ViewRect;

TEST(DisplayView, WholeScalesCentredElseTheLargestFit) {
    struct Case {
        int ow, oh, gw, gh;
        ViewRect expected;
    };
    // The first case can be enlarged 3 times in width but 2 times in height, so 2 is taken: 1280 x
    // 960, with (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60 left over on each side. In the
    // last case the height decides: 800 * 400 / 600 gives 533, and the 267 columns left put the
    // picture at 133.
    const Case cases[] = {
        {1920, 1080, 640, 480, {320, 60, 1280, 960}}, // scale 2, bars on all sides
        {1280, 1024, 1024, 768, {128, 128, 1024, 768}},
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {800, 400, 800, 600, {133, 0, 533, 400}}, // smaller than the frame: aspect kept
    };
    for (const Case& c : cases) {
        ViewRect v = platform::fitView(c.ow, c.oh, c.gw, c.gh);
        EXPECT_EQ((std::array<int, 4>{v.x, v.y, v.w, v.h}),
                  (std::array<int, 4>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.ow << "x" << c.oh;
    }
}

TEST(DisplayView, WindowPointsMapToClampedGamePixels) {
    const ViewRect v = platform::fitView(1920, 1080, 640, 480);
    struct Case {
        int ox, oy, gx, gy;
    };
    // With the view at 320,60 and scale 2, two output pixels share a game pixel: 320 and 321 give
    // 0, 322 gives 1. Points in the bars or outside the output go to the nearest edge, while the
    // other axis still maps normally: y 500 gives (500 - 60) / 2 = 220.
    const Case cases[] = {{320, 60, 0, 0},        {321, 61, 0, 0}, {322, 62, 1, 1},    {1599, 1019, 639, 479},
                          {1919, 1079, 639, 479}, {0, 0, 0, 0},    {-50, 500, 0, 220}, {960, 540, 320, 240}};
    for (const Case& c : cases) {
        int gx, gy;
        platform::viewToGame(v, 640, 480, c.ox, c.oy, gx, gy);
        EXPECT_EQ(gx, c.gx) << c.ox << "," << c.oy;
        EXPECT_EQ(gy, c.gy) << c.ox << "," << c.oy;
    }
}

// The third argument of parseDisplayOptions is the fallback: it counts when neither the command
// line nor DV3_DISPLAY names a backend. Each call reads the environment afresh, so the steps
// depend on the variables set or cleared before them.
TEST(DisplayOptions, CommandLineOverEnvironment) {
    ::setenv("DV3_DISPLAY", "headless", 1);
    ::unsetenv("DV3_WINDOW");
    const char* none[] = {"game"};
    EXPECT_EQ(platform::parseDisplayOptions(1, none, platform::Backend::Sdl).backend,
              platform::Backend::Headless);
    const char* sdl[] = {"game", "--display=sdl", "--window"};
    auto o = platform::parseDisplayOptions(3, sdl, platform::Backend::Headless);
    EXPECT_EQ(o.backend, platform::Backend::Sdl);
    EXPECT_TRUE(o.windowed);
    ::unsetenv("DV3_DISPLAY");
    EXPECT_EQ(platform::parseDisplayOptions(1, none, platform::Backend::Sdl).backend, platform::Backend::Sdl);
    EXPECT_FALSE(platform::parseDisplayOptions(1, none, platform::Backend::Sdl).windowed);
    const char* headless[] = {"game", "--headless"};
    EXPECT_EQ(platform::parseDisplayOptions(2, headless, platform::Backend::Sdl).backend,
              platform::Backend::Headless);
}

TEST(HeadlessDisplay, SurfacePaletteAndScreenshot) {
    platform::Display& d = platform::display();
    // Nothing here selects a backend, so headless has to be the current one already.
    ASSERT_STREQ(d.name(), "headless");
    ASSERT_TRUE(platform::openDisplay(6, 2));
    EXPECT_GE(d.pitch(), 6);
    EXPECT_EQ(d.pixels()[5], 0);
    d.pixels()[1] = 7;
    d.pixels()[d.pitch() + 5] = 9;
    const platform::Rgb c[2] = {{10, 20, 30}, {200, 100, 50}};
    // Sets two entries starting at 7, so entry 7 is {10, 20, 30} and entry 8 is {200, 100, 50}.
    d.setPalette(7, 2, c);
    EXPECT_TRUE(d.presentIfRequested()); // a palette change asks for a present
    // The present above used up the request.
    EXPECT_FALSE(d.presentIfRequested());
    const std::string path = (std::filesystem::temp_directory_path() / "dv3-h3-shot.bmp").string();
    ASSERT_TRUE(d.saveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    // BMP rows are padded to a multiple of 4 bytes, so each row of 6 pixels takes 8, and there are
    // two rows. The header size includes the palette, which starts at byte 54 with 4 bytes an
    // entry.
    ASSERT_EQ(f.size(), platform::kBmpHeaderSize + 8 * 2);
    EXPECT_EQ(f.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(f[54 + 4 * 7 + 2]), 10); // red of entry 7 (blue, green, red, 0)
    EXPECT_EQ(static_cast<uint8_t>(f[54 + 4 * 8]), 50);
    EXPECT_EQ(f[platform::kBmpHeaderSize + 5], 9);     // bottom row first
    EXPECT_EQ(f[platform::kBmpHeaderSize + 8 + 1], 7); // then the top row
    EXPECT_FALSE(d.saveScreenshot("/no/such/folder/shot.bmp"));
    d.close();
    // Once closed, the display has no frame to save, even to a path that worked before.
    EXPECT_FALSE(d.saveScreenshot(path));
}

TEST(HeadlessInput, InjectedEventsComeBackInOrderAndMoveTheMouse) {
    platform::Input& in = platform::input();
    platform::InputEvent ev;
    // Empties the queue first, as events left in it would come out ahead of the injected ones.
    while (in.poll(ev)) {
    }
    platform::InputEvent down;
    down.kind = platform::InputKind::LButtonDown;
    down.x = 12;
    down.y = 34;
    down.flags = platform::kMkLButton;
    platform::InputEvent ch;
    ch.kind = platform::InputKind::Char;
    ch.code = platform::kCharScreenshot;
    in.inject(down);
    in.inject(ch);
    ASSERT_TRUE(in.poll(ev));
    EXPECT_EQ(ev.kind, platform::InputKind::LButtonDown);
    int32_t x, y;
    in.mousePosition(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    EXPECT_EQ(in.flags(), platform::kMkLButton);
    ASSERT_TRUE(in.poll(ev));
    // The screenshot character is 19, the code controlCharacter gives for S with Ctrl.
    EXPECT_EQ(ev.code, 19u);
    EXPECT_FALSE(in.poll(ev));
}

TEST(InputText, ControlCharactersAndWindows1252) {
    using namespace platform;
    EXPECT_EQ(controlCharacter(vk::Return, false), 13u);
    EXPECT_EQ(controlCharacter(vk::Back, true), 8u);
    EXPECT_EQ(controlCharacter(vk::Tab, false), 9u);
    EXPECT_EQ(controlCharacter(vk::Escape, false), 27u);
    // Ctrl with a letter gives the letter's place in the alphabet, and S is the 19th. A result of
    // 0 means that the key yields no control character.
    EXPECT_EQ(controlCharacter('S', true), 19u);
    EXPECT_EQ(controlCharacter('S', false), 0u);
    EXPECT_EQ(controlCharacter(vk::F1, true), 0u);
    std::deque<uint32_t> out;
    utf8ToWindows1252("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xFF"
                      "z",
                      out); // a e-acute euro (CJK: none) (bad byte) z
    // C3 A9 is U+00E9, which keeps its value. E2 82 AC is the euro, U+20AC, which Windows-1252 has
    // at 0x80. The other two are dropped without a substitute, and decoding goes on at z.
    EXPECT_EQ(out, (std::deque<uint32_t>{'a', 0xE9, 0x80, 'z'}));
}

} // namespace
