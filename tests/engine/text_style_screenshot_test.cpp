// Labels in every text style drawn with a real face and saved by the headless display.
#include <filesystem>
#include <set>

#include "engine/label.h"
#include "tests/engine/controls_fixture.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using TextStyleScreenshotTest = ControlsTest;

TEST_F(TextStyleScreenshotTest, LabelsOfEveryStyleUseOnlyTheirColours) {
    // The face comes from the machine, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    platform::setFaceFile("DejaVu Sans", kDejaVu);
    ASSERT_EQ(gFontManager.xAdd(2, "DejaVu Sans", 18), 0);
    struct Style {
        int32_t code;
        uint8_t text, outline1, outline2;
    };
    // Style codes: 0 plain, 1 shadow up-left, 2 shadow down-right, 3 embossed.
    const Style styles[] = {{0, 140, 141, 142}, {1, 150, 151, 152}, {2, 160, 161, 162}, {3, 170, 171, 172}};
    for (int i = 0; i < 4; ++i) {
        xcLabelRec r{};
        r.nId = i + 1, r.x = 40, r.y = 40 + 40 * i, r.nVisible = 1, r.nFont = 2,
        r.nStyleCode = styles[i].code;
        // Each label gets three colours of its own, so a style that draws with an outline colour
        // it should not use is noticed.
        r.nTextColour = styles[i].text, r.nOutline1 = styles[i].outline1, r.nOutline2 = styles[i].outline2;
        std::strcpy(r.szText, "Dravans: fair Quest");
        list.xAdd(xk_CTL_LABEL, r);
    }
    openWindow();
    const std::string path = folder.host("styles.bmp");
    ASSERT_TRUE(platform::display().saveScreenshot(path));
    const std::string bmp = folder.read("styles.bmp");
    // 1078 bytes are the 14-byte file header, the 40-byte info header and 256 palette entries of 4
    // bytes; the pixels follow at one byte each.
    ASSERT_GE(bmp.size(), 1078u + 640u * 480u);
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bmp[i]); };
    // The header stores the start of the pixels in bytes 10 to 13, lowest byte first.
    const uint32_t offset = at(10) | at(11) << 8 | at(12) << 16 | static_cast<uint32_t>(at(13)) << 24;
    const uint32_t rowBytes = (640 + 3) & ~3u;
    // The rows are stored from the bottom up: screen row 0 is the last one, at 479 * 640 bytes
    // after the start.
    auto stored = [&](int x, int y) { return at(offset + (479 - y) * rowBytes + x); };

    for (int i = 0; i < 4; ++i) {
        const xcLabel* l = ctl<xcLabel>(i + 1);
        std::set<uint8_t> seen;
        // The scan goes one pixel past the label on every side to take in outlines.
        for (int y = l->y1 - 1; y <= l->y2 + 1; ++y)
            for (int x = l->x1 - 1; x <= l->x2 + 1; ++x) seen.insert(stored(x, y));
        std::set<uint8_t> allowed = {10, styles[i].text};
        if (styles[i].code) allowed.insert(styles[i].outline1);
        if (styles[i].code == 3) allowed.insert(styles[i].outline2);
        // Equal sets prove two things: no blended or foreign colour appears, and each colour the
        // style needs was really drawn.
        EXPECT_EQ(seen, allowed) << "style code " << styles[i].code;
    }
    platform::clearFaceMap();
}

} // namespace
