/*
 * Checks how saves are named and which of them stay on disk. One test cleans names in place, one
 * plays turns through autosaveNetGame and looks for the files left behind, and one gives
 * saveCurrentGame a blank name. The save tests steer the code through global state, so
 * testgame::build() comes before the fields they set.
 */
#include "setup/save_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/file_names.h"
#include "world/file_record_io.h"

namespace {

TEST(FileNames, UnsafeCharactersBecomeUnderscores) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"My.Game:1", "My_Game_1"},
                          {"..\\..\\etc/passwd", "______etc_passwd"},
                          {"a\"b<c>d*e?f,g|h%i;j", "a_b_c_d_e_f_g_h_i_j"},
                          {"tab\there\x7f", "tab_here_"},
                          {"", kDefaultFileName},
                          {"Plain Name", "Plain Name"}};
    for (const Case& c : cases) {
        char name[40] = {};
        std::strncpy(name, c.in, sizeof name - 1);
        sanitiseFileName(name, sizeof name);
        EXPECT_STREQ(name, c.out) << c.in;
    }
}

TEST(SaveCommands, AutosaveKeepsTheLastTurns) {
    // A game that is not marked as a network one (a driver's built-in game) autosaves the same way.
    for (uint16_t mode : {SAVE_MODE_NETWORK, SAVE_MODE_SINGLE}) {
        SCOPED_TRACE(mode);
        TempGameFolder folder;
        folder.makeFolders("NETSAVES");
        folder.makeFolders("SAVES");
        testgame::build();
        gSaveHeader.nMode = mode;
        testgame::setText(gSaveHeader.szGame, "Battle");
        gSaveHeader.nKeep = 2;
        // With nKeep at 2 a save leaves the current turn and the two before it: turn 5 drops 5 - 2
        // - 1 = 2, while turn 3 would reach turn 0, which was never saved.
        for (int turn = 1; turn <= 3; ++turn) {
            gTurnSequencer.nTurn = static_cast<int16_t>(turn);
            autosaveNetGame();
        }
        EXPECT_TRUE(folder.exists("NETSAVES/Battle_1.SAV")) << "turn 3 deletes nothing";
        for (int turn = 4; turn <= 5; ++turn) {
            gTurnSequencer.nTurn = static_cast<int16_t>(turn);
            autosaveNetGame();
        }
        EXPECT_FALSE(folder.exists("NETSAVES/Battle_2.SAV"));
        for (int turn : {3, 4, 5})
            EXPECT_TRUE(folder.exists("NETSAVES/Battle_" + std::to_string(turn) + ".SAV"));
        EXPECT_STREQ(FieldText(gSaveHeader.szGame).c_str(), "Battle") << "the game keeps its own name";
        EXPECT_FALSE(folder.exists("SAVES/Battle_5.SAV"));

        // A negative nKeep must not remove older turns, so Battle_3 has to outlive the save of
        // turn 9.
        gSaveHeader.nKeep = -1;
        gTurnSequencer.nTurn = 9;
        autosaveNetGame();
        EXPECT_TRUE(folder.exists("NETSAVES/Battle_3.SAV"));
    }
}

TEST(SaveCommands, BlankNamesAreNotSaved) {
    testgame::build();
    gSaveHeader.bSaved = 1;
    // Spaces alone count as blank, not just an empty string.
    testgame::setText(gSaveHeader.szGame, "   ");
    EXPECT_FALSE(saveCurrentGame(0));
    testgame::setText(gSaveHeader.szGame, "Named");
    EXPECT_TRUE(saveCurrentGame(0));
}

} // namespace
