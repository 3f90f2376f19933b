// The script generator of the randomized network games: a seed gives one script, every line of it
// is one the driver reads, and a game's worth of rounds holds every kind of command it draws.
#include "tests/tools/random_script.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tests/tools/kaldmere_start.h"
#include "tools/sim/sim_script.h"

namespace {

TEST(RandomScript, ASeedGivesOneScriptAndSeedsDiffer) {
    const lockstep::ScriptWorld w = kaldmereStart();
    EXPECT_EQ(lockstep::randomScript(7, w, 30), lockstep::randomScript(7, w, 30));
    EXPECT_NE(lockstep::randomScript(7, w, 30), lockstep::randomScript(8, w, 30));
    // Fixed for a seed on every machine and build: the first draws of seed 0 of SplitMix64.
    lockstep::SeedDice d(0);
    EXPECT_EQ(d.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(d.next(), 0x6E789E6AA1B965F4ull);
}

TEST(RandomScript, EveryLineIsOneTheDriverReadsAndEveryKindIsDrawn) {
    const lockstep::ScriptWorld w = kaldmereStart();
    TempGameFolder folder;
    std::set<std::string> kinds;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        const std::string text = lockstep::randomScript(seed, w, 30);
        folder.write("script.txt", text);
        dv3sim::SimScript script;
        std::string error;
        EXPECT_TRUE(script.load(folder.host("script.txt"), error)) << "seed " << seed << ": " << error;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string turn, side, name;
            if (words >> turn >> side >> name && turn != "#") kinds.insert(name);
        }
    }
    for (const char* kind : {"advance", "cell",    "select", "move",   "attack",      "capture",   "search",
                             "city",    "produce", "buy",    "vector", "vectorstack", "diplomacy", "quest",
                             "hire",    "take",    "drop",   "cast",   "levelup",     "gold"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

} // namespace
