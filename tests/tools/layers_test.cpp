// The layering check over the includes: the tree passes; an include that reaches a higher folder
// fails it, and the game folders and the program entry points may include anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "tests/support/temp_folder.h"

namespace {

// Runs the layer script on a folder and turns its result into a number: first on the real source
// tree, then on small trees that hold one file with one include each. Only the exit code is looked
// at, as error output is dropped.
int checkLayers(const std::string& root) {
    const std::string command = "bash " DV3_SOURCE_DIR "/tools/check-layers.sh '" + root + "' 2>/dev/null";
    // system() returns a wait status, not the exit code. A script ended by a signal gives -1,
    // which matches neither expected result.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Layers, TheTreeKeepsItsLayers) {
    EXPECT_EQ(checkLayers(DV3_SOURCE_DIR), 0);
}

TEST(Layers, AnIncludeOfAHigherFolderFailsTheCheck) {
    const struct {
        const char* file;
        const char* include;
        bool allowed;
    } cases[] = {
        {"world/records.cpp", "#include \"mapscreen/map_view.h\"", false},
        {"world/records.h", "  #  include \"ai/ai_player.h\"", false},
        {"world/records.cpp", "#include \"shell/game_hooks.h\"", false},
        {"engine/file.cpp", "#include \"world/game_state.h\"", false},
        {"platform/clock.cpp", "#include \"engine/file.h\"", false},
        {"shell/hooks.cpp", "#include \"rules/dispatcher.h\"", false},
        {"world/records.cpp", "#include \"engine/file.h\"", true},
        {"engine/file.cpp", "#include \"platform/clock.h\"", true},
        {"rules/combat.cpp", "#include \"dialogs/event_log.h\"", true},
        {"shell/game_main.cpp", "#include \"setup/main_menu.h\"", true},
        {"world/records.cpp", "// #include \"mapscreen/map_view.h\" as it once was", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        // A new tree for each case means that no earlier file can decide the result.
        const TempGameFolder tree;
        tree.write(c.file, std::string(c.include) + "\n");
        // Refusal must be exactly 1, so a script that can't be found, which the shell reports as
        // 127, doesn't pass for one.
        EXPECT_EQ(checkLayers(tree.root()), c.allowed ? 0 : 1);
    }
}

} // namespace
