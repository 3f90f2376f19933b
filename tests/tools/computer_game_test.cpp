// Whole games of computer sides on the first scenario, played in this process by the headless
// driver, watched between the computer player's phases.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "tests/tools/sim_test_support.h"
#include "tools/sim/sim_run.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

// Plays whole games with computer sides in this process and checks them while they run. play()
// hands an argument list to runSim; the hook onMarker is called during the computer turns and
// passes two of its markers to the one Watch, which examines the global game g. Watch gathers
// broken rules as text and keeps the last owners and diplomatic states to count changes. When the
// run has ended, expectAWarFoughtToAnEnd() reports the faults and judges the counts together with
// what is left in g.
struct Watch {
    std::vector<std::string> faults;
    std::set<int> armiesSeen;
    // -1 means not yet counted; the first afterTurn() sets it.
    int startArmies = -1;
    int ownerChanges = 0;
    int wars = 0, peaces = 0; // pairs of computer sides that went to war, or made peace after one
    // Both tables hold what the previous afterTurn() saw, and mean nothing until ownersTaken is
    // set.
    uint8_t states[kPlayingSides][kPlayingSides] = {};
    uint8_t owners[kMaxCities] = {};
    bool ownersTaken = false;

    void fault(const std::string& what) {
        // Only the first twenty are kept, as a broken rule would otherwise be repeated every turn.
        if (faults.size() < 20) faults.push_back(what);
    }

    // After the clean-up: no army of the side on the fourth cell of its cities.
    void afterCleanUp(int side) {
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            const CityRec& city = g.City[c];
            if (city.nOwner != side || city.nLevel == 0) continue;
            uint16_t list[kStackMembers * 4] = {};
            // Only the count matters here; the list is just room for armiesAt to write to.
            if (armiesAt(static_cast<int16_t>(city.nX + 1), static_cast<int16_t>(city.nY + 1), list) > 0)
                fault("side " + std::to_string(side) + " has armies on the fourth cell of city " +
                      std::to_string(c));
        }
    }

    // At the end of a computer turn: tasks, homes and cities in range; armies in a city are its owner's.
    void afterTurn(int side) {
        int inUse = 0;
        for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
            const ArmyRec& army = g.Army[a];
            if (!armyInUse(army)) continue;
            ++inUse;
            // Holds army slots, so a slot used again for a later army counts once.
            armiesSeen.insert(a);
            const std::string who = "army " + std::to_string(a);
            // A side number equal to kPlayingSides is let through; only higher ones are faults.
            if (armySide(army) > kPlayingSides) fault(who + " of side " + std::to_string(armySide(army)));
            if (army.aiTask > AI_TASK_RUIN) fault(who + " has task " + std::to_string(army.aiTask));
            // The range test relies on the city tasks standing together in the enum.
            const bool cityTask = army.aiTask >= AI_TASK_CITY_POINT && army.aiTask <= AI_TASK_CITY_MOVE;
            if (cityTask && army.aiTaskArg[0] >= g.nCity)
                fault(who + "'s task names city " + std::to_string(army.aiTaskArg[0]));
            if (army.nHomeCity >= g.nCity) fault(who + "'s home is city " + std::to_string(army.nHomeCity));
            // An army with a negative column has no cell to look up, but its task and home were
            // checked above.
            if (army.nX < 0) continue;
            const int16_t c = cityAt(army.nX, army.nY);
            if (c >= 0 && g.City[c].nLevel > 0 && g.City[c].nOwner != armySide(army))
                fault(who + " of side " + std::to_string(armySide(army)) + " stands in city " +
                      std::to_string(c) + " of side " + std::to_string(g.City[c].nOwner));
        }
        // The baseline is every side's armies after the first watched turn, not only this side's.
        if (startArmies < 0) startArmies = inUse;
        const AiSideRec& rec = g.AiSide[side];
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c)
            if (aiIsAttackRole(rec.nCityRole[c]) && rec.nRoleTarget[c] >= g.nCity)
                fault("city " + std::to_string(c) + " attacks city " + std::to_string(rec.nRoleTarget[c]));
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            // Compares ends of turns: a city taken and retaken within one turn does not count.
            if (ownersTaken && owners[c] != g.City[c].nOwner) ++ownerChanges;
            owners[c] = g.City[c].nOwner;
        }
        for (int s = 0; s < kPlayingSides; ++s)
            for (int o = 0; o < kPlayingSides; ++o) {
                const uint8_t now = g.Diplomacy[s].nState[o];
                if (ownersTaken && s != o && now != states[s][o]) {
                    // Each direction is counted by itself, so a war entered in both sides' records
                    // adds two.
                    wars += now == DIPLO_WAR;
                    peaces += now == DIPLO_PEACE && states[s][o] == DIPLO_WAR;
                }
                states[s][o] = now;
            }
        // Set last, so that the first call only fills the tables and counts no changes.
        ownersTaken = true;
    }
};

