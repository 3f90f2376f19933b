// Resigning over the loopback transport: the host turns a resign request into the resignation only
// for a side its sender plays, so a peer cannot take another player's side out of the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/debug_log.h"
#include "tests/rules/loopback_fixture.h"
#include "world/game_messages.h"
#include "world/game_state.h"

namespace {

using ResignAuthority = LoopbackGame;

TEST_F(ResignAuthority, APeerResignsOnlyTheSideHePlays) {
    for (uint16_t side : {0, 2, 3}) { // the host's, the other guest's, the computer's
        SCOPED_TRACE(side);
        xcDebugCapture log;
        forge(MSG_RESIGN_REQUEST, words({side, 0}));
        ASSERT_TRUE(until([&] { return log.xText().find("refused") != std::string::npos; })) << log.xText();
        EXPECT_NE(log.xText().find("from player 1 refused"), std::string::npos) << log.xText();
        EXPECT_EQ(g.Side[side].bAlive, 1);
    }
    forge(MSG_RESIGN_REQUEST, words({1, 0}));
    ASSERT_TRUE(until([] { return g.Side[1].bAlive == 0; })) << "his own side leaves";
    for (int16_t s : {0, 2, 3}) EXPECT_EQ(g.Side[s].bAlive, 1) << s;
}

} // namespace
