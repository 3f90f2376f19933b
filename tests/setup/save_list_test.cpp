/*
 * Writes small save files into a temporary game folder, lists them with listSaves and removes them
 * with deleteSave. A row carries both the name on disk and the text shown, and deletion takes a
 * row from an earlier listing, so the tests check the order of the rows before they delete by
 * index.
 */
#include "setup/save_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "world/save_header.h"

namespace {

// A size below the header's cuts the record short, which makes a file whose header can't be read
// whole.
std::string saveWithGame(const char* game, size_t size = sizeof(SaveHeaderRec)) {
    SaveHeaderRec h{};
    std::strncpy(h.szGame, game, sizeof h.szGame - 1);
    std::string b(reinterpret_cast<const char*>(&h), sizeof h);
    b.resize(size);
    return b;
}

TEST(SaveList, RowsKeepTheRealFileNameAndShowTheHeaderOnlyWhenItIsThatName) {
    TempGameFolder folder;
    folder.write("SAVES/MyGame.SAV", saveWithGame("MYGAME"));
    folder.write("SAVES/autumn.SAV", saveWithGame("Something else"));
    folder.write("SAVES/Broken.SAV", saveWithGame("Broken", 40)); // no whole header
    folder.write("SAVES/Winter.SAV", saveWithGame("WINTER"));
    folder.write("SAVES/notes.txt", "x");

    // Order ignores case: by plain character codes autumn would come last. Broken and notes.txt
    // give no row, hence three.
    SaveListing l = listSaves(SAVES_SINGLE, "");
    ASSERT_EQ(l.rows.size(), 3u);
    EXPECT_EQ(l.rows[0].file, "autumn");
    EXPECT_EQ(l.rows[0].shown, "autumn");
    EXPECT_EQ(l.rows[1].file, "MyGame");
    EXPECT_EQ(l.rows[1].shown, "MYGAME");
    EXPECT_EQ(l.rows[2].file, "Winter");
    EXPECT_EQ(l.selected, 0) << "the first row when no game runs";
    // The running game is matched without regard to case, so winter finds Winter at index 2.
    EXPECT_EQ(listSaves(SAVES_SINGLE, "winter").selected, 2) << "the running game's own save";
    EXPECT_EQ(listSaves(SAVES_NETWORK, "").selected, -1);

    ASSERT_TRUE(deleteSave(SAVES_SINGLE, l.rows[1]));
    EXPECT_FALSE(std::filesystem::exists(folder.host("SAVES/MyGame.SAV")));
    EXPECT_EQ(listSaves(SAVES_SINGLE, "").rows.size(), 2u);
    // A name that climbs out of the save folder must fail.
    EXPECT_FALSE(deleteSave(SAVES_SINGLE, SaveRow{"x", "../notes"}));
}

TEST(SaveList, AnEmailGameIsDeletedWithItsInstructions) {
    TempGameFolder folder;
    folder.write("EMAIL/Duel_P1_T3.EML", saveWithGame("Duel"));
    folder.write("EMAIL/Duel_P1_T3.TXT", "mail it");
    folder.write("EMAIL/Other.EML", saveWithGame("Other"));
    // Duel_P1_T3 sorts before Other, so row 0 is the game with the instructions.
    SaveListing l = listSaves(SAVES_EMAIL, "");
    ASSERT_EQ(l.rows.size(), 2u);
    ASSERT_TRUE(deleteSave(SAVES_EMAIL, l.rows[0]));
    EXPECT_FALSE(std::filesystem::exists(folder.host("EMAIL/Duel_P1_T3.EML")));
    EXPECT_FALSE(std::filesystem::exists(folder.host("EMAIL/Duel_P1_T3.TXT")));
    EXPECT_TRUE(std::filesystem::exists(folder.host("EMAIL/Other.EML")));
}

} // namespace