// The hook is a plain function without an argument for the fixture, so it finds the watch here.
Watch* gWatch = nullptr;

void onMarker(int16_t marker) {
    if (!gWatch) return;
    if (marker == 8) gWatch->afterCleanUp(gAiCurSide);
    if (marker == 15) gWatch->afterTurn(gAiCurSide);
}

class ComputerGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here returns before the hook is installed.
        ASSERT_FALSE((game = newGameFolder(folder.root(), "game")).empty());
        gWatch = &watch;
        gAiMarkerHook = onMarker;
    }
    void TearDown() override {
        // Both globals must be cleared, since the watch dies with the fixture.
        gAiMarkerHook = nullptr;
        gWatch = nullptr;
    }
    int play(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"dv3-sim", "--root", game, "--scenario", kFirstScenario, "--computer", "all"});
        // The pointers lead into args, which must not change from here on. The closing null is not
        // counted: with "--turns 100" there are 9 strings, 10 entries, and 9 is passed.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return dv3sim::runSim(static_cast<int>(argv.size()) - 1, argv.data());
    }
    void expectAWarFoughtToAnEnd() {
        for (const std::string& f : watch.faults) ADD_FAILURE() << f;
        EXPECT_GT(watch.ownerChanges, 5) << "cities change hands";
        EXPECT_GT(static_cast<int>(watch.armiesSeen.size()), watch.startArmies + 20) << "armies are produced";
        int alive = 0;
        // g still holds the finished game after runSim returns.
        for (int s = 0; s < kPlayingSides; ++s) alive += g.Side[s].bInGame && g.Side[s].bAlive;
        EXPECT_LT(alive, 4) << "a side is eliminated or the game won";
    }
    TempGameFolder folder;
    std::string game;
    Watch watch;
};

TEST_F(ComputerGame, FourComputerSidesPlayAHundredRoundsOfWar) {
    ASSERT_EQ(play({"--turns", "100"}), 0);
    expectAWarFoughtToAnEnd();
}

TEST_F(ComputerGame, WithQuestsAHiddenMapAndDiplomacyHeroesQuestAndSidesMakeWarAndPeace) {
    testing::internal::CaptureStderr();
    const int rc =
        play({"--turns", "100", "--quests", "1", "--hidden-map", "1", "--diplomacy", "1", "--seed", "3"});
    // Fetched before any assertion, so that the capture has ended whatever the outcome and the
    // text can explain a failed run.
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0) << err;
    expectAWarFoughtToAnEnd();
    EXPECT_NE(err.find("searched ruin"), std::string::npos) << "heroes search ruins";
    EXPECT_NE(err.find("finished its quest"), std::string::npos) << "heroes finish quests";
    EXPECT_GT(watch.wars, 0) << "a war between computer sides";
    EXPECT_GT(watch.peaces, 0) << "a peace after a war";
}

} // namespace
