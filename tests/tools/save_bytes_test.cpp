// The bytes of a saved game: every block the save writes, from whichever folder owns it, lands where
// and as it always did. The reference is the save of one played game of the first scenario; a change
// of the rules or the data that plays that game differently renews it (the failure prints the new one).
#include "tests/tools/sim_test_support.h"

#include <cstdint>
#include <cstdio>

namespace {

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

std::string hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Twenty rounds of computer sides with every option the driver offers, razing at any time.
TEST(SaveBytes, APlayedGameOfComputerSidesSavesTheReferenceBytes) {
    const TempGameFolder folder;
    const std::string game = newGameFolder(folder.root(), "game");
    ASSERT_FALSE(game.empty());
    SimProcess p(folder.root(), "ref", {"--root",       game, "--scenario",  kFirstScenario,
                                        "--turns",      "20", "--computer",  "all",
                                        "--razing",     "2",  "--spells",    "1",
                                        "--quests",     "1",  "--diplomacy", "1",
                                        "--hidden-map", "1",  "--save",      "REF"});
    ASSERT_EQ(p.wait(), 0) << p.err();
    const std::string bytes = readText(game + "/SAVES/REF.SAV");
    EXPECT_EQ(bytes.size(), 374079u);
    EXPECT_EQ(hex(fnv1a(bytes)), "b32d536119ddb450");
}

} // namespace
