// A loaded game on the map screen: its turn time left, and the computer players of another game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/ai_player.h"
#include "mapscreen/turn_timer.h"
#include "platform/clock.h"
#include "tests/world/save_game_fixture.h"
#include "world/save_game.h"
#include "world/save_image.h"

using LoadedGameScreenTest = SaveGameTest;

TEST_F(LoadedGameScreenTest, ElapsedTurnTimeIsStoredAsNoneLeft) {
    platform::setVirtualClock(true, 100000);
    g.Options.byTurn = 2 << 3; // a turn time limit
    setTurnTimer(5000);
    platform::advanceVirtualClock(9000); // in the grace period
    ASSERT_TRUE(msgSaveGame("Late", 0));
    const std::string save = file("SAVES/Late.SAV");
    ASSERT_EQ(save.size(), kSaveBaseBytes + 4);
    uint32_t remaining = 1;
    std::memcpy(&remaining, save.data() + save.size() - 4, 4);
    EXPECT_EQ(remaining, 0u);
    ASSERT_TRUE(msgLoadGame("Late", LOAD_KIND_SINGLE));
    EXPECT_EQ(getTurnDeadline(), platform::msClock());
    platform::setVirtualClock(false);
}

TEST_F(LoadedGameScreenTest, TimeLeftOfTheTurnResumesWhateverTimePassed) {
    platform::setVirtualClock(true, 500000);
    g.Options.byTurn = 4 << 3;
    setTurnTimer(45000);
    ASSERT_TRUE(msgSaveGame("Left", 0));
    platform::advanceVirtualClock(3600000); // an hour away from the game
    ASSERT_TRUE(msgLoadGame("Left", LOAD_KIND_SINGLE));
    EXPECT_EQ(getTurnDeadline() - platform::msClock(), 45000u);
    platform::setVirtualClock(false);
}

// A different game that happens to share the seed is bound again: the computer players keep their
// saved records and get a city graph of the loaded map; a record never initialised is set up then.
TEST_F(LoadedGameScreenTest, SameSeedOfAnotherScenarioIsNotTheSameGame) {
    g.AiSide[0].bInit = 1;
    g.AiSide[0].nRazeMode = 3;
    g.AiSide[0].nRoleTarget[2] = 1;
    g.AiSide[0].nRoleCount[2] = 4;
    g.AiSide[0].nAStackArmy[0] = 1;
    g.AiSide[1].bInit = 0;
    ASSERT_TRUE(msgSaveGame("Seeded", 0));
    gCityGraphBuilt = 0;
    ASSERT_TRUE(msgLoadGame("Seeded", LOAD_KIND_SINGLE));
    EXPECT_EQ(gCityGraphBuilt, 0) << "the same game is only redrawn";
    EXPECT_EQ(g.AiSide[1].bInit, 0);
    testgame::setText(gScenario, "OTHER");
    ASSERT_TRUE(msgLoadGame("Seeded", LOAD_KIND_SINGLE));
    EXPECT_EQ(gCityGraphBuilt, 1);
    const AiSideRec& kept = g.AiSide[0];
    EXPECT_EQ(kept.bInit, 1);
    EXPECT_EQ(kept.nRazeMode, 3);
    EXPECT_EQ(kept.nRoleTarget[2], 1);
    EXPECT_EQ(kept.nRoleCount[2], 4);
    EXPECT_EQ(kept.nAStackArmy[0], 1);
    EXPECT_EQ(g.AiSide[1].bInit, 1);
    EXPECT_EQ(g.AiSide[1].nSearchType, kAiNoSearchType);
}
