// The message box apart from any window: its layout, its drawing and which inputs close it.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_font.h"

namespace {

using platform::BoxClose;
using platform::BoxInput;

// One input with the pointer's position; keys, signals and the like leave it at (0, 0), which lies
// outside the button used below.
struct Step {
    BoxInput in;
    int x = 0, y = 0;
};

TEST(MessageBoxInputTest, WhichInputsCloseTheBox) {
    // The right and bottom edges are exclusive: columns 100 to 179 and rows 50 to 79 belong to the
    // button, so (179, 79) hits it and (180, 79) misses.
    const platform::BoxRect ok{100, 50, 80, 30};
    const Step onOk{BoxInput::Press, 120, 60};
    // Lies away from the press point on purpose: a click needs both ends on the button, not on the
    // same pixel.
    const Step releaseOnOk{BoxInput::Release, 170, 75};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        BoxClose result; // after the last step; every step before it leaves the box open
    } cases[] = {
        {"Enter", {{BoxInput::Enter}}, BoxClose::Key},
        {"Esc", {{BoxInput::Escape}}, BoxClose::Key},
        {"another key", {{BoxInput::OtherKey}}, BoxClose::Open},
        {"close button", {{BoxInput::CloseButton}}, BoxClose::CloseButton},
        {"quit request", {{BoxInput::Quit}}, BoxClose::Quit},
        {"signal", {{BoxInput::Signal}}, BoxClose::Signal},
        {"click on OK", {onOk, releaseOnOk}, BoxClose::OkButton},
        {"click at OK's last pixel",
         {{BoxInput::Press, 179, 79}, {BoxInput::Release, 179, 79}},
         BoxClose::OkButton},
        {"click just past OK", {{BoxInput::Press, 180, 79}, {BoxInput::Release, 180, 79}}, BoxClose::Open},
        {"press on OK, release off it",
         {onOk, {BoxInput::Move, 10, 10}, {BoxInput::Release, 10, 10}},
         BoxClose::Open},
        {"press off OK, release on it",
         {{BoxInput::Press, 10, 10}, {BoxInput::Move, 120, 60}, releaseOnOk},
         BoxClose::Open},
        {"off and back on while held",
         {onOk, {BoxInput::Move, 10, 10}, {BoxInput::Move, 120, 60}, releaseOnOk},
         BoxClose::OkButton},
    };
    for (const Case& c : cases) {
        // A press is remembered between calls to feed, so each case needs an input object of its
        // own.
        platform::MessageBoxInput input(ok);
        BoxClose got = BoxClose::Open;
        // Only the last answer is compared. When a case that should stay open closes early, the
        // loop breaks with that answer still in got, so a later Open cannot hide it.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            got = input.feed(c.steps[i].in, c.steps[i].x, c.steps[i].y);
            // The multi-step cases that end open must not close on an earlier step either.
            if (i + 1 < c.steps.size() && c.result == BoxClose::Open && got != BoxClose::Open) break;
        }
        EXPECT_EQ(got, c.result) << c.what;
    }
}

// Moving off the button lifts it without forgetting the press, so moving back holds it again; the
// release ends the press wherever it happens.
TEST(MessageBoxInputTest, OkIsDrawnHeldOnlyWhileThePressIsOverIt) {
    platform::MessageBoxInput input({0, 0, 10, 10});
    input.feed(BoxInput::Press, 5, 5);
    EXPECT_TRUE(input.okHeld());
    input.feed(BoxInput::Move, 50, 5);
    EXPECT_FALSE(input.okHeld());
    input.feed(BoxInput::Move, 5, 5);
    EXPECT_TRUE(input.okHeld());
    input.feed(BoxInput::Release, 50, 50);
    EXPECT_FALSE(input.okHeld());
}

