/*
 * Writes small section files to a temporary folder and checks how sections are found, counted and
 * read. Each count or line read follows a fresh findTextSection, so no check depends on where the
 * previous read left the file.
 */
#include "world/text_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text_file.h"
#include "tests/support/temp_folder.h"

namespace {

class TextSections : public ::testing::Test {
protected:
    void open(const std::string& text) {
        folder.write("T.TXT", text);
        // The first call closes a file that was never opened, so xClose must accept that.
        file.xClose();
        ASSERT_TRUE(file.xOpen(folder.host("T.TXT").c_str(), xcFile::kRead, 0));
    }
    // Declared before file, so it is destroyed after it.
    TempGameFolder folder;
    xcTextFile file;
};

} // namespace

TEST_F(TextSections, HeadersAreWholeLinesWhateverTheLineEnds) {
    open("[rules]x\r\n[Names]\r\n\r\nAnna\nBert\r\r\n[END]\r\nZed\r\n");
    EXPECT_FALSE(findTextSection(file, "[RULES]")) << "not a whole line";
    ASSERT_TRUE(findTextSection(file, "[NAMES]"));
    EXPECT_EQ(countSectionLines(file), 2) << "empty lines do not count";
    ASSERT_TRUE(findTextSection(file, "[names]"));
    char line[32];
    getSectionLine(file, 1, line, sizeof line);
    EXPECT_STREQ(line, "Bert") << "CR LF, LF and a trailing CR are all line ends";
    ASSERT_TRUE(findTextSection(file, "[NAMES]"));
    getSectionLine(file, 2, line, sizeof line);
    EXPECT_STREQ(line, "") << "past the section";
    ASSERT_TRUE(findTextSection(file, "[END]"));
    EXPECT_EQ(countSectionLines(file), 1) << "up to the end of the file";
}

TEST_F(TextSections, LongLinesStayOneLineAndAreCut) {
    open("[A]\r\n" + std::string(300, 'a') + "\r\nshort\r\n");
    ASSERT_TRUE(findTextSection(file, "[A]"));
    EXPECT_EQ(countSectionLines(file), 2);
    ASSERT_TRUE(findTextSection(file, "[A]"));
    char line[8];
    getSectionLine(file, 0, line, sizeof line);
    EXPECT_STREQ(line, "aaaaaaa");
    ASSERT_TRUE(findTextSection(file, "[A]"));
    getSectionLine(file, 1, line, sizeof line);
    EXPECT_STREQ(line, "short");
}
