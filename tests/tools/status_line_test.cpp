// The side's name in the status line, in the real fonts: whole when it fits, in the small letters
// when only they fit, else cut after a whole word with an ellipsis; drawn at each screen size.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "mapscreen/map_frame.h"
#include "tests/tools/kaldmere_screen_fixture.h"

namespace {

constexpr int32_t kField = 90; // the name ends before the clock

using StatusLine = KaldmereScreen;

TEST_F(StatusLine, ASideNameIsShownWholeOrCutAfterAWordWithAnEllipsis) {
    // Every shipped side's name is shown whole.
    for (int s = 0; s < kSides; ++s) {
        const std::string name(g.Side[s].szName, strnlen(g.Side[s].szName, sizeof g.Side[s].szName));
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        const StatusName fit = fitStatusName(name.c_str(), kField);
        EXPECT_EQ(std::string(fit.szText), name);
        EXPECT_LE(gFontManager.xTextWidth(fit.szText, fit.nFont), kField);
    }
    enum Shown { Whole, AfterAWord, AfterALetter };
    const struct {
        const char* name;
        Shown shown;
    } cases[] = {
        {"Thornkin", Whole},
        {"Ashen Wardens", Whole},
        {"The Ashen Wardens of the March", AfterAWord}, // 30 letters, the longest a name holds
        {"Ashenwardensofthecindermarches", AfterALetter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusName fit = fitStatusName(c.name, kField);
        const std::string name = c.name, shown = fit.szText;
        EXPECT_LE(gFontManager.xTextWidth(fit.szText, fit.nFont), kField);
        if (c.shown == Whole) {
            EXPECT_EQ(shown, name);
            continue;
        }
        EXPECT_EQ(fit.nFont, 4) << "the small letters first";
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.back(), '\x85');
        const std::string kept = shown.substr(0, shown.size() - 1);
        EXPECT_EQ(name.rfind(kept, 0), 0u) << "the name's beginning";
        if (c.shown == AfterAWord) {
            EXPECT_EQ(name[kept.size()], ' ') << "cut between words";
            const size_t next = name.find(' ', kept.size() + 1);
            const std::string more = name.substr(0, next) + "\x85";
            EXPECT_GT(gFontManager.xTextWidth(more.c_str(), 4), kField) << "as many words as fit";
        }
    }
}

// The status line of the side with the longest name at 640, 800 and 1024 (build/screenshots/).
TEST_F(StatusLine, TheLongestNameFitsAtEachScreenSize) {
    int16_t longest = 0;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (gFontManager.xTextWidth(g.Side[s].szName, 1) > gFontManager.xTextWidth(g.Side[longest].szName, 1))
            longest = s;
    g.nCurSide = longest;
    gDialogStack.xCloseAll();
    const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    for (const auto& [layout, width] : {std::pair{0, 640}, std::pair{1, 800}, std::pair{2, 1024}}) {
        gScreenLayout = static_cast<int16_t>(layout);
        xFill(0, 0, gScreenWidth, gScreenHeight, 10);
        drawStatusLine(0, "12:34", 0, -1, -1);
        EXPECT_TRUE(platform::display().saveScreenshot(
            (dir / ("status_line_" + std::to_string(width) + ".bmp")).string()));
    }
    gScreenLayout = 2;
}

} // namespace
