/*
 * Fills one text box with strings and files and judges the result by its page numbers and by
 * counting text-coloured pixels in its first line. The fixture opens the window with the box
 * already in the list, and each test then changes the text by the box's number or directly.
 */
#include "engine/text_box.h"

#include "tests/engine/controls_fixture.h"

namespace {

class TextBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        xcTextBoxRec r{};
        r.nId = 4, r.x = 100, r.y = 100, r.nWidth = 51, r.nHeight = 32, r.nVisible = 1;
        r.nTextColour = 50, r.nFont = kFont, r.nStyleCode = 2;
        list.xAdd(xk_CTL_TEXTBOX, r);
        openWindow();
    }
    static xcTextBox* box() { return ctl<xcTextBox>(4); }
    // Text pixels of the box's first line.
    static int firstLine() { return count(101, 102, 49, 8, 50); }
};

TEST_F(TextBoxTest, HoldsTextsUpToItsLimit) {
    EXPECT_EQ(box()->nStyle, xk_STYLE_SHADOW) << "style code 2 is the shadow down-right";
    xSetTextBoxText(4, "aa");
    EXPECT_EQ(firstLine(), 64);
    const std::string longest(xcTextBox::kMaxText, 'a');
    box()->xSetText(longest.c_str());
    EXPECT_TRUE(box()->xHasText());
    // One character over the limit empties the box; the text is not shortened to fit.
    const std::string tooLong(xcTextBox::kMaxText + 1, 'a');
    box()->xSetText(tooLong.c_str());
    EXPECT_FALSE(box()->xHasText());
    EXPECT_EQ(firstLine(), 0) << "cleared and repainted";
}

TEST_F(TextBoxTest, PagesAreClampedToThoseThereAre) {
    xSetTextBoxText(4, "aa ~E~ bb ~E~ cc ~E~ dd ~E~ ee");
    // Five lines at two to a page make pages 0 to 2, with "ee" alone on the last.
    ASSERT_EQ(box()->nPageCount, 3);
    xPageTextBoxDown(4);
    xPageTextBoxDown(4);
    xPageTextBoxDown(4);
    EXPECT_EQ(box()->nPage, 2);
    EXPECT_EQ(firstLine(), 64) << "ee";
    box()->xSetPage(-4);
    EXPECT_EQ(box()->nPage, 0);
    xPageTextBoxUp(4);
    EXPECT_EQ(box()->nPage, 0);
}

TEST_F(TextBoxTest, ReadsTextFilesAndClearsOnAMissingOne) {
    folder.write("BRIEF.TXT", "aa\r\nbb");
    // The name is given in lower case, yet finds the file written in upper case.
    xSetTextBoxFile(4, "brief.txt", 0);
    EXPECT_TRUE(box()->xHasText());
    EXPECT_EQ(firstLine(), 4 * 8 * 4) << "a line ending is white space: aa bb";
    xSetTextBoxFile(4, "MISSING.TXT", 0);
    EXPECT_FALSE(box()->xHasText());
    folder.write("BIG.TXT", std::string(xcTextBox::kMaxText + 1, 'a'));
    xSetTextBoxFile(4, "BIG.TXT", 0);
    EXPECT_FALSE(box()->xHasText());
}

} // namespace
