// The computer player's disband, as another machine applies it.

#include <gtest/gtest.h>

#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/map_records.h"

namespace {

class AiDisbandMessage : public MessageTest {};

// The army stands alone on its cell, so freeing its record is not enough: the cell must also lose
// its army and its owner, or the map would go on showing an army that is gone.
TEST_F(AiDisbandMessage, TheCellShowsWhatIsLeftOnIt) {
    war_test::buildPlainMap(8, 8);
    computerSide(0);
    personSide(1, 1);
    const int16_t army = war_test::addArmy(0, 0, 5, 5);
    playAs(1, 2);
    ASSERT_EQ(receive(MSG_AI_DISBAND_ARMY, 0, bytesOf(AiDisbandArmyMsg{static_cast<uint16_t>(army), 0})),
              MsgVerdict::Apply);
    EXPECT_FALSE(armyInUse(g.Army[army]));
    EXPECT_EQ(cellArmy(*mapCellAt(5, 5)), 0u);
    EXPECT_EQ(cellOwner(*mapCellAt(5, 5)), kNoOwner);
}

} // namespace
