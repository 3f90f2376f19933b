#include "engine/markup.h"

#include "tests/engine/controls_fixture.h"

namespace {

// Layouts in the fixed face: a character is 5 pixels (a block in columns 0-3), a line 12 pixels
// (10 of text, 2 between); a box at (0, 0) has its inner rect from (1, 1).
class MarkupTest : public ControlsTest {
protected:
    static constexpr uint8_t kText = 50;
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_EQ(gFontManager.xAdd(2, platform::kBuiltinFixedFace, 20), 0);
        openWindow();
        fillScreen(0);
    }
    static void draw(const char* text, int w, int h = 200) {
        fillScreen(0);
        xDrawFormattedText(0, 0, w, h, text, kFont, kText, 0, 0, 0);
    }
    // Where the words of the line whose cell starts at y begin: the first pixel of each run of
    // text pixels on the glyphs' first row, a run ending at a gap of two or more pixels.
    static std::vector<int> words(int y, uint8_t colour = kText) {
        std::vector<int> starts;
        int gap = 2;
        for (int x = 0; x < 640; ++x) {
            if (pixel(x, y + 1) == colour) {
                if (gap >= 2) starts.push_back(x);
                gap = 0;
            } else {
                ++gap;
            }
        }
        return starts;
    }
    static int line(int n) { return 1 + 12 * n; }
    static uint16_t pages(const char* text, int w, int h) {
        xcFormatter f;
        f.xInit(0, 0, w, h, text, 0, kFont, kText, 0, 0, 0);
        return f.xPaginate();
    }
};

TEST_F(MarkupTest, WordsWrapAndFullLinesAreJustified) {
    // Inner width 49: "aa bb cc" is 40 pixels, 9 left over for two gaps: 5 and 4 more pixels.
    draw("aa bb cc dd", 51);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1, 21, 40}));
    EXPECT_EQ(words(line(1)), (std::vector<int>{1})) << "the last line is not spread";
    draw("aa bb ~P~ cc", 51);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1, 16})) << "nor the last line of a paragraph";
    EXPECT_EQ(words(line(1)), (std::vector<int>{1}));
    draw("~P~ aa ~E~ ~E~ bb", 51);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1})) << "~P~ at the start of a line does nothing";
    EXPECT_TRUE(words(line(1)).empty()) << "~E~ on an empty line makes an empty line";
    EXPECT_EQ(words(line(2)), (std::vector<int>{1}));
    draw("onlyone", 200);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1}));
}

TEST_F(MarkupTest, AlignmentsPlaceTheLine) {
    // Inner 1 .. 98: "ab cd" is 25 pixels.
    draw("~R~ ab cd ~E~ ~C~ ab cd ~E~ ~L~ ab cd ~Q~ ~E~ ab", 100);
    EXPECT_EQ(words(line(0)), (std::vector<int>{74, 89}));
    EXPECT_EQ(words(line(1)), (std::vector<int>{37, 52}));
    EXPECT_EQ(words(line(2)), (std::vector<int>{1, 16}));
    EXPECT_EQ(words(line(3) + 10 / 4), (std::vector<int>{1})) << "a quarter line extra after ~Q~";
}

TEST_F(MarkupTest, ACarriedWordTakesItsFontAndColourTagsAlong) {
    draw("aaaa ~F~<2> ~COL~<7> bbbb ~J~ cc", 30);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1}));
    EXPECT_EQ(words(line(1), 7), (std::vector<int>{1})) << "colour 7 on the next line";
    EXPECT_EQ(pixel(1 + 8, line(1) + 1), 7) << "font 2: characters 10 wide";
    EXPECT_EQ(pixel(1 + 4, line(1) + 1), 7);
}

