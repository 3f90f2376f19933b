/*
 * Builds table files in memory with the writer, saves them to a temporary folder and reads them
 * back through the table. A fetch names a group and a variant, with 65535 asking for a random
 * variant, and gives empty text when either does not exist. Files with broken offsets may still
 * load, so each fetch has to check the bounds for itself.
 */
#include "engine/text_table.h"

#include <gtest/gtest.h>

#include "engine/dice.h"
#include "engine/text_table_writer.h"
#include "tests/support/temp_folder.h"

namespace {

class TextTable : public ::testing::Test {
protected:
    TempGameFolder dir;
    xcTextTable table;

    std::string build(const std::vector<std::vector<std::string>>& groups) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(xBuildTextTable(groups, bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    bool load(const std::string& bytes) {
        // The old table goes first, so a failed load cannot leave earlier texts to be fetched.
        table.xFree();
        dir.write("VORNTEXT.TEX", bytes);
        return table.xLoad();
    }
};

} // namespace

TEST_F(TextTable, FetchesByGroupAndVariant) {
    EXPECT_STREQ(table.xGetString(0, 0), ""); // not loaded
    ASSERT_TRUE(load(build({{"Gold"}, {"North", "South", "East"}, {}})));
    EXPECT_EQ(table.xGetGroupCount(), 3u);
    EXPECT_STREQ(table.xGetString(0, 0), "Gold");
    EXPECT_STREQ(table.xGetString(1, 2), "East");
    EXPECT_STREQ(table.xGetString(0, 65535), "Gold"); // one variant: always variant 0
    xSetRandomSeed(0);
    EXPECT_STREQ(table.xGetString(1, 65535), "North"); // 1d3 - 1 from seed 0 is 0
    // The seed belongs to the dice, not to this table, so it is reset for the tests that follow.
    xResetDice();
}

TEST_F(TextTable, OutOfRangeNumbersGiveEmptyText) {
    ASSERT_TRUE(load(build({{"A", "B"}, {}})));
    struct Case {
        uint16_t group, variant;
    };
    // 65534 is an ordinary number that is out of range; only 65535 is special. Group 1 is empty,
    // so even a random choice has nothing to pick.
    for (Case c : {Case{2, 0}, Case{65534, 0}, Case{0, 2}, Case{0, 65534}, Case{1, 0}, Case{1, 65535}})
        EXPECT_STREQ(table.xGetString(c.group, c.variant), "") << c.group << " " << c.variant;
}

TEST_F(TextTable, HostileOffsetsNeverReadOutsideTheTable) {
    // File: N, then the table: group offsets 8 and 16, records {1, pad, 24} and {1, pad, 30}, texts.
    std::string bytes = build({{"Hello"}, {"World"}});
    // 4 bytes of N, two 4-byte offsets, two 8-byte records and two 6-byte texts. Table offsets
    // count from after N, so file byte 8 is table byte 4, the offset of group 1.
    ASSERT_EQ(bytes.size(), 40u);
    std::string badRecord = bytes, shortRecord = bytes, badText = bytes, unterminated = bytes;
    badRecord[8] = '\x70';   // group 1's record past the end
    // The table is 36 bytes long, so a record at 34 has 2 of its 8 bytes inside.
    shortRecord[8] = 34;     // group 1's record cut by the end
    badText[24] = '\x70';    // group 1's text past the end
    unterminated.pop_back(); // the last text loses its NUL
    // N must shrink with the file, from 36 to 35, or the load would fail before any text is
    // fetched. "World" then ends exactly at the table's end.
    unterminated[0] = static_cast<char>(unterminated.size() - 4);
    for (const std::string& b : {badRecord, shortRecord, badText}) {
        ASSERT_TRUE(load(b));
        EXPECT_STREQ(table.xGetString(0, 0), "Hello");
        EXPECT_STREQ(table.xGetString(1, 0), "");
        EXPECT_STREQ(table.xGetString(1, 65535), "");
    }
    ASSERT_TRUE(load(unterminated));
    EXPECT_STREQ(table.xGetString(1, 0), "World");
}

TEST_F(TextTable, ShortOrMalformedFilesFailToLoad) {
    std::string good = build({{"Text"}});
    std::string truncated = good.substr(0, good.size() - 3);
    std::string badFirst = good;
    badFirst[4] = 2; // first group offset not a multiple of 4
    // These are an empty file, one too short for its length field, one shorter than its length
    // claims, one with a misaligned offset and one whose table is empty.
    for (const std::string& bytes : {std::string(), std::string("\x02\x00", 2), truncated, badFirst,
                                     std::string("\x00\x00\x00\x00", 4)}) {
        EXPECT_FALSE(load(bytes)) << bytes.size();
        EXPECT_FALSE(table.xIsLoaded());
        EXPECT_STREQ(table.xGetString(0, 0), "");
    }
    table.xFree();
    EXPECT_FALSE(table.xLoad("MISSING.TEX"));
}

TEST_F(TextTable, TextsAreCutAndBuffersRotate) {
    ASSERT_TRUE(load(build({{std::string(100, 'a'), "1", "2", "3", "4"}})));
    EXPECT_EQ(std::string(table.xGetString(0, 0)), std::string(79, 'a'));
    // A returned pointer holds its text through three more fetches; a caller that keeps it longer
    // must copy it.
    const char* first = table.xGetString(0, 1);
    table.xGetString(0, 2);
    table.xGetString(0, 3);
    table.xGetString(0, 1);
    EXPECT_STREQ(first, "1");
    table.xGetString(0, 4); // the fifth fetch reuses the first buffer
    EXPECT_STREQ(first, "4");
}

TEST(TextTableWriter, RefusesWhatTheFormatCannotHold) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(xBuildTextTable({}, bytes));
    // A NUL inside a text would end it early when read back.
    EXPECT_FALSE(xBuildTextTable({{std::string("a\0b", 3)}}, bytes));
    // A group holds at most 32767 variants, the largest signed 16-bit number.
    EXPECT_FALSE(xBuildTextTable({std::vector<std::string>(32768, "x")}, bytes));
    EXPECT_TRUE(xBuildTextTable({std::vector<std::string>(32767, "x")}, bytes));
}
