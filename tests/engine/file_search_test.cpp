/*
 * Searches temporary folders with game-style paths, first one folder by pattern and then a tree,
 * both as a find-first, find-next, close sequence whose position is kept between the calls.
 */
#include "engine/file_search.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

TEST(FileSearch, OneFolder) {
    TempGameFolder dir;
    dir.write("saves/Two.sav", "");
    dir.write("saves/one.SAV", "");
    dir.write("saves/note.txt", "");
    std::vector<std::string> names;
    for (const char* n = xFindFirst("SAVES\\*.SAV"); n; n = xFindNext()) names.push_back(n);
    // The order ignores case: by byte value the capital T would come first. Names keep their
    // spelling on disk.
    EXPECT_EQ(names, (std::vector<std::string>{"one.SAV", "Two.sav"}));
    EXPECT_EQ(xFindNext(), nullptr);
    xFindClose();
    EXPECT_EQ(xFindNext(), nullptr);
    EXPECT_EQ(xFindFirst("SAVES\\*.EML"), nullptr);
}

TEST(FileSearch, TreeGoesThreeLevelsDownDepthFirst) {
    TempGameFolder dir;
    // From A the search reaches b, c and d, three levels down, so the file in e stays unfound.
    for (const char* f : {"a/x.dat", "a/b/x.dat", "a/b/c/x.dat", "a/b/c/d/x.dat", "a/b/c/d/e/x.dat",
                          "a/b2/X.DAT", "a/ext.dir/x.dat", "a/b/skip.txt"})
        dir.write(f, "");
    std::vector<std::string> found;
    for (const char* n = xTreeFindFirst("A\\", "X.DAT"); n; n = xTreeFindNext())
        found.push_back(std::string(xGetTreeSearchDir()) + n);
    // Matches of a folder come before its subfolders; folders with an extension are not entered.
    EXPECT_EQ(found, (std::vector<std::string>{"A\\x.dat", "A\\b\\x.dat", "A\\b\\c\\x.dat",
                                               "A\\b\\c\\d\\x.dat", "A\\b2\\X.DAT"}));
    EXPECT_EQ(xTreeFindNext(), nullptr);
    xTreeFindClose();

    // A second search starts afresh, also in the middle of one.
    EXPECT_STREQ(xTreeFindFirst("a\\b\\c\\", "*.dat"), "x.dat");
    // The earlier search is still open here, and its folder must not show in the new one's
    // results.
    EXPECT_STREQ(xTreeFindFirst("A\\", "SKIP.TXT"), "skip.txt");
    EXPECT_STREQ(xGetTreeSearchDir(), "A\\b\\");
    xTreeFindClose();
    EXPECT_EQ(xTreeFindNext(), nullptr);
}
