#include "engine/text_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

// The lines a reader gives for the bytes, each with its result; -1 ends.
std::vector<std::pair<int32_t, std::string>> lines(const TempGameFolder& dir, std::string_view bytes,
                                                   int32_t max, bool anyEnd) {
    dir.write("T.TXT", bytes);
    xcTextFile file("T.TXT", xcFile::kRead, 0, 16);
    std::vector<std::pair<int32_t, std::string>> out;
    if (!file.xOpen("T.TXT", xcFile::kRead, 0)) return out;
    char buf[64];
    for (int i = 0; i < 10; ++i) {
        int32_t n = anyEnd ? file.xReadLineAnyEnd(buf, max) : file.xReadLine(buf, max);
        out.emplace_back(n, buf);
        if (n < 0) break;
    }
    return out;
}

using Lines = std::vector<std::pair<int32_t, std::string>>;

} // namespace

TEST(TextFile, LinesEndOnlyAtCrLf) {
    TempGameFolder dir;
    struct Case {
        std::string_view bytes;
        int32_t max;
        Lines expected;
    };
    const Case cases[] = {
        {"AB\r\n", 40, {{2, "AB"}, {-1, ""}}},
        {"AB\n", 40, {{3, "AB\n"}, {-1, ""}}},
        {"A\rB\r\n\r\n", 40, {{3, "A\rB"}, {0, ""}, {-1, ""}}},
        {"A\r\r\nB", 40, {{2, "A\r"}, {1, "B"}, {-1, ""}}},
        {"AB\r", 40, {{3, "AB\r"}, {-1, ""}}},
        {"ABCDE\r\n", 3, {{3, "ABC"}, {2, "DE"}, {-1, ""}}},
        {"ABCDEFGHIJKLMNOPQRS", -1, {{15, "ABCDEFGHIJKLMNO"}, {4, "PQRS"}, {-1, ""}}}, // maximum 16 - 1
        {"", 40, {{-1, ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(dir, c.bytes, c.max, false), c.expected) << c.bytes;
}

TEST(TextFile, AnyEndReaderTakesLfAndCrLfAlike) {
    TempGameFolder dir;
    EXPECT_EQ(lines(dir, "800 600 8\nB\r\nC\rD\n\nE", 40, true),
              (Lines{{9, "800 600 8"}, {1, "B"}, {3, "C\rD"}, {0, ""}, {1, "E"}, {-1, ""}}));
}

TEST(TextFile, WritesCrLf) {
    TempGameFolder dir;
    xcTextFile file;
    ASSERT_TRUE(file.xOpen("OUT.TXT", xcFile::kCreate, 0));
    EXPECT_EQ(file.xWriteLine("SOLO"), 6);
    EXPECT_EQ(file.xWriteLine("Name and more", 4), 6);
    EXPECT_EQ(file.xWriteLine(nullptr), 2);
    EXPECT_EQ(file.xWriteNewline(), 2);
    file.xClose();
    EXPECT_EQ(dir.read("OUT.TXT"), "SOLO\r\nName\r\n\r\n\r\n");
}