TEST_F(MarkupTest, PicturesNarrowTheLinesUntilTheTextPassesThem) {
    folder.write("PIC.BMP", makeBmp(20, 30, [](int, int) { return 61; }));
    // Left-aligned one-letter words: 5 fit a full line of 49, 3 beside a 20-pixel picture.
    draw("~L~ ~GR~<PIC.BMP><20,30> a a a a a a a a a a a a a a a a a a", 51);
    EXPECT_EQ(words(line(0)).size(), 3u);
    EXPECT_EQ(words(line(2)).size(), 3u);
    EXPECT_EQ(words(line(3)).size(), 5u) << "below the picture's bottom";
    EXPECT_EQ(pixel(49 - 20 + 3, 1), 61) << "drawn at line right - w + 3";
    draw("~L~ ~TL~<PIC.BMP><10,10> ~GL~<NOFILE.BMP><10,10> a", 51);
    EXPECT_EQ(words(line(0)), (std::vector<int>{21})) << "two left pictures side by side, drawn or not";
    draw("~L~ ~GL~<..\\PIC.BMP><10,10> ~GC~<sub/PIC.BMP><1,5> a", 51);
    EXPECT_EQ(pixel(1, 1), 0) << "only a plain name of the text's folder is drawn";
    EXPECT_EQ(words(line(0) + 5), (std::vector<int>{11})) << "the layout still flows around it";
}

TEST_F(MarkupTest, PagesCountFullPagesAndBreaks) {
    // Inner height 30 holds two lines.
    EXPECT_EQ(pages("a ~E~ b ~E~ c ~E~ d ~E~ e", 51, 32), 3);
    EXPECT_EQ(pages("a ~E~ b ~E~ c ~E~ d", 51, 32), 3) << "ending on a full page counts an empty one";
    EXPECT_EQ(pages("a ~PAGE~ ~E~ b", 51, 200), 2);
    EXPECT_EQ(pages("a ~PAGE~ b", 51, 200), 2) << "the page ends after the line the tag stands in";
    EXPECT_EQ(pages("", 51, 200), 1);
    xcFormatter f;
    f.xInit(0, 0, 51, 32, "aa ~E~ bb ~E~ cc ~E~ dd ~E~ ee", 0, kFont, kText, 0, 0, 0);
    f.xPaginate();
    fillScreen(0);
    f.xRenderPage(1);
    EXPECT_EQ(count(1, 2, 10, 8, kText), 64) << "page 1 shows cc and dd";
    EXPECT_EQ(count(1, 14, 10, 8, kText), 64);
    EXPECT_EQ(count(1, 26, 10, 8, kText), 0);
}

TEST_F(MarkupTest, APageLooksTheSameWhicheverPageCameBefore) {
    xcFormatter f;
    f.xInit(0, 0, 100, 200, "aa ~PAGE~ ~E~ bb ~COL~<7> cc ~PAGE~ ~E~ dd", 0, kFont, kText, 0, 0, 0);
    f.xPaginate();
    f.xRenderPage(2);
    fillScreen(0);
    f.xRenderPage(1);
    EXPECT_EQ(words(line(0)), (std::vector<int>{1})) << "bb in the default colour";
    EXPECT_EQ(words(line(0), 7), (std::vector<int>{16}));
}

TEST_F(MarkupTest, WordsThatFitNoLineAreBrokenAndNothingHangs) {
    draw("abcdefghijklmnop", 51); // 80 pixels in a line of 49: 9 characters a line
    EXPECT_EQ(count(1, 2, 49, 1, kText), 9 * 4);
    EXPECT_EQ(count(1, 14, 49, 1, kText), 7 * 4);
    EXPECT_EQ(pages("abcdefghijklmnop", 51, 32), 2) << "two full lines, then the empty page";
    EXPECT_EQ(pages("abcdefghijklmnop abcdefghijklmnop", 51, 32), 3);
    EXPECT_EQ(pages("~GL~<X.BMP><60,20> words beside a picture wider than the line", 51, 200), 1);
    EXPECT_EQ(pages("a box with no room at all", 2, 2), 20) << "a character a page";
    EXPECT_EQ(pages("one line a page", 51, 12), 3) << "a box of one line: two pages and the empty one";
    EXPECT_GE(pages("~GC~<X.BMP><10,500> a", 51, 32), 2);
}

} // namespace
