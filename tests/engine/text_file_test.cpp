/*
 * Checks line reading and writing on real files in a temporary folder. One reader ends lines only
 * at CR LF and the other also at a lone LF; both return the line's length, or -1 at the end of the
 * file. The last test mixes line reads with plain reads and seeks, which must agree on the
 * position although the lines are read in blocks.
 */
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
    // Ten rounds are more than any case needs and stop the loop if a reader never reports the end.
    for (int i = 0; i < 10; ++i) {
        int32_t n = anyEnd ? file.xReadLineAnyEnd(buf, max) : file.xReadLine(buf, max);
        // The buffer is recorded even with -1, so the expected lists also demand an empty string
        // at the end.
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
    // A CR or LF on its own is ordinary text and counts in the length. A line longer than the
    // maximum comes out in pieces, and its CR LF ends the last piece: "ABC", then "DE".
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
    // The result counts the line ending: 4 + 2 = 6. A null text writes the ending alone, hence 2.
    EXPECT_EQ(file.xWriteLine("SOLO"), 6);
    EXPECT_EQ(file.xWriteLine("Name and more", 4), 6);
    EXPECT_EQ(file.xWriteLine(nullptr), 2);
    EXPECT_EQ(file.xWriteNewline(), 2);
    file.xClose();
    EXPECT_EQ(dir.read("OUT.TXT"), "SOLO\r\nName\r\n\r\n\r\n");
}

namespace {
// Read system calls made by this process so far, or -1 when the system does not say.
long readCalls() {
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return -1;
    long n = -1;
    char key[32];
    long value;
    while (std::fscanf(f, "%31s %ld", key, &value) == 2)
        if (std::string(key) == "syscr:") n = value;
    std::fclose(f);
    return n;
}
} // namespace

TEST(TextFile, ReadsByBlocksAndLeavesThePositionAtTheLineEnd) {
    TempGameFolder dir;
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\r\r\n");
    text += "TAIL";
    dir.write("T.TXT", text);
    xcTextFile file("T.TXT", xcFile::kRead, 0, 64);
    ASSERT_TRUE(file.xOpen("T.TXT", xcFile::kRead, 0));
    const long before = readCalls();
    char buf[64];
    for (int i = 0; i < 400; ++i) {
        ASSERT_GE(file.xReadLine(buf, -1), 0);
        ASSERT_EQ(std::string(buf), "line " + std::to_string(i) + (i % 7 ? "" : "\r"));
    }
    const long after = readCalls();
    if (before >= 0 && after >= 0) {
        // The 400 lines hold 3948 bytes, so even one call per line would go ten times over this
        // bound.
        EXPECT_LE(after - before, 40) << "not a call per byte or per line";
    }
    // Five zeroed bytes leave a NUL after the four that are read.
    char tail[5] = {};
    EXPECT_EQ(file.xRead(tail, 4), 4u) << "the next plain read starts after the last line";
    EXPECT_STREQ(tail, "TAIL");
    file.xRewind();
    ASSERT_EQ(file.xReadLine(buf, -1), 7);
    EXPECT_STREQ(buf, "line 0\r");
    EXPECT_EQ(file.xSeek(0, 1), 9u) << "a seek from here counts from the line end, not the block's";
}
