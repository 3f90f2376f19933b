/*
 * Runs xcFile and the free file functions against a temporary folder and compares the results with
 * the files on disk. A name of kind 1 passes through the path callback, which supplies a folder
 * prefix, while kind 0 is used as given. The object remembers its full name and mode after
 * closing, which is what lets it reopen, test or measure the file later.
 */
#include "engine/file.h"

#include <gtest/gtest.h>

#include "engine/path_prefix.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives a folder to kind 1 alone, so the tests can tell prefixed names from plain ones.
std::string scenarioPrefix(int32_t kind, const char*) {
    return kind == 1 ? "SCENARIO\\Quest\\" : "";
}

class File : public ::testing::Test {
protected:
    // The callback is global, so it is removed here, or the next test would start with a prefix.
    void TearDown() override { xSetPathCallback(nullptr); }
    TempGameFolder dir;
};

} // namespace

TEST_F(File, KindsAddTheCallbacksPrefix) {
    EXPECT_EQ(xGetPathPrefix(1, "MAP.DAT"), ""); // no callback yet
    xcFile raw("MAP.DAT", xcFile::kRead, 1);
    EXPECT_STREQ(raw.xGetName(), "MAP.DAT");

    xSetPathCallback(scenarioPrefix);
    EXPECT_EQ(xGetPathPrefix(0, "MAP.DAT"), "");
    dir.write("scenario/quest/map.dat", "cells");
    xcFile file;
    // The file is found although its case differs from the disk; the stored name keeps the
    // spelling asked for.
    ASSERT_TRUE(file.xOpen("Map.Dat", xcFile::kRead, 1));
    EXPECT_STREQ(file.xGetName(), "SCENARIO\\Quest\\Map.Dat");
    EXPECT_FALSE(file.xOpen("OTHER.DAT", xcFile::kRead, 0)); // already open: untouched
    EXPECT_STREQ(file.xGetName(), "SCENARIO\\Quest\\Map.Dat");
    char buf[6] = {};
    EXPECT_EQ(file.xRead(buf, 5), 5u);
    EXPECT_STREQ(buf, "cells");
    file.xClose();
    EXPECT_EQ(file.xRead(buf, 5), 0u);
    EXPECT_TRUE(file.xReopen());
    EXPECT_STREQ(file.xGetName(), "SCENARIO\\Quest\\Map.Dat"); // not prefixed twice
}

TEST_F(File, NamesThatWouldLeaveTheirFolderAreRefused) {
    xSetPathCallback(scenarioPrefix);
    dir.write("secret.txt", "x");
    dir.write("scenario/quest/ok/x.dat", "x");
    xcFile file;
    // The first name would climb out of SCENARIO\Quest to secret.txt, which exists, so its refusal
    // comes from the check of the name and not from a missing file.
    for (const char* name : {"..\\..\\secret.txt", "\\secret.txt", "C:\\secret.txt", "/etc/passwd"}) {
        EXPECT_FALSE(file.xOpen(name, xcFile::kRead, 1)) << name;
        EXPECT_STREQ(file.xGetName(), "");
        EXPECT_FALSE(xWriteFileAtomic(name, 1, "x", 1)) << name;
    }
    // A plain name has no folder part. That is stricter than xOpen, which accepts a subfolder
    // below the prefix.
    EXPECT_FALSE(xIsPlainName("OK\\X.DAT"));
    EXPECT_TRUE(xIsPlainName("X.DAT"));
    EXPECT_TRUE(file.xOpen("OK\\X.DAT", xcFile::kRead, 1));
    file.xClose();
    EXPECT_TRUE(file.xOpen("SCENARIO\\..\\SECRET.TXT", xcFile::kRead, 0)); // kind 0 is used as given
}

