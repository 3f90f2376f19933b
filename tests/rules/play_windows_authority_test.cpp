// The messages of the windows of play from a forged peer over the loopback transport: the forger
// (player 1, side 1) sets production only in his own cities, regroups only his own armies, and
// arrives at no battle view barrier out of a computer side's turn.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/state_hash.h"
#include "tests/rules/loopback_fixture.h"

namespace {

class PlayWindowsAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        g.nCity = 2;
        for (int c = 0; c < 2; ++c) {
            g.City[c].nOwner = static_cast<uint8_t>(c);
            g.City[c].nLevel = 1;
            g.City[c].nCurSlot = -1;
        }
        g.nCurSide = 0; // a person's turn: no battle view barrier is open
    }
};

TEST_F(PlayWindowsAuthority, AForgerChangesNothingThatIsNotHis) {
    struct Case {
        const char* what;
        int16_t id;
        std::vector<uint8_t> payload;
    };
    const std::vector<Case> cases = {
        {"production in the host's city", MSG_CITY_PRODUCTION, words({0, 0})},
        {"a battle view arrival in a person's turn", MSG_COMBAT_VIEW_READY, {}},
        {"a battle view end in a person's turn", MSG_COMBAT_VIEW_DONE, {}},
        {"a fight order for the host's side", MSG_ARMY_TYPE_ORDER, sized(words({0}), 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcDebugCapture log;
        const uint64_t before = gameStateHash();
        forge(c.id, c.payload);
        ASSERT_TRUE(until([&] { return log.xText().find("refused") != std::string::npos; })) << log.xText();
        EXPECT_NE(log.xText().find("from player 1 refused"), std::string::npos) << log.xText();
        EXPECT_EQ(gameStateHash(), before);
    }
}

} // namespace
