/*
 * Checks how game paths, with backslashes, drive letters and any letter case, become host paths,
 * and how files are opened, listed, deleted and replaced through them. The fixture's tests lay
 * files down under their host names, then reach them by game paths and compare the two. Drive
 * settings and the write fault outlast a single call, so the order of steps matters: resetDrives
 * has to follow a change of DV3_DRIVES, and the fault has to be off before a write that should
 * succeed. Replacing goes through a temporary file in the target's folder, which a commit puts in
 * the target's place.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

using platform::DriveKind;
using platform::OpenMode;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own folder. Game paths
// without a drive resolve in it, and dir.host gives the host path to compare with.
class FileSystem : public ::testing::Test {
protected:
    TempGameFolder dir;
};

} // namespace

TEST_F(FileSystem, GamePathsFindFilesWithoutRegardToCase) {
    dir.write("data/DRV3.RES", "res");
    dir.write("Scenario/quest/MAP.DAT", "map");
    EXPECT_EQ(platform::hostPath("DATA\\Drv3.Res"), dir.host("data/DRV3.RES"));
    EXPECT_EQ(platform::hostPath("scenario/QUEST\\map.dat"), dir.host("Scenario/quest/MAP.DAT"));
    // A leading backslash means the top of the game folder, not of the host's file system, and a
    // "." part is dropped.
    EXPECT_EQ(platform::hostPath("\\DATA\\.\\DRV3.RES"), dir.host("data/DRV3.RES"));
    EXPECT_TRUE(platform::fileExists("DATA\\Drv3.Res"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::readFile("data\\drv3.res", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "res");

    // New names keep their spelling below the folders they were matched to.
    platform::FileHandle file;
    ASSERT_TRUE(file.open("DATA\\Pref.Dat", OpenMode::Create));
    file.close();
    EXPECT_TRUE(dir.exists("data/Pref.Dat"));
    // None of these folders exist, yet a path comes back: a result from hostPath does not mean
    // that there is a file.
    EXPECT_EQ(platform::hostPath("NEW\\SUB\\X.DAT"), dir.host("NEW/SUB/X.DAT"));
}

// Needs a host file system that tells the two names apart, or the second write would go into the
// first file.
TEST_F(FileSystem, ExactSpellingWinsOverOtherCases) {
    dir.write("a.txt", "lower");
    dir.write("A.TXT", "upper");
    EXPECT_EQ(platform::hostPath("a.txt"), dir.host("a.txt"));
    // No file is spelt A.txt and both match it without case; 'A' (0x41) sorts before 'a' (0x61),
    // so A.TXT is taken.
    EXPECT_EQ(platform::hostPath("A.txt"), dir.host("A.TXT")); // first in byte order
    for (const auto& [name, text] : {std::pair{"a.txt", "lower"}, {"A.TXT", "upper"}, {"A.txt", "upper"}}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::readFile(name, bytes)) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << name;
    }
}

TEST_F(FileSystem, DriveLettersMapToConfiguredRoots) {
    dir.write("cd/D3.DAT", "marker");
    dir.makeFolders("net");
    // Entries are separated by semicolons, each a letter of either case, an equals sign, a root
    // and an optional kind. Without a kind, as for F, the drive is fixed, and its root need not
    // exist.
    ASSERT_TRUE(platform::configureDrives("d=" + dir.host("cd") + ":cdrom;E=" + dir.host("net") +
                                          ":remote;F=" + dir.host("plain")));
    EXPECT_EQ(platform::driveKind('D'), DriveKind::CdRom);
    EXPECT_EQ(platform::driveKind('e'), DriveKind::Remote);
    EXPECT_EQ(platform::driveKind('F'), DriveKind::Fixed);
    EXPECT_EQ(platform::driveKind('C'), DriveKind::None);
    EXPECT_TRUE(platform::fileExists("D:\\d3.dat"));
    EXPECT_EQ(platform::hostPath("d:\\D3.DAT"), dir.host("cd/D3.DAT"));
    // A letter without a drive gives no path at all, unlike a missing file on a known drive.
    EXPECT_FALSE(platform::hostPath("C:\\D3.DAT").has_value());
    EXPECT_FALSE(platform::fileExists("C:\\D3.DAT"));

    // A malformed text changes nothing.
    EXPECT_FALSE(platform::configureDrives("D:/x"));
    // The refused text named D too, but D keeps the kind it had from the earlier call.
    EXPECT_EQ(platform::driveKind('D'), DriveKind::CdRom);

    // An empty root is the working folder.
    ASSERT_TRUE(platform::setDrive('c', "", DriveKind::Fixed));
    EXPECT_TRUE(platform::fileExists("C:\\CD\\D3.DAT"));
    platform::removeDrive('C');
    EXPECT_EQ(platform::driveKind('C'), DriveKind::None);
    platform::clearDrives();
    EXPECT_EQ(platform::driveKind('D'), DriveKind::None);
}

// Without DV3_DRIVES the game folder is C: and its own music disc, the folder DISC in it, is in D:.
TEST_F(FileSystem, WithoutConfiguredDrivesTheGameFolderDiscIsDriveD) {
    const char* configured = std::getenv("DV3_DRIVES");
    // The text is copied because changing the environment may invalidate the pointer from getenv.
    // After that the pointer only tells whether the variable was set.
    const std::string saved = configured ? configured : "";
    unsetenv("DV3_DRIVES");
    // The drives are worked out from the environment here, so each change of the variable below is
    // followed by another reset.
    platform::resetDrives();
    EXPECT_EQ(platform::driveKind('C'), DriveKind::Fixed);
    EXPECT_EQ(platform::driveKind('D'), DriveKind::CdRom);
    EXPECT_FALSE(platform::folderExists("D:\\")) << "a CD drive without a disc";
    // The disc folder appears after the reset and is found without a new one, so the folder is
    // looked up when the path is used.
    dir.write("Disc/D3.DAT", "marker");
    EXPECT_EQ(platform::hostPath("D:\\d3.dat"), dir.host("Disc/D3.DAT")) << "found without regard to case";
    EXPECT_EQ(platform::driveKind('E'), DriveKind::None);

    // DV3_DRIVES, when set, names every drive.
    setenv("DV3_DRIVES", ("E=" + dir.host("Disc") + ":cdrom").c_str(), 1);
    platform::resetDrives();
    EXPECT_EQ(platform::driveKind('D'), DriveKind::None);
    EXPECT_EQ(platform::driveKind('C'), DriveKind::None);
    EXPECT_TRUE(platform::fileExists("E:\\D3.DAT"));

    // Unset and set to an empty text are different states, so the variable is removed again if it
    // was not there before. The last reset brings the drives back in line with it.
    if (configured)
        setenv("DV3_DRIVES", saved.c_str(), 1);
    else
        unsetenv("DV3_DRIVES");
    platform::resetDrives();
}

// A plain name is a single part without separators or a drive. A name that stays may have several
// parts, but must be relative.
TEST(FileNames, PlainNamesAndNamesThatStayInTheirFolder) {
    struct Case {
        const char* name;
        bool plain;
        bool stays;
    };
    // A ".." part is refused wherever it stands, even in SAVES\..\X, which would end up inside the
    // folder again. Dots within a longer name, as in x..y, are ordinary characters. C:X has no
    // backslash but still names a drive, and an empty name fails both checks.
    const Case cases[] = {
        {"GAME.SAV", true, true},
        {"Quest", true, true},
        {"TERRAIN\\X.TER", false, true},
        {"a/b", false, true},
        {"..", false, false},
        {".", false, true},
        {"..\\..\\etc", false, false},
        {"SAVES\\..\\X", false, false},
        {"\\D3.DAT", false, false},
        {"/etc/passwd", false, false},
        {"C:\\X", false, false},
        {"C:X", false, false},
        {"", false, false},
        {"x..y", true, true},
        {"a\\..", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isPlainName(c.name), c.plain) << c.name;
        EXPECT_EQ(platform::staysInFolder(c.name), c.stays) << c.name;
    }
}

TEST(FileNames, Win32Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*", "ANY.TXT", true},
        {"*.*", "NOEXT", true},
        {"*.SAV", "game.sav", true},
        {"*.SAV", "game.save", false},
        {"*.SAV", "SAV", false},
        {"*.", "SCENARIO", true},
        {"*.", "X.DAT", false},
        {"?", "A", true},
        {"?", "AB", false},
        {"A?.TXT", "A1.TXT", true},
        {"A?.TXT", "A.TXT", true},
        {"A?.TXT", "A12.TXT", false},
        {"MAP.DAT", "map.dat", true},
        {"MAP.DAT", "map.da", false},
        {"S*_*.BMP", "SCR_0001.BMP", true},
        {"*.???", "README", true},
        {"*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::matchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FileSystem, FindsListMatchesSortedWithoutDotEntries) {
    dir.write("saves/b.sav", "");
    dir.write("saves/A.SAV", "");
    dir.write("saves/c.txt", "");
    dir.makeFolders("saves/SUB");
    std::vector<std::string> names;
    for (const auto& e : platform::findEntries("SAVES\\*.sav")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.SAV", "b.sav"}));
    auto all = platform::findEntries("Saves\\*");
    // Three files and the folder; "." and ".." would make it six.
    ASSERT_EQ(all.size(), 4u);
    // SUB comes last because the order ignores case. In byte order its capital S would put it
    // before b.sav.
    EXPECT_TRUE(all[3].isFolder); // SUB
    EXPECT_TRUE(platform::findEntries("NOWHERE\\*").empty());
    // Nothing follows the backslash, so there is no pattern to match; the folder itself is not
    // listed.
    EXPECT_TRUE(platform::findEntries("SAVES\\").empty());
}

TEST_F(FileSystem, OpenModes) {
    dir.write("f.dat", "0123456789");
    platform::FileHandle file;
    // The zeros after the 12 bytes read below end the text for the string comparison.
    char buf[16] = {};

    ASSERT_TRUE(file.open("F.DAT", OpenMode::Append)); // position at the end, reads allowed
    // The second argument is the origin, 0 for the start and 1 for the current position. Moving by
    // 0 from the current position therefore reports where the file stands.
    EXPECT_EQ(file.seek(0, 1), 10);
    EXPECT_EQ(file.write("AB", 2), 2u);
    EXPECT_EQ(file.seek(0, 0), 0);
    EXPECT_EQ(file.read(buf, 12), 12u);
    EXPECT_STREQ(buf, "0123456789AB");
    file.close();

    ASSERT_TRUE(file.open("F.DAT", OpenMode::ReadWrite)); // keeps the content
    EXPECT_EQ(file.size(), 12);
    file.close();
    ASSERT_TRUE(file.open("F.DAT", OpenMode::Create)); // truncates
    EXPECT_EQ(file.size(), 0);
    file.close();

    EXPECT_FALSE(file.open("MISSING.DAT", OpenMode::Read));
    EXPECT_FALSE(dir.exists("MISSING.DAT"));
    // ReadWrite makes a missing file, while Read fails and leaves nothing behind.
    EXPECT_TRUE(file.open("MISSING.DAT", OpenMode::ReadWrite));
    file.close();
    EXPECT_TRUE(dir.exists("MISSING.DAT"));

    dir.makeFolders("folder");
    // A POSIX open for reading succeeds on a folder, so refusing one takes a check of its own,
    // whether the name was matched by case or given exactly.
    EXPECT_FALSE(file.open("FOLDER", OpenMode::Read));
    EXPECT_FALSE(file.open("folder", OpenMode::Read)); // spelt as it lies on disk
    EXPECT_FALSE(file.open("FOLDER", OpenMode::Create));
    EXPECT_FALSE(platform::fileExists("FOLDER"));
    EXPECT_TRUE(platform::folderExists("FOLDER"));
}

TEST_F(FileSystem, FoldersAndDeletes) {
    EXPECT_TRUE(platform::makeFolder("SAVES"));
    // A host that tells case apart would make a second folder here, so the name has to be matched
    // against the existing ones first.
    EXPECT_FALSE(platform::makeFolder("saves")); // already there, in another case
    EXPECT_FALSE(platform::makeFolder("A\\B"));  // no parent
    dir.write("SAVES/x.sav", "x");
    EXPECT_TRUE(platform::deleteFile("saves\\X.SAV"));
    EXPECT_FALSE(platform::deleteFile("saves\\X.SAV"));
    EXPECT_FALSE(platform::deleteFile("SAVES")); // folders are not files
}

TEST_F(FileSystem, AtomicReplaceKeepsTheOldFileOnFailure) {
    dir.write("data/PREF.DAT", "old");
    const std::vector<uint8_t> next = {'n', 'e', 'w', '!'};
    // The listing includes names that start with a dot, so a temporary file left in the folder
    // would raise the count above one.
    auto noTempLeft = [&] { return platform::findEntries("DATA\\*").size() == 1; };

    // The fault stays on for all writes until it is switched off, so it covers both calls below.
    platform::setWriteFaultForTest(true);
    EXPECT_FALSE(platform::writeFileAtomic("DATA\\Pref.Dat", next));
    // Source and target are the same file, so opening the target with truncation would lose the
    // content before it was copied.
    EXPECT_FALSE(platform::copyFile("DATA\\PREF.DAT", "DATA\\PREF.DAT"));
    platform::setWriteFaultForTest(false);
    EXPECT_EQ(dir.read("data/PREF.DAT"), "old");
    EXPECT_TRUE(noTempLeft());

    { // Destroyed without commit: nothing changes.
        platform::AtomicFile file;
        ASSERT_TRUE(file.open("DATA\\PREF.DAT"));
        EXPECT_TRUE(file.write("partial", 7));
    }
    EXPECT_EQ(dir.read("data/PREF.DAT"), "old");
    EXPECT_TRUE(noTempLeft());

    // The missing folder is not made.
    EXPECT_FALSE(platform::writeFileAtomic("NOFOLDER\\PREF.DAT", next));
    // The new content goes under the name found on disk: PREF.DAT is replaced, and no second file
    // Pref.Dat appears beside it.
    EXPECT_TRUE(platform::writeFileAtomic("DATA\\Pref.Dat", next));
    EXPECT_EQ(dir.read("data/PREF.DAT"), "new!");
    EXPECT_TRUE(noTempLeft());

    EXPECT_TRUE(platform::copyFile("data\\pref.dat", "DATA\\COPY.DAT"));
    EXPECT_EQ(dir.read("data/COPY.DAT"), "new!");
    // A missing source fails before the existing target is touched.
    EXPECT_FALSE(platform::copyFile("DATA\\MISSING", "DATA\\COPY.DAT"));
    EXPECT_EQ(dir.read("data/COPY.DAT"), "new!");
}

// A writer killed before its commit leaves its temporary file: the next save of that file removes
// it, and leaves those of other files and of a writer still at work.
TEST_F(FileSystem, AKilledWritersTemporaryFileGoesAtTheNextSave) {
    dir.write("SAVES/.GAME.SAV.k1LL3d", "cut");
    dir.write("SAVES/.GAME.SAV.n0wn0w", "just made"); // a writer about to lock it
    dir.write("SAVES/.OTHER.SAV.a1b2c3", "cut");
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    // Two of the three files are made five minutes old. So the one for OTHER.SAV can survive only
    // by its name, and the fresh one for GAME.SAV only by its age.
    for (const char* old : {"SAVES/.GAME.SAV.k1LL3d", "SAVES/.OTHER.SAV.a1b2c3"})
        std::filesystem::last_write_time(dir.host(old), past);
    platform::FileHandle working, next;
    ASSERT_TRUE(working.openReplacing("SAVES\\GAME.SAV"));
    // Opened while the first writer is still at work on the same target, whose temporary file must
    // outlast this writer's open and commit.
    ASSERT_TRUE(next.openReplacing("SAVES\\GAME.SAV"));
    ASSERT_EQ(next.write("new", 3), 3u);
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.host("SAVES/.GAME.SAV.k1LL3d")));
    EXPECT_TRUE(std::filesystem::exists(dir.host("SAVES/.OTHER.SAV.a1b2c3")));
    EXPECT_TRUE(std::filesystem::exists(dir.host("SAVES/.GAME.SAV.n0wn0w")));
    EXPECT_EQ(platform::findEntries("SAVES\\*").size(), 4u)
        << "the file, the other's, the new and the working one";
    // The first writer can still finish, and as the later commit its version replaces "new".
    ASSERT_EQ(working.write("won", 3), 3u);
    ASSERT_TRUE(working.commit());
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), "won");
}

// Two writers of one file at once (a host and a joiner saving in one folder) each write a file of
// their own; each commit puts one whole version in place, never a mix or a cut one.
TEST_F(FileSystem, WritersAtOnceEachReplaceTheFileWhole) {
    dir.write("SAVES/GAME.SAV", "old");
    // Different letters and lengths make a mix visible, as well as a long version's tail left
    // behind a shorter one.
    const std::string a(100000, 'a'), b(60000, 'b');
    platform::FileHandle first, second;
    ASSERT_TRUE(first.openReplacing("SAVES\\GAME.SAV"));
    ASSERT_TRUE(second.openReplacing("saves\\game.sav"));
    // The writes take turns in blocks of 10000: ten for the first writer, and one for the second
    // in each of the first six rounds.
    for (size_t at = 0; at < a.size(); at += 10000) {
        ASSERT_EQ(first.write(a.data() + at, 10000), 10000u);
        if (at < b.size()) {
            ASSERT_EQ(second.write(b.data() + at, 10000), 10000u);
        }
    }
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), "old") << "nothing replaced before a commit";
    EXPECT_EQ(platform::findEntries("SAVES\\*").size(), 3u) << "one temporary file each";
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), b);
    // The last commit wins, whichever writer opened first.
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), a);
    EXPECT_EQ(platform::findEntries("SAVES\\*").size(), 1u);

    // A writer closed before its commit, or whose write fell short, leaves the file as it was.
    ASSERT_TRUE(first.openReplacing("SAVES\\GAME.SAV"));
    first.write("cut", 3);
    // Closing without a commit drops the temporary file along with what was written to it.
    first.close();
    platform::setWriteFaultForTest(true);
    ASSERT_TRUE(second.openReplacing("SAVES\\GAME.SAV"));
    EXPECT_LT(second.write(b.data(), b.size()), b.size());
    platform::setWriteFaultForTest(false);
    // The fault is already off, so the refusal comes from the handle remembering its short write.
    // Without that, a cut file would replace the good one.
    EXPECT_FALSE(second.commit());
    EXPECT_EQ(dir.read("SAVES/GAME.SAV"), a);
    // The refused commit has also cleared away its temporary file.
    EXPECT_EQ(platform::findEntries("SAVES\\*").size(), 1u);
    EXPECT_FALSE(first.openReplacing("SAVES")) << "a folder is never replaced";
}