TEST_F(File, ModesSeekAndSize) {
    xcFile file;
    ASSERT_TRUE(file.xOpen("NEW.DAT", xcFile::kCreate, 0));
    EXPECT_EQ(file.xWrite("0123456789", 10), 10u);
    // Origin 2 counts from the end, 10 - 4 = 6, and origin 1 from the current position, 6 + 2 = 8.
    // A step of -20 would land before the start and gives 0xFFFFFFFF.
    EXPECT_EQ(file.xSeek(-4, 2), 6u);
    EXPECT_EQ(file.xSeek(2, 1), 8u);
    EXPECT_EQ(file.xSeek(-20, 1), 0xFFFFFFFFu);
    EXPECT_EQ(file.xRewind(), 0u);
    EXPECT_EQ(file.xGetSize(), 10u);
    file.xClose();
    EXPECT_EQ(file.xSeek(0, 0), 0u);

    // Closed, with mode 2 stored: neither test may truncate the file.
    EXPECT_TRUE(file.xExists());
    EXPECT_EQ(file.xGetSize(), 10u);
    EXPECT_EQ(dir.read("NEW.DAT"), "0123456789");

    ASSERT_TRUE(file.xOpen("NEW.DAT", xcFile::kAppend, 0));
    file.xWrite("AB", 2);
    EXPECT_EQ(file.xSeekEnd(), 12u);
    file.xClose();
    // This mode keeps the content and starts at position 0, so ab replaces 01 and the rest stays.
    ASSERT_TRUE(file.xOpen("NEW.DAT", xcFile::kReadWrite, 0));
    file.xWrite("ab", 2);
    file.xClose();
    EXPECT_EQ(dir.read("NEW.DAT"), "ab23456789AB");

    // Asking for existence or size must not create the file, even with a stored mode that could
    // write.
    xcFile missing("MISSING.DAT", xcFile::kReadWrite, 0);
    EXPECT_FALSE(missing.xExists());
    EXPECT_EQ(missing.xGetSize(), 0u);
    EXPECT_FALSE(dir.exists("MISSING.DAT"));
    EXPECT_FALSE(missing.xOpen("MISSING.DAT", xcFile::kRead, 0));
    EXPECT_FALSE(missing.xOpen("", xcFile::kReadWrite, 0));
}

TEST_F(File, CopyDeleteAndWholeFileHelpers) {
    dir.write("data/a.sav", "game");
    xcFile file("DATA\\A.SAV", xcFile::kRead, 0);
    EXPECT_TRUE(file.xCopyTo("DATA\\B.SAV"));
    EXPECT_EQ(dir.read("data/B.SAV"), "game");
    EXPECT_TRUE(xFileExists("data\\b.sav"));
    EXPECT_FALSE(xFileExists("DATA"));
    EXPECT_TRUE(file.xOpen("DATA\\A.SAV", xcFile::kRead, 0));
    EXPECT_TRUE(file.xDelete()); // closes first
    EXPECT_FALSE(file.xIsOpen());
    EXPECT_FALSE(dir.exists("data/a.sav"));
    EXPECT_TRUE(xDeleteFile("DATA\\B.SAV"));
    EXPECT_FALSE(xDeleteFile("DATA\\B.SAV"));
    EXPECT_TRUE(xMakeDir("SAVES"));
    // The second name differs only in case and counts as the same folder.
    EXPECT_FALSE(xMakeDir("Saves"));

    xSetPathCallback(scenarioPrefix);
    dir.makeFolders("SCENARIO/QUEST");
    ASSERT_TRUE(xWriteFileAtomic("SCENARIO.DAT", 1, "v2", 2));
    EXPECT_EQ(dir.read("SCENARIO/QUEST/SCENARIO.DAT"), "v2");
}

// A file opened to replace another is a file of its own until its commit.
TEST_F(File, ReplaceModeSwapsInOnlyACommittedFile) {
    dir.write("data/GAME.SAV", "old");
    xcFile file;
    ASSERT_TRUE(file.xOpen("DATA\\GAME.SAV", xcFile::kReplace, 0));
    EXPECT_EQ(file.xWrite("new save", 8), 8u);
    EXPECT_EQ(file.xSeek(0, 1), 8u);
    // Eight bytes are written, yet the target still reads old, because its content changes at the
    // commit.
    EXPECT_EQ(dir.read("data/GAME.SAV"), "old");
    EXPECT_TRUE(file.xCommit());
    EXPECT_FALSE(file.xIsOpen());
    EXPECT_EQ(dir.read("data/GAME.SAV"), "new save");

    ASSERT_TRUE(file.xOpen("DATA\\GAME.SAV", xcFile::kReplace, 0));
    file.xWrite("cut", 3);
    // Closing without a commit discards the three bytes and leaves the earlier save in place.
    file.xClose();
    EXPECT_EQ(dir.read("data/GAME.SAV"), "new save");
    EXPECT_FALSE(file.xCommit()) << "closed";
    ASSERT_TRUE(file.xOpen("DATA\\GAME.SAV", xcFile::kReadWrite, 0));
    EXPECT_FALSE(file.xCommit()) << "not a replacing file";
    file.xClose();
    EXPECT_FALSE(file.xOpen("DATA\\GAME.SAV", 5, 0)) << "no such mode";
    // Counts the folder's entries to catch a leftover from the committed or the abandoned
    // replacement.
    EXPECT_EQ(platform::findEntries("DATA\\*").size(), 1u) << "no temporary file is left";
}