TEST(MessageBoxLayoutTest, TextIsBrokenToFitAndKeepsEveryWordInOrder) {
    const auto font = platform::messageFont(1); // 6 pixels a character
    const std::string text = "Start-up step 7 failed.\r\n\nMissing: DATA\\DRV3.RES (looked for in "
                             "/home/player/a-folder-name-much-longer-than-a-row/game)";
    // Thirty characters of 6 pixels give rows of at most 180 pixels.
    const int maxWidth = 30 * 6;
    const platform::MessageBoxLayout l = platform::layoutMessageBox(*font, text, maxWidth);
    // At least four rows: the first sentence, the empty one, and two or more for the last
    // paragraph, which cannot fit in 30 characters. The carriage return must vanish with its line
    // feed, or the first row would not compare equal.
    ASSERT_GE(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[0], "Start-up step 7 failed.");
    EXPECT_EQ(l.lines[1], "") << "an empty line stays";
    // Collects the rows of the last paragraph only, from index 2 on, to compare with the text
    // after the final line feed.
    std::string joined;
    for (size_t i = 2; i < l.lines.size(); ++i) {
        EXPECT_LE(font->textWidth(l.lines[i]), maxWidth) << l.lines[i];
        joined += l.lines[i];
    }
    // Breaks fall at spaces, or inside a word too long for a row.
    std::string words = text.substr(text.rfind('\n') + 1);
    // A break at a space may drop that space and a break inside a word adds none, so spaces are
    // removed from both strings. What remains must match exactly, which catches lost, repeated or
    // reordered characters.
    std::erase(words, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, words);
    // This row is exactly 30 characters long, so it also shows that a row may fill the whole width
    // and that the next word then moves down.
    EXPECT_EQ(l.lines[2], "Missing: DATA\\DRV3.RES (looked");
    EXPECT_EQ(l.lines.back().back(), ')');
    // The OK button sits under the last row, centred, inside the box.
    EXPECT_GE(l.ok.y, l.textY + static_cast<int>(l.lines.size()) * l.lineHeight);
    // Equal margins in whole pixels: x on the left must equal width - x - w on the right, which is
    // this sum rearranged.
    EXPECT_EQ(l.ok.x * 2 + l.ok.w, l.width);
    EXPECT_LE(l.ok.y + l.ok.h, l.height);
    EXPECT_LE(l.textX + maxWidth, l.width);
}

TEST(MessageBoxLayoutTest, EmptyAndOneWordTexts) {
    const auto font = platform::messageFont(2);
    // Text without any visible character still gets a row, so the button keeps its place below the
    // text's top.
    for (const char* text : {"", "Error", "\n"}) {
        const platform::MessageBoxLayout l = platform::layoutMessageBox(*font, text, 100);
        EXPECT_GE(l.lines.size(), 1u) << '"' << text << '"';
        EXPECT_GT(l.width, l.ok.w);
        EXPECT_GT(l.ok.y, l.textY);
    }
}

TEST(MessageBoxDrawTest, TextAndButtonAreDrawnAndAHeldButtonLooksPressed) {
    const auto font = platform::messageFont(2);
    const platform::MessageBoxLayout l = platform::layoutMessageBox(*font, "Error initializing VORN", 560);
    // 0xEE marks pixels not yet drawn; any left after drawing is a hole in the box. It must stay
    // different from the box's own colours for the check to work.
    std::vector<uint8_t> px(static_cast<size_t>(l.width) * l.height, 0xEE);
    const platform::Surface8 s{px.data(), l.width, l.width, l.height};
    auto count = [&](int x0, int y0, int w, int h, uint8_t colour) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += px[static_cast<size_t>(y) * l.width + x] == colour;
        return n;
    };
    platform::drawMessageBox(s, *font, l, false);
    EXPECT_EQ(count(0, 0, l.width, l.height, 0xEE), 0) << "every pixel is drawn";
    EXPECT_GT(count(l.textX, l.textY, l.width - l.textX, l.lineHeight, platform::kBoxText), 50) << "the text";
    const platform::BoxRect& b = l.ok;
    // Two pixels are left off on every side to keep the button's bevelled edge out of the count.
    EXPECT_GT(count(b.x + 2, b.y + 2, b.w - 4, b.h - 4, platform::kBoxText), 20) << "the button's label";
    EXPECT_EQ(px[static_cast<size_t>(b.y + 1) * l.width + b.x + 1], platform::kBoxLight) << "raised";
    // The second drawing goes into the same buffer, because the surface points at px, so the
    // raised picture has to be copied first.
    const std::vector<uint8_t> up = px;
    platform::drawMessageBox(s, *font, l, true);
    EXPECT_EQ(px[static_cast<size_t>(b.y + 1) * l.width + b.x + 1], platform::kBoxShadow) << "pressed in";
    // Pressing may change pixels inside the button only; everything around it has to match the
    // raised picture.
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            if (!b.contains(x, y)) {
                ASSERT_EQ(px[static_cast<size_t>(y) * l.width + x], up[static_cast<size_t>(y) * l.width + x]);
            }
}

TEST(MessageBoxTest, WithoutAWindowTheMessageGoesToStandardErrorOnly) {
    // The backend is shared by the process, so this relies on any test that selects another one
    // putting Headless back.
    ASSERT_EQ(platform::currentBackend(), platform::Backend::Headless);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::showMessageBox("Message...", "Error initializing VORN"), BoxClose::NotShown);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Message...: Error initializing VORN\n");
}

} // namespace
